#include "access/Menus.h"

#include "data/UserRights.h"

namespace {

const TMenuInfo MenuTable[MenuCount] = {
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
  {mnPenyesuaianStok, "Penyesuaian Stok", "_PenyesuaianStok"},
  {mnMutasiStok, "Mutasi Stok", "_MutasiStok"},
  {mnPenjualanPOS, "Penjualan POS", "_PenjualanPOS"},
  {mnPembelianBarang, "Pembelian Barang", "_PembelianBarang"},
  {mnPenjualanBarang, "Penjualan Barang", "_PenjualanBarang"},
  {mnReturJual, "Retur Jual", "_ReturJual"},
  {mnReturBeli, "Retur Beli", "_ReturBeli"},
  {mnBukaLaci, "Buka Laci", ""},
  {mnShiftKasir, "Shift Kasir", "_ShiftKasir"},
  {mnLapRingkasan, "Laporan Ringkasan Penjualan", "_LapRingkasan"},
  {mnLapLabaBarang, "Laporan Laba Kotor per Barang", "_LapLabaBarang"},
  {mnLapTerlaris, "Laporan Barang Terlaris / Tidak Laku", "_LapTerlaris"},
  {mnLapKasir, "Laporan Penjualan per Kasir / Cara Bayar / Jam", "_LapKasir"},
  {mnLapPersediaan, "Laporan Nilai Persediaan", "_LapPersediaan"},
  {mnLapKartuStok, "Laporan Kartu Stok", "_LapKartuStok"},
  {mnLapSaranBeli, "Laporan Saran Pembelian", "_LapSaranBeli"},
};

}  // namespace

const TMenuInfo *Menus() { return MenuTable; }

const TMenuInfo *MenuInfo(int idMenu) {
  return idMenu >= 1 && idMenu <= MenuCount ? &MenuTable[idMenu - 1] : nullptr;
}
