/*
 * Builds the table of menus whose rights are stored per user level, and seeds those rights. Ids
 * come from two sources: the fixed list below and each document kind's entry. MenuCount is the
 * highest id across both. menuTable builds, once, a vector indexed by id-1, and IsiHakAkses writes
 * user_hakakses rows for every id from 1 to MenuCount.
 */
#include "access/Menus.h"

#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "documents/DocumentKinds.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// The menus of no document kind; a kind's menu is named in its entry.
const TMenuInfo OtherMenus[] = {
  {mnUser, "Pengguna", "_User"},
  {mnUserLevel, "Level Pengguna", "_UserLevel"},
  {mnSetting, "Pengaturan Program", "_Setting"},
  {mnJabatan, "Jabatan", "_Jabatan"},
  {mnKaryawan, "Karyawan", "_Karyawan"},
  {mnPelanggan, "Pelanggan", "_Pelanggan"},
  {mnSupplier, "Supplier", "_Supplier"},
  {mnGudang, "Gudang", "_Gudang"},
  {mnTermin, "Termin", "_Termin"},
  {mnSatuan, "Satuan", "_Satuan"},
  {mnKategori, "Kategori", "_Kategori"},
  {mnBarang, "Barang", "_Barang"},
  {mnBukaLaci, "Buka Laci", ""},
  {mnShiftKasir, "Shift Kasir", "_ShiftKasir"},
  {mnLapRingkasan, "Laporan Ringkasan Penjualan", "_LapRingkasan"},
  {mnLapLabaBarang, "Laporan Laba Kotor per Barang", "_LapLabaBarang"},
  {mnLapTerlaris, "Laporan Barang Terlaris / Tidak Laku", "_LapTerlaris"},
  {mnLapKasir, "Laporan Penjualan per Kasir / Cara Bayar / Jam", "_LapKasir"},
  {mnLapPersediaan, "Laporan Nilai Persediaan", "_LapPersediaan"},
  {mnLapKartuStok, "Laporan Kartu Stok", "_LapKartuStok"},
  {mnLapSaranBeli, "Laporan Saran Pembelian", "_LapSaranBeli"},
  {mnLapOffline, "Laporan Penjualan Offline", "_LapOffline"},
};

int highestMenu() {
  int highest = 0;
  for (const TMenuInfo &m : OtherMenus) highest = std::max(highest, m.id);
  for (int k = 1; k <= DocumentKindCount; ++k) highest = std::max(highest, DocumentDef(k).idMenu);
  // This is checked only in debug builds.
  Q_ASSERT(highest <= MenuCapacity);
  return highest;
}

const std::vector<TMenuInfo> &menuTable() {
  static const std::vector<TMenuInfo> table = [] {
    // The index is id-1, so menu 5 lands in t[4]. A slot that no entry fills stays
    // value-initialised.
    std::vector<TMenuInfo> t(MenuCount);
    for (int k = 1; k <= DocumentKindCount; ++k) {
      const TDocumentDef &d = DocumentDef(k);
      t[d.idMenu - 1] = {d.idMenu, d.menuCaption, d.menuAction};
    }
    // Last: a kind's entry naming the id of another menu loses its menu here, which the test of the
    // kinds' menus reports.
    for (const TMenuInfo &m : OtherMenus) t[m.id - 1] = m;
    return t;
  }();
  return table;
}

}  // namespace

const int MenuCount = highestMenu();

const TMenuInfo *Menus() { return menuTable().data(); }

const TMenuInfo *MenuInfo(int idMenu) {
  // Ids are 1-based, so 0 or MenuCount+1 give null.
  return idMenu >= 1 && idMenu <= MenuCount ? &menuTable()[idMenu - 1] : nullptr;
}

// For level 1, every rights column is written as 1, and existing rows are overwritten through on
// duplicate key update. Other levels use insert ignore, which adds only the missing pairs and
// keeps existing rights. With MenuCount 3 and level 5 the values are (5,1),(5,2),(5,3).
void IsiHakAkses(int idLevel) {
  static const QStringList columns = {"status", "tambah", "ubah", "hapus", "cetak"};
  QStringList rows;
  if (idLevel == 1) {
    for (int n = 1; n <= MenuCount; ++n) rows << QString("(1,%1, 1, 1, 1, 1, 1)").arg(n);
    QStringList updates;
    for (const QString &c : columns) updates << c + "=values(" + c + ")";
    ExecSQL(" insert into user_hakakses (idlevel, idmenu, " + columns.join(", ") + ") values " + rows.join(",") +
            " on duplicate key update " + updates.join(","));
  } else {
    for (int n = 1; n <= MenuCount; ++n) rows << QString("(%1,%2)").arg(idLevel).arg(n);
    ExecSQL("insert ignore into user_hakakses (idlevel, idmenu) values " + rows.join(","));
  }
}
