#pragma once
// The logged-in user and the rights of their level per menu.

#include <QString>
#include <array>
#include <cstdint>

enum class NHakAction { haStatus, haTambah, haUbah, haHapus, haCetak };

// A set of rights as bits: haStatus 1, haTambah 2, haUbah 4, haHapus 8, haCetak 16.
using THakSet = std::uint8_t;
constexpr THakSet Hak(NHakAction a) { return THakSet(1u << unsigned(a)); }

// Menu ids 1..29, as stored in `user_hakakses`.`idmenu`.
enum NMenu {
  mnUser = 1, mnUserLevel, mnSetting, mnJabatan, mnKaryawan, mnPelanggan, mnSupplier, mnGudang, mnTermin,
  mnSatuan, mnKategori, mnBarang, mnPenyesuaianStok, mnMutasiStok, mnPenjualanPOS, mnPembelianBarang,
  mnPenjualanBarang, mnReturJual, mnReturBeli,
  // Rights of the till beyond its menu: opening the cash drawer without a sale, and the list of shifts.
  mnBukaLaci, mnShiftKasir,
  // The reports of the ribbon page Laporan.
  mnLapRingkasan, mnLapLabaBarang, mnLapTerlaris, mnLapKasir, mnLapPersediaan, mnLapKartuStok, mnLapSaranBeli,
  // The till's sales rung up offline, as they reached the server.
  mnLapOffline
};
constexpr int MenuCount = 29;

struct TUser {
  int iduser = 0;  // 0: nobody is logged in
  int idlevel = 0;
  int idkaryawan = 0;
  QString uname;
  QString Password;
  QString nama;
  std::array<THakSet, MenuCount + 1> Hak{};  // index 1..MenuCount
};

extern TUser CurrentUser;

// True when the logged-in user's level holds haStatus and every right of hak on the menu.
bool CekHakAkses(int idMenu, THakSet hak);
// Completes the `user_hakakses` rows of a level: level 1 gets every right on every menu; other
// levels get the missing rows with no rights.
void IsiHakAkses(int idLevel);
