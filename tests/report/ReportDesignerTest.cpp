// The designer driven as a user drives it: dragging on the canvas, the property panel, bands.
#include "reportengine/ReportDesigner.h"
#include "reportengine/ReportPreview.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The numbers below drive the drag test: the detail text starts at x 10 and is 5 mm tall at y 1 in
// a 6 mm band, so it can move right but not down, and its 30 mm width is what the corner drag
// grows.
const char *const Template = R"(<report title="Uji"><page width="100" height="100" left="5" top="5" right="5" bottom="5"/>
  <band type="header" height="10"><text x="0" y="0" w="40" h="5">[Judul]</text></band>
  <band type="detail" height="6"><text x="10" y="1" w="30" h="5">[Barang.nama]</text></band>
</report>)";

struct DesignerFixture {
  // One column and two rows; the preview prints the detail once per row, which is where the two
  // detail lines expected after the panel edits come from.
  TReportMemoryData rows{{"nama"}, {{"Gula"}, {"Teh"}}};
  // rows is declared before designer, so it is built first and the render callback, which reaches
  // it through this, never finds it unconstructed.
  TfrmReportDesigner designer{ParseReportTemplate(Template), [this](const TReportTemplate &tpl) {
                                TReportInput in;
                                in.dataSets.push_back({"Barang", &rows});
                                // Answers only the name judul, in any case, so the header's
                                // [Judul] prints Daftar; returning false leaves every other name
                                // unanswered.
                                in.variable = [](const QString &n, QVariant &v) {
                                  if (n.compare("judul", Qt::CaseInsensitive) != 0) return false;
                                  v = "Daftar";
                                  return true;
                                };
                                return RenderReport(tpl, in);
                              }};
  QGraphicsView *canvas() { return designer.findChild<QGraphicsView *>("gvDesain"); }
  // The viewport point of a position inside an object of the canvas.
  QPoint at(int band, int object, QPointF offsetMm) {
    const TReportObject &o = designer.Template().bands[band].objects[object];
    // Matches by position: the first movable item whose offset from its parent item equals the
    // object's millimetre position times Scale is taken, so two objects at the same spot can't be
    // told apart.
    for (QGraphicsItem *item : canvas()->scene()->items()) {
      if (!(item->flags() & QGraphicsItem::ItemIsMovable)) continue;
      QPointF scenePos = item->mapToScene(QPointF(0, 0));
      QPointF parentPos = item->parentItem()->mapToScene(QPointF(0, 0));
      // Both sides get 1 added because qFuzzyCompare cannot match a value against zero, which an
      // object at x 0 or y 0 would give.
      if (qFuzzyCompare(scenePos.x() - parentPos.x() + 1, o.rect.x() * TfrmReportDesigner::Scale + 1) &&
          qFuzzyCompare(scenePos.y() - parentPos.y() + 1, o.rect.y() * TfrmReportDesigner::Scale + 1))
        return canvas()->mapFromScene(scenePos + offsetMm * TfrmReportDesigner::Scale);
    }
    // Records a non-fatal failure and returns the point 0,0, so the test goes on and fails on its
    // later checks.
    ADD_FAILURE() << "object not on the canvas";
    return {};
  }
};

}  // namespace

TEST(ReportDesigner, DraggingMovesOnTheGridAndTheCornerSizes) {
  DesignerFixture f;
  f.designer.resize(1300, 740);
  f.designer.show();
  // Mouse events reach the viewport only once the window is mapped.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.designer));
  QWidget *viewport = f.canvas()->viewport();

  // Drag the detail text about 8 mm right and 2 mm down: it lands on the half-millimetre grid and
  // stays inside its band.
  QPoint start = f.at(1, 0, {2, 2});
  // Both points are taken before the press, while the object is still at x 10: the pointer moves 8
  // mm right and 2 mm down, so x becomes 18, while y 1 plus 2 would put the 5 mm text's bottom at
  // 8, past the 6 mm band, and so y stays at 1.
  QPoint end = f.at(1, 0, {10, 4});
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  QTest::mouseMove(viewport, end);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
  // Lets the queued work of the release reach the template and the panel before they are read.
  QCoreApplication::processEvents();
  const TReportObject &o = f.designer.Template().bands[1].objects[0];
  EXPECT_DOUBLE_EQ(o.rect.x(), 18);
  EXPECT_DOUBLE_EQ(o.rect.y(), 1);  // a 5 mm text in a 6 mm band
  EXPECT_EQ(f.designer.SelectedBand(), 1);
  EXPECT_EQ(f.designer.SelectedObject(), 0);
  EXPECT_TRUE(f.designer.Modified());
  EXPECT_DOUBLE_EQ(f.designer.findChild<QDoubleSpinBox *>("spnX")->value(), 18);

  // The corner handle of the selected object sizes it.
  QPoint corner = f.at(1, 0, {30, 5});
  // Offset 30,5 is the bottom-right corner of the 30 by 5 text; dragging it 10 mm right makes the
  // width 40 and leaves x at 18.
  QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
  QPoint to = f.at(1, 0, {40, 5});
  QTest::mouseMove(viewport, to);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(f.designer.Template().bands[1].objects[0].rect.width(), 40);
  EXPECT_DOUBLE_EQ(f.designer.Template().bands[1].objects[0].rect.x(), 18);
}

