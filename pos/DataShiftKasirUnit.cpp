/*
 * Configures a TfrmDataDtlOpt for cashier shifts. The list query gives each shift its cashier,
 * status, receipt count and cash difference, filtered on the opening date, and the lines query
 * lists the selected shift's cash movements. Editing, posting, layout and print actions are
 * hidden, and the reprint action is renamed to print the shift report. ShowDataShiftKasir sets
 * both period dates to the server's date and applies the filter.
 */
#include "pos/DataShiftKasirUnit.h"

#include "documents/DocumentKinds.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/ListWindows.h"
#include "pos/ShiftReport.h"

#include <QAction>
#include <QDateEdit>
#include <QToolButton>

namespace {

// The list reads its rows by the shift's number; shifts have no numbering, template nor stock card.
const TDocumentDef ShiftList{dkPenjualanPOS, "", "", "shift_kasir", "shift_kas", "idshift", "", 0, "", "",
                             mnShiftKasir};

TPeriodListDef dataShiftDef() {
  TPeriodListDef d(ShiftList, "Data Shift Kasir");
  // The cashier falls back to uname when nama is null. Selisih is counted minus expected, so
  // 480000 counted against 500000 gives -20000. A shift with no closing time gets status Terbuka
  // and posting 0.
  d.listSQL = "select s.idshift, s.komputer, coalesce(u.nama, u.uname) kasir,\n"
              "date_format(s.dibuka, '%d/%m/%Y %H:%i') dibuka, date_format(s.ditutup, '%d/%m/%Y %H:%i') ditutup, s.kas_awal,\n"
              "s.kas_seharusnya, s.kas_hitung, s.kas_hitung - s.kas_seharusnya selisih, s.catatan,\n"
              "(select count(*) from shift_jual j where j.idshift=s.idshift) jumlahnota,\n"
              "if(s.ditutup is null, 'Terbuka', 'Ditutup') status, s.ditutup is not null posting\n"
              "from shift_kasir s left join user u on u.iduser=s.iduser";
  d.dateColumn = "date(s.dibuka)";
  // Ends at idshift= so that the selected shift's number completes it.
  d.linesSQL = "select waktu, jenis, jumlah, alasan from shift_kas where idshift=";
  d.columns = {{"idshift", "Shift", 50},        {"komputer", "Komputer", 90},       {"kasir", "Kasir", 100},
               {"dibuka", "Dibuka", 130},        {"ditutup", "Ditutup", 130},        {"status", "Status", 65},
               {"jumlahnota", "Nota", 45},       {"kas_awal", "Kas Awal", 85},       {"kas_seharusnya", "Seharusnya", 90},
               {"kas_hitung", "Dihitung", 85},   {"selisih", "Selisih", 75},         {"catatan", "Catatan", 120}};
  d.lineColumns = {{"waktu", "Waktu", 130}, {"jenis", "Jenis", 90}, {"jumlah", "Jumlah", 110}, {"alasan", "Alasan", 260}};
  return d;
}

}  // namespace

TfrmDataShiftKasir::TfrmDataShiftKasir(QObject *owner, QWidget *parent)
  : TfrmDataDtlOpt(dataShiftDef(), owner, parent) {
  setObjectName("frmDataShiftKasir");
  // Shifts change only at the till.
  for (QAction *a : {_Posting, _Ubah, _Hapus, _LayoutNota, _Cetak}) a->setVisible(false);
  btnPosting->setVisible(false);
  _Reprint->setText("Cetak Laporan Shift");
  dsDaftarDataChange();
}

void TfrmDataShiftKasir::_ReprintExecute() {
  RequireDocumentRight(NHakAction::haCetak);
  // An empty number means no row is selected, and nothing is printed.
  const QString number = CurrentNumber();
  if (!number.isEmpty()) CetakLaporanShift(number.toInt(), 0);
}

void ShowDataShiftKasir() {
  ShowListWindow<TfrmDataShiftKasir>(mnShiftKasir, [](TfrmDataShiftKasir *f) {
    // The database server's date is used, not the workstation clock.
    const QDate today = OvDB->GetServerTime().date();
    f->dtp1->setDate(today);
    f->dtp2->setDate(today);
    f->_Filter->trigger();
  });
}
