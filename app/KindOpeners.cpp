#include "app/KindOpeners.h"

#include "documents/DocumentKinds.h"
#include "inventory/DataMutasiBarangUnit.h"
#include "inventory/DataPenyesuaianStokUnit.h"
#include "inventory/MutasiBarangUnit.h"
#include "inventory/PenyesuaianStokUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "purchasing/BeliBarangUnit.h"
#include "purchasing/DataBeliUnit.h"
#include "purchasing/DataReturBeliUnit.h"
#include "purchasing/ReturBeliUnit.h"
#include "sales/DataJualUnit.h"
#include "sales/DataReturJualUnit.h"
#include "sales/JualBarangUnit.h"
#include "sales/ReturJualUnit.h"

namespace {

const TKindOpeners Openers[] = {
  {dkJual, ShowDataJual, ShowJualBarang},
  {dkBeli, ShowDataBeli, ShowBeliBarang},
  {dkPenyesuaian, ShowDataPenyesuaianStok, ShowPenyesuaianStok},
  {dkMutasi, ShowDataMutasiBarang, ShowMutasiBarang},
  // A return opened on its own picks the document it returns in its window.
  {dkReturJual, ShowDataReturJual,
   [](const QString &number, const std::function<void()> &onSaved) { ShowReturJual(number, {}, onSaved); }},
  {dkReturBeli, ShowDataReturBeli,
   [](const QString &number, const std::function<void()> &onSaved) { ShowReturBeli(number, {}, onSaved); }},
  // The till is the menu's window and where its sales are rung up, one new sale after another.
  {dkPenjualanPOS, ShowPenjualanPOS, [](const QString &, const std::function<void()> &) { ShowPenjualanPOS(); }},
};

}  // namespace

const TKindOpeners *KindOpeners(int kind) {
  for (const TKindOpeners &o : Openers)
    if (o.kind == kind) return &o;
  return nullptr;
}
