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
};

}  // namespace

const TMenuInfo *Menus() { return MenuTable; }

const TMenuInfo *MenuInfo(int idMenu) {
  return idMenu >= 1 && idMenu <= MenuCount ? &MenuTable[idMenu - 1] : nullptr;
}