TEST(ReportDesigner, PanelEditsReachTemplateAndPreview) {
  DesignerFixture f;
  // Collects the messages the designer shows and hands back the answers queued in it.
  TPresenterScope messages;
  EXPECT_EQ(f.designer.Preview()->PageCount(), 1);
  f.designer.Select(1, 0);
  f.designer.findChild<QPlainTextEdit *>("edtTeks")->setPlainText("* [UPPER(Barang.nama)]");
  f.designer.findChild<QCheckBox *>("chkTebal")->setChecked(true);
  f.designer.findChild<QDoubleSpinBox *>("spnTinggiBand")->setValue(8);
  f.designer.RefreshPreview();
  // A reference into the designer's template, so the later checks see each band added or deleted.
  const TReportTemplate &tpl = f.designer.Template();
  EXPECT_EQ(tpl.bands[1].objects[0].text, "* [UPPER(Barang.nama)]");
  EXPECT_TRUE(tpl.bands[1].objects[0].bold);
  EXPECT_EQ(tpl.bands[1].height, 8);
  QStringList texts;
  for (const auto &item : f.designer.Preview()->Document().pages[0].items) texts << item.text;
  EXPECT_EQ(texts, (QStringList{"Daftar", "* GULA", "* TEH"}));

  // Bands are kept in printing order, one of each kind; deleting with nothing selected in a band
  // removes the band.
  f.designer.AddBand(NBandKind::bkSummary);
  f.designer.AddBand(NBandKind::bkPageHeader);
  f.designer.AddBand(NBandKind::bkSummary);
  ASSERT_EQ(tpl.bands.size(), 4u);
  EXPECT_EQ(tpl.bands[0].kind, NBandKind::bkPageHeader);
  EXPECT_EQ(tpl.bands[3].kind, NBandKind::bkSummary);
  EXPECT_EQ(f.designer.SelectedBand(), 3);
  f.designer.AddObject(NReportObjectKind::okLine);
  EXPECT_EQ(tpl.bands[3].objects.size(), 1u);
  // Band 0 with object -1 selects the page header band itself, so deleting drops the band and the
  // header moves back to the front.
  f.designer.Select(0, -1);
  f.designer.DeleteSelected();
  EXPECT_EQ(tpl.bands.size(), 3u);
  EXPECT_EQ(tpl.bands[0].kind, NBandKind::bkHeader);

  // The saved file reads back as the designer shows it; closing unsaved work asks first.
  QTemporaryDir dir;
  TReportTemplate named = tpl;
  named.fileName = dir.filePath("Uji.fr3");
  // Its render callback returns an empty document, as this part checks only saving.
  TfrmReportDesigner second(named, [](const TReportTemplate &) { return TReportDocument(); });
  // Adding an object marks the work unsaved, so closing asks the question checked below.
  second.AddObject(NReportObjectKind::okText);
  // The queued true answers the question with yes, so closing saves to named.fileName before the
  // file is read back.
  messages->answers = {true};
  second.close();
  EXPECT_EQ(messages->last(), "Simpan perubahan layout laporan?");
  EXPECT_EQ(ReportTemplateXml(LoadReportTemplate(named.fileName)), ReportTemplateXml(second.Template()));
}
