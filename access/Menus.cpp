#include "access/Menus.h"

#include "data/UserRights.h"
#include "documents/DocumentKinds.h"

#include <array>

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

const std::array<TMenuInfo, MenuCount> &menuTable() {
  static const std::array<TMenuInfo, MenuCount> table = [] {
    std::array<TMenuInfo, MenuCount> t{};
    for (const TMenuInfo &m : OtherMenus) t[m.id - 1] = m;
    for (int k = 1; k <= DocumentKindCount; ++k) {
      const TDocumentDef &d = DocumentDef(k);
      t[d.idMenu - 1] = {d.idMenu, d.menuCaption, d.menuAction};
    }
    return t;
  }();
  return table;
}

}  // namespace

const TMenuInfo *Menus() { return menuTable().data(); }

const TMenuInfo *MenuInfo(int idMenu) {
  return idMenu >= 1 && idMenu <= MenuCount ? &menuTable()[idMenu - 1] : nullptr;
}
