// The control helpers: glyphs, grid columns, clearing controls, field formats by type.
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "framework/ButtonImages.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// MakeDisabledGlyph puts the original on the left and a grey copy on the right, so 16×16 becomes
// 32×16. Pixel (3,3) keeps the red, and (19,3), in the right half, has the grey computed from it.
// Every listed button image is also checked to be 16×16.
TEST(ControlHelpers, DisabledGlyphIsTwiceAsWideWithAGreyRightHalf) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(qRgb(200, 40, 10));
  const QImage both = MakeDisabledGlyph(img);
  ASSERT_EQ(both.size(), QSize(32, 16));
  EXPECT_EQ(both.pixel(3, 3), qRgb(200, 40, 10));
  EXPECT_EQ(both.pixel(19, 3), qRgb(83, 83, 83));
  for (int i : {biClose, biAdd, biEdit, biDelete, biRefresh, biView, biPrint, biSave, biOK, biCancel, biSearch,
                biLayout, biToday, biMonthStep, biDayStep, biFilter, biMonthBack, biDayBack})
    EXPECT_EQ(ButtonImages().Image(i).size(), QSize(16, 16)) << i;
}

// Back and forward steps of the period lists are told apart: mirror images, not the same picture.
TEST(ControlHelpers, StepBackGlyphsMirrorTheForwardOnes) {
  // Only alpha is compared, so colour plays no part. Fewer than 4 of the 256 pixels may differ by
  // more than 40 in alpha, which allows for small differences in drawing.
  for (const auto &[back, forward] : {std::pair{biMonthBack, biMonthStep}, std::pair{biDayBack, biDayStep}}) {
    const QImage b = ButtonImages().Image(back).toImage(), f = ButtonImages().Image(forward).toImage();
    EXPECT_NE(b, f) << back;
    const QImage m = f.mirrored(true, false);
    int differing = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) differing += std::abs(qAlpha(b.pixel(x, y)) - qAlpha(m.pixel(x, y))) > 40;
    EXPECT_LT(differing, 4) << back;
  }
}

// The line edit and the check box sit inside an inner widget, so this checks that ClearControls
// reaches nested children. The combo box ends up with no selection (-1) and the spin box at 0.
TEST(ControlHelpers, ClearControlsEmptiesInputsInNestedPanels) {
  QWidget box;
  auto *inner = new QWidget(&box);
  auto *edit = new QLineEdit("x", inner);
  auto *check = new QCheckBox(inner);
  check->setChecked(true);
  auto *combo = new QComboBox(&box);
  combo->addItems({"a", "b"});
  auto *spin = new QSpinBox(&box);
  spin->setValue(5);
  ClearControls(&box);
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(spin->value(), 0);
}

// In a grid 200 wide, the first two columns at 150 each leave no room, so column 2 falls to the
// minimum of 40. After the grid is widened to 800, fitting column 0 makes it wider than 150.
// ShowGridColumns with {1} hides column 1, and an empty list shows all columns.
TEST(ControlHelpers, GridColumnsFitAndShow) {
  TDBGrid grid;
  grid.SetColumns({{"a", "A", 100}, {"b", "B", 100}, {"c", "C", 100}});
  grid.resize(200, 100);
  grid.SetColumnWidth(0, 150);
  grid.SetColumnWidth(1, 150);
  FitGridColumn(&grid, -1, 40);  // no room left: the minimum
  EXPECT_EQ(grid.columnWidth(2), 40);
  ShowGridColumns(&grid, {1});
  EXPECT_TRUE(grid.isColumnHidden(1));
  ShowGridColumns(&grid, {});
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(grid.isColumnHidden(c));
  grid.resize(800, 100);
  FitGridColumn(&grid, 0, 40);
  EXPECT_GT(grid.columnWidth(0), 150);
}

// Formats follow the column types: tinyint stays plain, int is grouped, double shows up to four
// decimals, a date uses the Indonesian month name, and text gets none. An explicit list overrides
// big but leaves the text column without a format.
TEST(ControlHelpers, FieldFormatsFollowTheFieldTypes) {
  ConnectEmptyTestDatabase();
  auto q = OpenQuery("select cast(12500 as signed) i, cast(3 as decimal(19,4)) f, cast(1 as unsigned) flag, "
                     "cast('2026-03-05' as date) d, 'teks' s, cast(2 as decimal(5,0)) * 1 n from dual");
  EXPECT_TRUE(FieldDisplayFormat(q.get(), 0).isEmpty());  // no formats set yet
  ExecSQL("create table fmt (small tinyint(4), big int(11))");
  ExecSQL("insert into fmt values (7, 123456)");
  auto t = OpenQuery("select small, big, cast(1.5 as double) f, cast('2026-03-05' as date) d, 'teks' s from fmt");
  SetFieldFormats(t.get());
  EXPECT_EQ(FieldDisplayFormat(t.get(), 0), "");  // small integer: plain
  EXPECT_EQ(FieldDisplayFormat(t.get(), 1), ",0");
  EXPECT_EQ(FieldEditFormat(t.get(), 1), "0");
  EXPECT_EQ(FieldDisplayFormat(t.get(), 2), ",0.####");  // decimals shown as far as the value has them
  EXPECT_EQ(FieldEditFormat(t.get(), 2), "0.####");
  EXPECT_EQ(FieldDisplayFormat(t.get(), 3), "dd mmmm yyyy");
  EXPECT_EQ(FormatFieldValue(t->Value(3), FieldDisplayFormat(t.get(), 3)), "05 Maret 2026");
  EXPECT_EQ(FieldDisplayFormat(t.get(), 4), "");
  SetFieldFormats(t.get(), {"big", "s"}, {"#,##0.00", "x"});
  EXPECT_EQ(FieldDisplayFormat(t.get(), 1), "#,##0.00");
  EXPECT_EQ(FieldDisplayFormat(t.get(), 4), "");  // text keeps no format
  t->Refresh();
  EXPECT_EQ(FieldDisplayFormat(t.get(), 1), "#,##0.00");  // formats survive a refresh
}

// Decimal columns use a comma as the decimal separator and a dot for thousands. Trailing zeros are
// dropped, so 3 shows as "3", and 1.123456 is rounded to four places.
TEST(ControlHelpers, DecimalQuantitiesAndAmountsKeepTheirDecimals) {
  ConnectEmptyTestDatabase();
  auto q = OpenQuery("select cast(0.25 as decimal(19,4)) qty, cast(12500.5 as decimal(19,4)) harga, "
                     "cast(3 as decimal(19,4)) bulat, cast(1.123456 as decimal(19,6)) halus from dual");
  SetFieldFormats(q.get());
  const struct {
    int field;
    const char *shown;
  } cases[] = {{0, "0,25"}, {1, "12.500,5"}, {2, "3"}, {3, "1,1235"}};
  for (const auto &c : cases)
    EXPECT_EQ(FormatFieldValue(q->Value(0, q->Field(c.field).name), FieldDisplayFormat(q.get(), c.field)), c.shown)
        << q->Field(c.field).name.toStdString();
}
