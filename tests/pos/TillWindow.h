#pragma once
// Opening and closing the till window in screen tests.

#include "data/UserRights.h"
#include "pos/PenjualanPOSUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// The seeded cashier: user 2 of the Kasir level, with the till's rights only and no employee (the
// receipt then names the user).
inline void LogInSeededCashier() {
  CurrentUser = TUser();
  CurrentUser.iduser = 2;
  CurrentUser.idlevel = 2;
  CurrentUser.nama = "Kasir";
  CurrentUser.Hak[mnPenjualanPOS] = 31;
}

// User 1, the administrator, with every right on every menu.
inline void LogInAdministrator() {
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  CurrentUser.nama = "Administrator";
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = 31;
}

// A scan: the code typed into the till's code box, then Enter.
inline void ScanOnTill(TfrmPenjualanPOS *till, const QString &code) {
  till->edtKode->setFocus();
  QTest::keyClicks(till->edtKode, code);
  QTest::keyClick(till->edtKode, Qt::Key_Return);
}

// A till window ready for the next customer, for the user logged in; shown, it is the active window
// with the code box focused.
inline TfrmPenjualanPOS *OpenTill(bool show) {
  auto *form = new TfrmPenjualanPOS(qApp);
  form->ResetTransaksi();
  form->Header.idkaryawan = 0;
  if (show) {
    form->show();
    QApplication::setActiveWindow(form);
    form->edtKode->setFocus();
  }
  return form;
}

// Deletes the till window, unless it is gone already, and logs out.
inline void CloseTill(QPointer<TfrmPenjualanPOS> &form) {
  if (form) {
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    delete form.data();
  }
  CurrentUser = TUser();
}
