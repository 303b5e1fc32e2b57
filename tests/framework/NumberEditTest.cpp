/*
 * Checks that TNumberEdit reads typed text with a dot between thousands and a comma before
 * decimals, drops letters and reads empty text as 0, keeps each value after losing focus, and
 * shows a set value after its prefix.
 */
#include "framework/NumberEdit.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(NumberEdit, TypedTextAndShownText) {
  TNumberEdit edit("edtBayar");
  edit.SetPrefix("Rp. ");
  EXPECT_EQ(edit.text(), "Rp. 0");
  EXPECT_EQ(edit.Value(), 0);
  struct Case { const char *typed; double value; } cases[] = {
    {"20000", 20000}, {"12.500", 12500}, {"12.500,5", 12500.5}, {"1,25", 1.25}, {"-300", -300}, {"", 0}, {"7a8b", 78},
  };
  for (const Case &c : cases) {
    // Each case starts from focus in, with the old text selected and erased, as when a user
    // retypes the field.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&edit, &in);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, c.typed);
    EXPECT_DOUBLE_EQ(edit.Value(), c.value) << c.typed;
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    EXPECT_DOUBLE_EQ(edit.Value(), c.value) << c.typed;
  }
  edit.SetValue(13500);
  EXPECT_EQ(edit.text(), "Rp. 13.500");
  QSignalSpy spy(&edit, &TNumberEdit::valueChanged);
  edit.SetValue(6500);
  EXPECT_EQ(spy.count(), 1);
}
