#pragma once
// F10 on the till, then F10 in its payment panel: the payment the panel starts from (the cash typed
// on the till) is taken. When the panel stays open (a question answered No, a refusal), Esc goes
// back to the till.

#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

inline void PayOnTill(QWidget *codeBox) {
  WhenModal([](QWidget *panel) {
    auto focused = [panel] { return QApplication::focusWidget() ? QApplication::focusWidget() : panel; };
    QTest::keyClick(focused(), Qt::Key_F10);
    if (panel->isVisible()) QTest::keyClick(focused(), Qt::Key_Escape);
  });
  QTest::keyClick(codeBox, Qt::Key_F10);
}
