#include "app/Openers.h"

#include "access/GantiPasswordUnit.h"
#include "access/UserLevelUnit.h"
#include "access/UserUnit.h"
#include "app/MenuUtamaUnit.h"
#include "documents/DocumentKinds.h"
#include "framework/AboutUnit.h"
#include "framework/KindOpeners.h"
#include "laporan/LaporanUnit.h"
#include "master/BarangUnit.h"
#include "master/GudangUnit.h"
#include "master/JabatanUnit.h"
#include "master/KaryawanUnit.h"
#include "master/KategoriBarangUnit.h"
#include "master/PelangganUnit.h"
#include "master/SatuanUnit.h"
#include "master/SupplierUnit.h"
#include "master/TerminUnit.h"
#include "pos/DataShiftKasirUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "settings/SettingProgramUnit.h"

// The till is the menu's window of its kind and where its sales are rung up, one new sale after
// another; every other kind's entry window registers its openers itself.
KIND_OPENERS(dkPenjualanPOS, ShowPenjualanPOS,
             [](const QString &, const std::function<void()> &) { ShowPenjualanPOS(); });

// One line per screen: the ribbon action and the opener of its window; a document kind's menu opens
// the kind's list.
void RegisterOpeners() {
  for (int kind = 1; kind <= DocumentKindCount; ++kind)
    if (const TKindOpeners *openers = KindOpeners(kind))
      TfrmMenuUtama::RegisterOpener(DocumentDef(kind).menuAction, openers->list);
  TfrmMenuUtama::RegisterOpener("_About", ShowAbout);
  TfrmMenuUtama::RegisterOpener("_Setting", [] { ShowSettingProgram(); });
  TfrmMenuUtama::RegisterOpener("_User", ShowDataUser);
  TfrmMenuUtama::RegisterOpener("_UserLevel", ShowDataUserLevel);
  TfrmMenuUtama::RegisterOpener("_GantiPassword", [] { ShowGantiPassword(); });
  TfrmMenuUtama::RegisterOpener("_ShiftKasir", ShowDataShiftKasir);
  TfrmMenuUtama::RegisterOpener("_Jabatan", ShowDataJabatan);
  TfrmMenuUtama::RegisterOpener("_Karyawan", ShowDataKaryawan);
  TfrmMenuUtama::RegisterOpener("_Pelanggan", ShowDataPelanggan);
  TfrmMenuUtama::RegisterOpener("_Supplier", ShowDataSupplier);
  TfrmMenuUtama::RegisterOpener("_Gudang", ShowDataGudang);
  TfrmMenuUtama::RegisterOpener("_Termin", ShowDataTermin);
  TfrmMenuUtama::RegisterOpener("_Satuan", ShowDataSatuan);
  TfrmMenuUtama::RegisterOpener("_Kategori", ShowDataKategori);
  TfrmMenuUtama::RegisterOpener("_Barang", ShowDataBarang);
  RegisterLaporanOpeners([](const char *action, std::function<void()> opener) {
    TfrmMenuUtama::RegisterOpener(action, std::move(opener));
  });
}
