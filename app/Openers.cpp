#include "app/Openers.h"

#include "app/MenuUtamaUnit.h"
#include "framework/AboutUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "sales/DataJualUnit.h"
#include "sales/DataReturJualUnit.h"
#include "settings/SettingProgramUnit.h"

// One line per screen: the ribbon action and the opener of its window.
void RegisterOpeners() {
  TfrmMenuUtama::RegisterOpener("_About", ShowAbout);
  TfrmMenuUtama::RegisterOpener("_PenjualanPOS", ShowPenjualanPOS);
  TfrmMenuUtama::RegisterOpener("_Setting", [] { ShowSettingProgram(); });
  TfrmMenuUtama::RegisterOpener("_PenjualanBarang", ShowDataJual);
  TfrmMenuUtama::RegisterOpener("_ReturJual", ShowDataReturJual);
}
