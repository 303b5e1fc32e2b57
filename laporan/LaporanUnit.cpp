/*
 * Opens the report windows: each NLaporan value gets its own TfrmLaporanOf class and a window made
 * through ShowListWindow on the report's menu id, set up on creation with an item search, the
 * row-open action and, for the reorder list, a purchase command. openRow chains reports together,
 * from a category to its items and from a stock row to the item's stock card, and prints receipts
 * and documents. RegisterLaporanOpeners hands each report's ribbon action and opener to the main
 * window.
 */
#include "laporan/LaporanUnit.h"

#include "access/Menus.h"
#include "documents/DocumentKinds.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "framework/AccessGuard.h"
#include "framework/BaseForm.h"
#include "framework/LaporanForm.h"
#include "framework/ListWindows.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "master/CariBarangUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

// One class per report, so that each report has its own window in the main window.
template <NLaporan Id>
class TfrmLaporanOf : public TfrmLaporan {
public:
  explicit TfrmLaporanOf(QObject *owner) : TfrmLaporan(LaporanDef(Id), owner) {}
};

// What a double click on a row does in each report.
void openRow(TfrmLaporan *f) {
  TOvDataSet *rows = f->qryDaftar;
  switch (f->Def().id) {
    case NLaporan::lpLabaBarang:
      // From a category to its items.
      if (f->cmbTampilan->currentIndex() == 1) {
        f->cmbKategori->setCurrentIndex(std::max(0, f->cmbKategori->findData(rows->AsInteger("idkategori"))));
        f->cmbTampilan->setCurrentIndex(0);
        f->_Tampilkan->trigger();
      }
      break;
    case NLaporan::lpOffline:
      if (!rows->AsString("nonota").isEmpty())
        CetakNota(dkPenjualanPOS, rows->AsString("tersimpan").isEmpty() ? rows->AsString("nonota") : rows->AsString("tersimpan"), 0);
      break;
    case NLaporan::lpKartuStok:
      // Rows whose type maps to kind 0 open nothing.
      if (const int kind = DocumentKindOfCardRow(int(rows->AsInteger("jenistransaksi"))))
        CetakNota(kind, rows->AsString("nomor"), 0);
      break;
    case NLaporan::lpTerlaris:
    case NLaporan::lpPersediaan:
    case NLaporan::lpSaranBeli:
      // The item's stock card.
      if (rows->HasField("kodebarang")) {
        TfrmLaporan *card = ShowLaporan(NLaporan::lpKartuStok);
        // Null when the stock card is refused; the row then opens nothing.
        if (!card) break;
        card->edtBarang->setText(rows->AsString("kodebarang"));
        card->_Tampilkan->trigger();
      }
      break;
    default: break;
  }
}

// The reorder list's command: the current row's supplier and warehouse become a purchase.
void addPurchaseCommand(TfrmLaporan *f) {
  QAction *buat = new QAction("Buat Pembelian\nuntuk supplier ini", f);
  buat->setObjectName("_BuatPembelian");
  QObject::connect(buat, &QAction::triggered, f, [f] {
    RunGuarded([f] {
      TOvDataSet *rows = f->qryDaftar;
      // An empty or closed list aborts before the rights check.
      if (!rows->Active() || rows->IsEmpty()) Abort();
      RequireHakAkses(mnPembelianBarang, Hak(NHakAction::haTambah));
      const QString supplier = rows->AsString("supplier");
      // The purchase takes the row's supplier and warehouse and today's date.
      const QString no = BuatPembelianDariSaran(*rows, rows->Value("idsupplier"), int(rows->AsInteger("idgudang")),
                                                QDate::currentDate());
      ShowInfo("Pembelian " + no + " untuk " + supplier + " sudah dibuat (belum diposting).\r\n"
               "Periksa dan posting dari daftar Pembelian.");
    });
  });
  f->AddCommand("btnBuatPembelian", buat);
}

template <NLaporan Id>
TfrmLaporan *open() {
  return ShowListWindow<TfrmLaporanOf<Id>>(LaporanDef(Id).idMenu, [](TfrmLaporanOf<Id> *f) {
    f->FindItem = [](const QString &keyword) { return CariBarang(keyword).kodebarang; };
    f->OnRowOpen = openRow;
    if (Id == NLaporan::lpSaranBeli) addPurchaseCommand(f);
    // The stock card waits for its item.
    if (Id != NLaporan::lpKartuStok || !f->edtBarang->text().isEmpty()) f->_Tampilkan->trigger();
  });
}

}  // namespace

TfrmLaporan *ShowLaporan(NLaporan id) {
  switch (id) {
    case NLaporan::lpRingkasan: return open<NLaporan::lpRingkasan>();
    case NLaporan::lpLabaBarang: return open<NLaporan::lpLabaBarang>();
    case NLaporan::lpTerlaris: return open<NLaporan::lpTerlaris>();
    case NLaporan::lpKasir: return open<NLaporan::lpKasir>();
    case NLaporan::lpPersediaan: return open<NLaporan::lpPersediaan>();
    case NLaporan::lpKartuStok: return open<NLaporan::lpKartuStok>();
    case NLaporan::lpSaranBeli: return open<NLaporan::lpSaranBeli>();
    case NLaporan::lpOffline: return open<NLaporan::lpOffline>();
  }
  // Only a value outside the enumerators gets here.
  return nullptr;
}

void RegisterLaporanOpeners(const std::function<void(const char *, std::function<void()>)> &add) {
  // Ids 0 to LaporanCount-1 are made by cast, one opener per report.
  for (int i = 0; i < LaporanCount; ++i) {
    const NLaporan id = NLaporan(i);
    add(MenuInfo(LaporanDef(id).idMenu)->action, [id] { ShowLaporan(id); });
  }
}
