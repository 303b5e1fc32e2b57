#pragma once
// The logged-in user and the rights of their level per menu.

#include <QString>
#include <array>
#include <cstdint>

enum class NHakAction { haStatus, haTambah, haUbah, haHapus, haCetak };

// A set of rights as bits: haStatus 1, haTambah 2, haUbah 4, haHapus 8, haCetak 16.
using THakSet = std::uint8_t;
constexpr THakSet Hak(NHakAction a) { return THakSet(1u << unsigned(a)); }

// Menu ids as stored in `user_hakakses`.`idmenu`. The menus of the document kinds (13 to 19) are
// named here for the screens that check them; their ids are in the kinds' entries
// (documents/DocumentKinds.def), where a new kind takes the next free id. All menus with their count
// (MenuCount) are in access/Menus.h.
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
// The highest menu id a user's rights are kept for.
constexpr int MenuCapacity = 63;

struct TUser {
  int iduser = 0;  // 0: nobody is logged in
  int idlevel = 0;
  int idkaryawan = 0;
  QString uname;
  QString Password;
  QString nama;
  std::array<THakSet, MenuCapacity + 1> Hak{};  // index 1..MenuCapacity
};

extern TUser CurrentUser;

// True when the logged-in user's level holds haStatus and every right of hak on the menu.
bool CekHakAkses(int idMenu, THakSet hak);
