// Every header search button of every entry window reaches the stored document: the button is
// clicked, a row is picked in the lookup as a user picks it, the lines are typed, "Simpan" is
// clicked, and the stored header holds what was picked.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/DBGrid.h"
#include "framework/EntryForm.h"
#include "inventory/MutasiBarangUnit.h"
#include "inventory/PenyesuaianStokUnit.h"
#include "purchasing/BeliBarangUnit.h"
#include "purchasing/ReturBeliUnit.h"
#include "sales/JualBarangUnit.h"
#include "sales/ReturJualUnit.h"
#include "tests/documents/ShopFixture.h"
#include "tests/support/EntryWindowParts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace {

// A search button, the row picked in its lookup (field = key) and the header column that must
// then hold the key.
struct TPick {
  QString button;
  QString field;
  QVariant key;
  QString column;
};

struct TEntryCase {
  const char *window;
  std::function<TfrmEntry *()> create;
  std::vector<TPick> picks;
  // What else the window needs before "Simpan": the lines (and a type, for the count).
  std::function<void(TfrmEntry &)> fill;
  const char *table, *numberColumn;
};

template <typename TForm>
std::function<TfrmEntry *()> create() {
  return [] {
    auto *form = new TForm;
    form->ResetTransaksi();
    form->show();
    return form;
  };
}

// Types the item's code into the blank line and then its quantity.
void typeLine(TfrmEntry &f, const QString &kode, const QString &qty) {
  TypeInCell(f, RowOf(f, ""), "kodebarang", kode);
  TypeInCell(f, RowOf(f, kode), "qty", qty);
}

const std::vector<TEntryCase> &cases() {
  static const std::vector<TEntryCase> all = {
    {"sales invoice", create<TfrmJualBarang>(),
     {{"btnCariPelanggan", "idpelanggan", 2, "idpelanggan"},
      {"btnCariKaryawan", "idkaryawan", 2, "idkaryawan"},
      {"btnCariPenyimpanan", "idgudang", 2, "idgudang"},
      {"btnCariTermin", "idtermin", 3, "idtermin"}},
     [](TfrmEntry &f) { typeLine(f, "A", "2"); }, "jual", "nonota"},
    {"purchase invoice", create<TfrmBeliBarang>(),
     {{"btnCariSupplier", "idsupplier", 1, "idsupplier"},
      {"btnCariKaryawan", "idkaryawan", 2, "idkaryawan"},
      {"btnCariPenyimpanan", "idgudang", 2, "idgudang"},
      {"btnCariTermin", "idtermin", 4, "idtermin"}},
     [](TfrmEntry &f) { typeLine(f, "A", "3"); }, "beli", "nofaktur"},
    {"sales return", create<TfrmReturJual>(),
     {{"btnCariNoNota", "nonota", "JL9000001", "nonota"},
      {"btnCariKaryawan", "idkaryawan", 2, "idkaryawan"},
      {"btnCariGudangRetur", "idgudang", 2, "idgudangretur"}},
     [](TfrmEntry &f) { TypeInCell(f, RowOf(f, "A"), "qty", "1"); }, "returjual", "noreturjual"},
    {"purchase return", create<TfrmReturBeli>(),
     {{"btnCariNoFaktur", "nofaktur", "BL9000001", "nofaktur"},
      {"btnCariKaryawan", "idkaryawan", 2, "idkaryawan"}},
     [](TfrmEntry &f) { typeLine(f, "A", "1"); }, "returbeli", "noreturbeli"},
    {"stock transfer", create<TfrmMutasiBarang>(),
     {{"btnCariKaryawan", "idkaryawan", 2, "idkaryawan"},
      {"btnCariGudangAsal", "idgudang", 2, "idgudang_asal"},
      {"btnCariGudangTujuan", "idgudang", 1, "idgudang_tujuan"}},
     [](TfrmEntry &f) { typeLine(f, "A", "2"); }, "mutasistok", "nomutasistok"},
    {"stock count", create<TfrmPenyesuaianStok>(),
     {{"btnCariKaryawan", "idkaryawan", 2, "idkaryawan"}},
     [](TfrmEntry &f) {
       auto *tipe = Child<QComboBox>(&f, "edtTipe");
       tipe->setCurrentIndex(tipe->findText("Stok Opname"));
       TypeInCell(f, RowOf(f, ""), "kodebarang", "A");
       // The line's warehouse through its search, which a double click on the cell opens.
       const QModelIndex cell = LinesGrid(f)->model()->index(RowOf(f, "A"), LinesGrid(f)->ColumnOfField("asalgudang"));
       PickInLookup("idgudang", 1);
       emit LinesGrid(f)->doubleClicked(cell);
       TypeInCell(f, RowOf(f, "A"), "qty", "9");
     },
     "stoktaking", "nostoktaking"},
  };
  return all;
}

}  // namespace

class HeaderLookups : public ShopFixture {};

TEST_F(HeaderLookups, EveryPickedHeaderRecordIsStoredWithTheDocument) {
  for (const TEntryCase &c : cases()) {
    SCOPED_TRACE(c.window);
    messages->clear();
    QPointer<TfrmEntry> form(c.create());
    bool doubleClick = false;
    for (const TPick &p : c.picks) {
      PickInLookup(p.field, p.key, doubleClick);
      doubleClick = !doubleClick;  // the mouse and the keys in turn
      ClickButton(form, p.button);
      EXPECT_FALSE(Child<QLineEdit>(form, "edt" + p.button.mid(7))->text().isEmpty()) << p.button.toStdString();
    }
    c.fill(*form);
    ClickButton(form, "btnSimpan");
    EXPECT_EQ(messages->last(), "Data telah disimpan.");
    if (form) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The one document the window stored (the fixture's sales and purchases are numbered 900000x).
    const QString stored = QString(" from ") + c.table + " where " + c.numberColumn + " not like '%900000_'";
    ASSERT_EQ(Count("select count(*)" + stored), 1);
    for (const TPick &p : c.picks)
      EXPECT_EQ(GetSQLValue("select " + p.column + stored).toString(), p.key.toString())
          << p.button.toStdString() << " -> " << p.column.toStdString();
  }
}

TEST_F(HeaderLookups, TheTransferRefusesItsSourceChosenAsDestination) {
  auto *f = new TfrmMutasiBarang;
  f->ResetTransaksi();
  f->show();
  PickInLookup("idgudang", 1);
  ClickButton(f, "btnCariGudangAsal");
  PickInLookup("idgudang", 1, true);
  ClickButton(f, "btnCariGudangTujuan");
  EXPECT_EQ(messages->last(), "Gudang asal dan gudang tujuan tidak boleh sama.");
  EXPECT_TRUE(Child<QLineEdit>(f, "edtGudangTujuan")->text().isEmpty());
  EXPECT_TRUE(f->Document().Header.idgudang_tujuan.isNull());
  PickInLookup("idgudang", 2);
  ClickButton(f, "btnCariGudangTujuan");
  EXPECT_EQ(Child<QLineEdit>(f, "edtGudangTujuan")->text(), "Gudang Belakang");
  EXPECT_EQ(f->Document().Header.idgudang_tujuan.toInt(), 2);
  SaveScreenshot(f, "transfer-header");
  f->close();
}
