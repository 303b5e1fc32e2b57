#pragma once
// Opening and closing the till window in screen tests.

#include "access/Menus.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "pos/PenjualanPOSUnit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

// The till's widgets and lines the tests drive and read, found by their object names.
struct TTillParts {
  explicit TTillParts(QObject *till)
      : edtKode(part<QLineEdit>(till, "edtKode")), edtDiskonItem(part<TNumberEdit>(till, "edtDiskonItem")),
        edtTotal(part<TNumberEdit>(till, "edtTotal")), edtDiskonNota(part<TNumberEdit>(till, "edtDiskonNota")),
        edtBayar(part<TNumberEdit>(till, "edtBayar")), edtKembali(part<TNumberEdit>(till, "edtKembali")),
        lblKembali(part<QLabel>(till, "lblKembali")), lblPesan(part<QLabel>(till, "lblPesan")),
        btnPending(part<QPushButton>(till, "btnPending")), dbgTemp(part<TDBGrid>(till, "dbgTemp")),
        qryTemp(part<TOvDataSet>(till, "qryTemp")) {}
  QLineEdit *edtKode;
  TNumberEdit *edtDiskonItem, *edtTotal, *edtDiskonNota, *edtBayar, *edtKembali;
  QLabel *lblKembali, *lblPesan;
  QPushButton *btnPending;
  TDBGrid *dbgTemp;
  TOvDataSet *qryTemp;

private:
  template <class T> static T *part(QObject *till, const char *name) {
    if (!till) throw std::logic_error("the till window is gone");
    T *found = till->findChild<T *>(name);
    if (!found) throw std::logic_error(std::string("the till has no ") + name);
    return found;
  }
};

inline TTillParts Parts(QObject *till) { return TTillParts(till); }

// The small shop of the till's tests: Kopi (barcode 8991001, 10 000) and Teh (8991002, 5 000), and,
// with gula, Gula (8991003) sold per pcs at 5 000 or per box of 12; all in warehouse 1.
inline void InsertTillShop(bool gula) {
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL(QString("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('KP01', '8991001', 'Kopi Bubuk', 1), "
                  "('TH01', '8991002', 'Teh Melati', 1)") + (gula ? ", ('GL01', '8991003', 'Gula', 1)" : ""));
  ExecSQL(QString("insert into barang_stok values ('KP01', 1), ('TH01', 1)") + (gula ? ", ('GL01', 1)" : ""));
  ExecSQL(QString("insert into barang_harga values ('KP01', 1, 10000, 1), ('TH01', 1, 5000, 1)") +
          (gula ? ", ('GL01', 1, 5000, 1)" : ""));
  if (gula) ExecSQL("insert into barang_satuan values ('GL01', 1, 2, 12, 1)");
}

// Stock bought into warehouse 1: kopi of Kopi, teh of Teh and, when above 0, gula of Gula.
inline void InsertTillStock(int kopi, int teh, int gula = 0) {
  ExecSQL(QString("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
                  "values ('KP01', 1, 1, 'BL0000001', now(), %1, 2), ('TH01', 1, 1, 'BL0000001', now(), %2, 2)")
              .arg(kopi).arg(teh) +
          (gula > 0 ? QString(", ('GL01', 1, 1, 'BL0000001', now(), %1, 2)").arg(gula) : QString()));
}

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
  Parts(till).edtKode->setFocus();
  QTest::keyClicks(Parts(till).edtKode, code);
  QTest::keyClick(Parts(till).edtKode, Qt::Key_Return);
}

// A till window ready for the next customer, for the user logged in; shown, it is the active window
// with the code box focused.
inline TfrmPenjualanPOS *OpenTill(bool show) {
  auto *form = new TfrmPenjualanPOS(qApp);
  form->ResetTransaksi();
  form->SetEmployee(0);
  if (show) {
    form->show();
    QApplication::setActiveWindow(form);
    Parts(form).edtKode->setFocus();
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
