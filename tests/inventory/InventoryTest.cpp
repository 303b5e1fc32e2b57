// The inventory screens offscreen: the stock count and the transfer windows, their period lists,
// the rights on the lists' commands, and pictures of the screens.
#include "app/MenuUtamaUnit.h"
#include "app/Openers.h"
#include "documents/DocumentOps.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/BaseForm.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"
#include "framework/NumberEdit.h"
#include "framework/OvReports.h"
#include "reportengine/ReportRenderer.h"
#include "framework/KindOpeners.h"
#include "inventory/MutasiBarangUnit.h"
#include "inventory/PenyesuaianStokUnit.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/support/EntryWindowParts.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int rowOf(TfrmEntry &f, const QString &kode) {
  // Returns the first line whose code equals kode, or -1; called with an empty code it finds the
  // blank entry line.
  for (int r = 0; r < Lines(f)->RecordCount(); ++r)
    if (Lines(f)->Value(r, "kodebarang").toString() == kode) return r;
  return -1;
}

// Enter on the cell of the line in row.
void enterAt(TfrmEntry &f, int row, const QString &field) {
  // Focus goes to the grid first, so the Return key reaches the grid's own Enter handling for the
  // chosen cell.
  LinesGrid(f)->setFocus();
  LinesGrid(f)->setCurrentIndex(LinesGrid(f)->model()->index(row, LinesGrid(f)->ColumnOfField(field)));
  QTest::keyClick(LinesGrid(f), Qt::Key_Return);
}

// A number without its decimals' zeros, any other value as it stands.
QString text(const QVariant &v) {
  bool number = false;
  // For example "8.000" reads as 8 and becomes "8", while "Gula" fails to parse and is returned
  // unchanged.
  const double d = v.toString().toDouble(&number);
  return number ? QString::number(d) : v.toString();
}

// In the lookup that opens next: the rows offered as "field1@field2", and the row where field has value picked.
void pickInLookup(QStringList *offered, const QString &f1, const QString &f2, const QString &field,
                  const QVariant &value) {
  // Only registers the handler; it must be called before the key or action that opens the lookup,
  // and it acts on the next modal window shown.
  WhenModal([=](QWidget *w) {
    auto *lookup = static_cast<TfrmData *>(w);
    if (offered)
      for (int r = 0; r < lookup->qryDaftar->RecordCount(); ++r)
        *offered << text(lookup->qryDaftar->Value(r, f1)) + "@" + text(lookup->qryDaftar->Value(r, f2));
    // The cursor is moved to the wanted row before _Pilih is triggered, so the pick takes that
    // row.
    lookup->qryDaftar->Locate(field, value);
    Child<QAction>(&*lookup, "_Pilih")->trigger();
  });
}

// A stored adjustment of today, posted: A counted at 12 in Toko.
QString storedCount() {
  // A's stock is 10, so counting 12 gives an adjustment of +2; the list test later expects 2000
  // from it, two units at A's cost of 1000.
  TPenyesuaianStokDoc doc;
  doc.Reset(Today);
  doc.Header.idtipe = 5;
  doc.Header.idkaryawan = 1;
  doc.Header.iduser = 1;
  doc.Header.memo = "opname";
  const QVariant key = NewLine(doc.Lines());
  doc.SetItem(key, "A", 1);
  doc.Lines().Update(key, {"qty"}, {12});
  // LineChanged recomputes the line's derived fields from the new qty, as the window does after an
  // edit.
  doc.LineChanged(key, "qty");
  return doc.Save();
}

// Builds a transfer of two units of C from Gudang Belakang to Toko and returns its saved number.
QString storedTransfer() {
  TMutasiStokDoc doc;
  doc.Reset(Today);
  doc.Header.idkaryawan = 1;
  doc.Header.iduser = 1;
  doc.SetGudangAsal(2, "Gudang Belakang");
  doc.SetGudangTujuan(1, "Toko");
  NewLine(doc.Lines());
  // The blank line from NewLine is addressed by its empty key; after SetItem it is updated under
  // the key C.
  doc.SetItem("", "C");
  doc.Lines().Update("C", {"qty"}, {2});
  return doc.Save();
}

}  // namespace

class Inventory : public InventoryFixture {};

TEST_F(Inventory, TheCountWindowReadsTheStockOfTheDayAndSavesTheDifference) {
  // At ten o'clock today, so A in Toko holds 10 - 3 = 7 at the noon count.
  Sell("A", 1, 3, Today);
  auto *f = new TfrmPenyesuaianStok;
  f->ResetTransaksi();
  Child<QTimeEdit>(f, "dtpJamPenyesuaian")->setTime(CountTime);  // counted after the ten o'clock sale
  f->SetKaryawan(1, "Sari");
  auto *tipe = Child<QComboBox>(f, "edtTipe");
  // The type starts unselected, with five entries to choose from.
  EXPECT_EQ(tipe->currentIndex(), -1);
  EXPECT_EQ(tipe->count(), 5);
  tipe->setCurrentIndex(tipe->findText("Stok Opname"));
  f->show();
  // A typed code takes the item; the warehouse comes next, through its search.
  f->SetLineValue(rowOf(*f, ""), "kodebarang", "A");
  const int a = rowOf(*f, "A");
  ASSERT_GE(a, 0);
  enterAt(*f, a, "kodebarang");
  // Enter on the code moves the cursor to the warehouse cell, not to the count.
  EXPECT_EQ(LinesGrid(*f)->ColumnFieldName(LinesGrid(*f)->currentIndex().column()), "asalgudang");
  // The warehouse pick is registered before the Enter on the next line, which opens the search.
  pickInLookup(nullptr, "idgudang", "asalgudang", "idgudang", 1);
  QTest::keyClick(LinesGrid(*f), Qt::Key_Return);
  EXPECT_EQ(Lines(*f)->Value(a, "asalgudang").toString(), "Toko");
  EXPECT_EQ(Lines(*f)->Value(a, "qtyada").toDouble(), 7);
  // The count starts at the stock on hand, 7, until the user types another figure.
  EXPECT_EQ(Lines(*f)->Value(a, "qty").toDouble(), 7);
  f->SetLineValue(a, "qty", "6");
  EXPECT_EQ(Lines(*f)->Value(a, "qtyadj").toDouble(), -1);
  // The subtotal is count times cost: 6 × 1000 for A.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtSubTotal")->Value(), 6000);

  // Enter on the blank code: one row per item and warehouse where it is kept, with its stock.
  QStringList offered;
  pickInLookup(&offered, "kodebarang", "totalstok", "kodebarang", "B");
  enterAt(*f, rowOf(*f, ""), "kodebarang");
  offered.sort();
  // Each item is offered once per warehouse where it is kept, with A showing the 7 left after
  // today's sale.
  EXPECT_EQ(offered, QStringList({"A@7", "B@20", "C@8", "D@5"}));
  EXPECT_EQ(Lines(*f)->Value(rowOf(*f, "B"), "asalgudang").toString(), "Toko");

  // A new date is refused when the user keeps the lines.
  messages->answers = {false};
  Child<QDateEdit>(f, "dtpTglPenyesuaian")->setDate(Today.addDays(-3));
  EXPECT_EQ(messages->last(), "Data detail akan dikosongkan jika tanggal berubah. Lanjutkan?");
  EXPECT_EQ(Child<QDateEdit>(f, "dtpTglPenyesuaian")->date(), Today);
  EXPECT_EQ(f->Document().Lines().Count(), 2);

  // B was never counted: the user is told before saving.
  messages->answers = {true};
  f->btnSimpanClick();
  EXPECT_TRUE(messages->messages[messages->messages.size() - 2].second.startsWith("Qty hitung 1 baris belum diisi"));
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  // The stored qty is the adjustment: A's is 7 - 6 = -1, and B's, never counted, is 0.
  EXPECT_EQ(Value("select qty from stoktaking_detail where kodebarang='A'"), -1);
  EXPECT_EQ(Value("select qty from stoktaking_detail where kodebarang='B'"), 0);
  EXPECT_EQ(Value("select idtipe from stoktaking"), 5);
  // Saving also posts, so A's balance drops from 7 to 6.
  EXPECT_EQ(Stok("A", 1), 6);
}

// The count taken at noon while the till sells on: what was sold after noon is not in "Qty Before".
// Typed with keys alone, Enter walks code, count, the next line's code; the opened count shows what
// was typed.
TEST_F(Inventory, TheCountWindowCountsAtItsTimeAndEnterWalksCodeCountNextCode) {
  Sell("A", 1, 3, Today);                             // ten o'clock, before the count
  // This sale is after the count time, so it must not lower the 7 shown as Qty Before.
  Sell("A", 1, 2, Today, CountTime.addSecs(1800));    // half past twelve
  auto *f = new TfrmPenyesuaianStok;
  f->ResetTransaksi();
  f->SetKaryawan(1, "Sari");
  Child<QComboBox>(f, "edtTipe")->setCurrentIndex(4);
  ASSERT_NE(f->findChild<QGroupBox *>(), nullptr);
  EXPECT_EQ(f->findChild<QGroupBox *>()->title(), "Data Penyesuaian Stok");
  auto title = [f](const QString &field) {
    return LinesGrid(*f)->model()->headerData(LinesGrid(*f)->ColumnOfField(field), Qt::Horizontal).toString();
  };
  EXPECT_EQ(title("qtyada"), "Qty Before");
  EXPECT_EQ(title("qtyadj"), "Qty Adjust");
  Child<QTimeEdit>(f, "dtpJamPenyesuaian")->setTime(CountTime);
  f->show();
  // Making the window active lets key events sent to the focus widget reach the grid.
  QApplication::setActiveWindow(f);
  auto at = [f] {
    const QModelIndex i = LinesGrid(*f)->currentIndex();
    return std::pair(i.row(), LinesGrid(*f)->ColumnFieldName(i.column()));
  };

  // The whole count typed with keys, each going to the widget that holds the focus then. Enter on
  // the blank code: the search, then the count of the line picked.
  QWidget *const focused = nullptr;
  const auto enter = [&](int row, const char *field) {
    QTest::keyClick(focused, Qt::Key_Return);
    // Pending events are delivered so the focus and active window settle before the cell and focus
    // are checked.
    QCoreApplication::processEvents();  // the window system's answers (the window active after a search)
    EXPECT_EQ(at(), std::pair(row, QString(field)));
    EXPECT_EQ(QApplication::focusWidget(), LinesGrid(*f));
  };
  LinesGrid(*f)->setFocus();  // the user clicks into the lines
  ASSERT_EQ(at(), std::pair(0, QString("kodebarang")));
  // Registered before the Enter below, which opens the item search on the blank code.
  pickInLookup(nullptr, "kodebarang", "totalstok", "kodebarang", "A");
  enter(0, "qty");
  const int a = rowOf(*f, "A");
  ASSERT_EQ(a, 0);
  EXPECT_EQ(Lines(*f)->Value(a, "qtyada").toDouble(), 7);
  // The count typed over the stock; Enter keeps it and goes to the next line's code.
  QTest::keyClicks(focused, "6");
  enter(1, "kodebarang");
  EXPECT_EQ(Lines(*f)->Value(a, "qty").toDouble(), 6);
  EXPECT_EQ(Lines(*f)->Value(a, "qtyadj").toDouble(), -1);
  // A typed code: its warehouse through the search, then its count.
  QTest::keyClicks(focused, "B");
  enter(1, "asalgudang");
  pickInLookup(nullptr, "idgudang", "asalgudang", "idgudang", 1);
  enter(1, "qty");
  EXPECT_EQ(Lines(*f)->Value(1, "qtyada").toDouble(), 20);
  QTest::keyClicks(focused, "18");
  enter(2, "kodebarang");
  // B's count of 18 against its 20 gives -2.
  EXPECT_EQ(Lines(*f)->Value(1, "qtyadj").toDouble(), -2);
  // Enter from every column of a complete line.
  const struct {
    const char *from, *to;
    int rowStep;
  } moves[] = {{"kodebarang", "qty", 0},      {"namabarang", "qty", 0}, {"asalgudang", "qty", 0},
               {"qty", "kodebarang", 1},      {"qtyada", "kodebarang", 1}, {"qtyadj", "kodebarang", 1},
               {"memo", "kodebarang", 1}};
  for (const auto &m : moves) {
    enterAt(*f, a, m.from);
    EXPECT_EQ(at(), std::pair(a + m.rowStep, QString(m.to))) << m.from;
  }

  messages->answers = {true};
  // Ctrl+S saves from the keyboard; the prepared answer confirms any question on the way.
  QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  EXPECT_EQ(Stok("A", 1), 4);  // 10 - 3 - 2 sold, 1 more missing
  EXPECT_EQ(Stok("B", 1), 18);

  // Opened again after more sales before noon were booked, it shows what was typed.
  Sell("A", 1, 1, Today, CountTime.addSecs(-60));
  const QString st = GetSQLValue("select nostoktaking from stoktaking").toString();
  // The document is unposted before it is loaded again.
  ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  TfrmPenyesuaianStok opened;
  opened.LoadPenyesuaianStok(st);
  EXPECT_EQ(Child<QTimeEdit>(&opened, "dtpJamPenyesuaian")->time(), CountTime);
  const int line = rowOf(opened, "A");
  // The stored 7 is shown, not the 6 the stock card now gives for noon.
  EXPECT_EQ(Lines(opened)->Value(line, "qtyada").toDouble(), 7);
  EXPECT_EQ(Lines(opened)->Value(line, "qty").toDouble(), 6);
  EXPECT_EQ(Lines(opened)->Value(line, "qtyadj").toDouble(), -1);
}

TEST_F(Inventory, TheCountWindowRefusesAMissingTypeAndAnEmptyCount) {
  TfrmPenyesuaianStok f;
  f.ResetTransaksi();
  f.SetKaryawan(1, "Sari");
  // Saving is tried first with no type, then with a type but no lines; neither attempt stores a
  // header.
  RunGuarded([&] { f.btnSimpanClick(); });
  EXPECT_EQ(messages->last(), "Tipe harus diisi");
  Child<QComboBox>(&f, "edtTipe")->setCurrentIndex(0);
  RunGuarded([&] { f.btnSimpanClick(); });
  EXPECT_EQ(messages->last(), "Detail barang yang disesuaikan harus diisi");
  EXPECT_EQ(Count("select count(*) from stoktaking"), 0);
}

TEST_F(Inventory, TheTransferWindowMovesOnlyWhatTheSourceHolds) {
  auto *f = new TfrmMutasiBarang;
  f->ResetTransaksi();
  f->SetKaryawan(1, "Sari");
  // The item search needs the source first.
  RunGuarded([&] { enterAt(*f, rowOf(*f, ""), "kodebarang"); });
  EXPECT_EQ(messages->last(), "Gudang Asal harus diisi");
  f->SetGudangAsal(2, "Gudang Belakang");
  RunGuarded([&] { f->SetGudangTujuan(2, "Gudang Belakang"); });
  EXPECT_EQ(messages->last(), "Gudang asal dan gudang tujuan tidak boleh sama.");
  // A destination equal to the source is refused and the destination field is left empty.
  EXPECT_TRUE(Child<QLineEdit>(f, "edtGudangTujuan")->text().isEmpty());
  f->SetGudangTujuan(1, "Toko");
  f->show();
  QStringList offered;
  pickInLookup(&offered, "kodebarang", "totalstok", "kodebarang", "D");
  enterAt(*f, rowOf(*f, ""), "kodebarang");
  offered.sort();
  // Only items of the source warehouse are offered.
  EXPECT_EQ(offered, QStringList({"C@8", "D@5"}));  // D has no level-1 price
  const int d = rowOf(*f, "D");
  ASSERT_GE(d, 0);
  // The stock column of the transfer lines is read-only.
  EXPECT_FALSE(LinesGrid(*f)->Model()->IsEditable(LinesGrid(*f)->ColumnOfField("qtyada")));
  f->SetLineValue(d, "qty", "7");
  EXPECT_EQ(messages->last(), "Qty melebihi stok persediaan");
  // A quantity above the source stock is refused and the line is set to the 5 on hand.
  EXPECT_EQ(Lines(*f)->Value(d, "qty").toDouble(), 5);
  f->btnSimpanClick();
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  EXPECT_EQ(Stok("D", 1), 5);
  // All 5 of D moved, so Toko now holds 5 and Gudang Belakang none.
  EXPECT_EQ(Stok("D", 2), 0);
}

TEST_F(Inventory, TheListsPostUnpostAndDeleteTheirDocuments) {
  const QString st = storedCount();
  TfrmDocumentList list(PenyesuaianListDef());
  list._FilterExecute();
  // After filtering, the current row is the count stored above.
  ASSERT_EQ(list.CurrentNumber(), st);
  EXPECT_EQ(list.qryDaftar->AsFloat("total1"), 2000);  // +2 at 1000
  EXPECT_EQ(list.qryDaftar->AsString("tipe"), "Stok Opname");
  EXPECT_EQ(Child<TOvDataSet>(&list, "qryDtl")->RecordCount(), 1);
  // The generic commands do not act on the headers; the documents have their own.
  for (const char *name : {"_Insert", "_Edit", "_Delete", "_Lihat"}) EXPECT_FALSE(Child<QAction>(&list, name)->isVisible());
  EXPECT_FALSE(Child<QAction>(&list, "_Ubah")->isEnabled());
  // The count was posted when saved, so editing is disabled and the posting command offers
  // Unposting.
  EXPECT_EQ(Child<QAction>(&list, "_Posting")->text(), "&Unposting");
  list._PostingExecute();
  // Unposting takes the +2 back off A: 12 becomes 10.
  EXPECT_EQ(Stok("A", 1), 10);
  EXPECT_TRUE(Child<QAction>(&list, "_Ubah")->isEnabled());
  EXPECT_EQ(Child<QAction>(&list, "_Posting")->text(), "&Posting");
  list._PostingExecute();
  EXPECT_EQ(Stok("A", 1), 12);
  // The count is unposted again before it is deleted; deleting removes the header and leaves A at
  // 10.
  list._PostingExecute();
  messages->answers = {true};
  list._HapusExecute();
  EXPECT_EQ(Count("select count(*) from stoktaking"), 0);
  EXPECT_EQ(Stok("A", 1), 10);

  const QString mt = storedTransfer();
  TfrmDocumentList transfers(MutasiListDef());
  transfers._FilterExecute();
  ASSERT_EQ(transfers.CurrentNumber(), mt);
  EXPECT_EQ(transfers.qryDaftar->AsString("gudangasal"), "Gudang Belakang");
  EXPECT_EQ(transfers.qryDaftar->AsString("gudangtujuan"), "Toko");
  EXPECT_EQ(Child<TOvDataSet>(&transfers, "qryDtl")->Value(0, "namabarang").toString(), "Gula");
  transfers._PostingExecute();
  // The transfer was posted when saved: unposting removes its stock-card rows, and posting again
  // books two rows.
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(mt)), 0);
  transfers._PostingExecute();
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(mt)), 2);
  // A transfer dated the day after the period is not listed.
  transfers.dtp1->setDate(Today.addDays(-10));
  // The period ends yesterday, so today's transfer is not listed.
  transfers.dtp2->setDate(Today.addDays(-1));
  transfers._FilterExecute();
  EXPECT_TRUE(transfers.CurrentNumber().isEmpty());
}

TEST_F(Inventory, EveryDocumentCommandChecksTheRightsOnItsMenu) {
  const QString st = storedCount();
  const QString mt = storedTransfer();
  // Both documents are unposted first, so edit and delete are available and only the rights
  // decide.
  ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  ASSERT_EQ(UnpostDocument(DocMutasi, mt), NDocumentOutcome::doDone);
  // With only the status right the lists still open, but every command on them is refused.
  CurrentUser.Hak[mnPenyesuaianStok] = Hak(NHakAction::haStatus);
  CurrentUser.Hak[mnMutasiStok] = Hak(NHakAction::haStatus);
  const QString refused = "Anda tidak diperkenankan mengakses menu ini";
  TfrmDocumentList counts(PenyesuaianListDef());
  counts._FilterExecute();
  TfrmDocumentList transfers(MutasiListDef());
  transfers._FilterExecute();
  for (TfrmDataDtlOpt *list : {static_cast<TfrmDataDtlOpt *>(&counts), static_cast<TfrmDataDtlOpt *>(&transfers)}) {
    ASSERT_FALSE(list->CurrentNumber().isEmpty());
    // The add command is named after each list's own document.
    QAction *add = list == &counts ? Child<QAction>(&counts, "_Penyesuaian") : Child<QAction>(&transfers, "_Mutasi");
    for (QAction *a : {Child<QAction>(list, "_Ubah"), Child<QAction>(list, "_Hapus"), Child<QAction>(list, "_Posting"),
                       add}) {
      messages->clear();
      a->trigger();
      EXPECT_EQ(messages->last(), refused) << a->objectName().toStdString();
    }
    messages->clear();
    RunGuarded([&] { list->_ReprintExecute(); });
    EXPECT_EQ(messages->last(), refused);
  }
  EXPECT_EQ(Count("select count(*) from stoktaking where posting=0"), 1);
  EXPECT_EQ(Count("select count(*) from mutasistok where posting=0"), 1);
  // Nothing was posted while refused: both documents stay unposted and no stock-card rows of kinds
  // 3 or 4 were booked.
  EXPECT_EQ(Count("select count(*) from kartu_stok where jenistransaksi in (3,4)"), 0);
  // Without the status right the lists do not open.
  CurrentUser.Hak[mnPenyesuaianStok] = 0;
  messages->clear();
  RunGuarded([] { ShowDocumentList(PenyesuaianListDef); });
  EXPECT_EQ(messages->last(), refused);
}

TEST_F(Inventory, ListsPrintTheirPeriodAndReprintTheirDocuments) {
  const QString st = storedCount();
  const QString mt = storedTransfer();
  TfrmDocumentList counts(PenyesuaianListDef());
  counts._FilterExecute();
  TfrmDocumentList transfers(MutasiListDef());
  transfers._FilterExecute();
  for (auto [list, number, item] : {std::tuple<TfrmDataDtlOpt *, QString, QString>{&counts, st, "Kopi"},
                                    std::tuple<TfrmDataDtlOpt *, QString, QString>{&transfers, mt, "Gula"}}) {
    // The list report is rendered and its text items joined with '|', which must contain the
    // document number and an item name.
    list->_CetakExecute();
    ASSERT_TRUE(list->ListReport()->IsShowing());
    QStringList texts;
    for (const TRenderedPage &p : list->ListReport()->Render().pages)
      for (const TRenderedItem &i : p.items) texts << i.text;
    const QString all = texts.join('|');
    EXPECT_TRUE(all.contains(number)) << all.toStdString() << " / " << messages->last().toStdString();
    EXPECT_TRUE(all.contains(item)) << all.toStdString();
    QString shown;
    // The reprint opens a modal window; its class name is recorded and the window closed.
    WhenModal([&](QWidget *w) { shown = w->metaObject()->className(); w->close(); });
    list->_ReprintExecute();
    EXPECT_FALSE(shown.isEmpty()) << messages->last().toStdString();
    EXPECT_FALSE(messages->last().startsWith("Tidak bisa mencetak nota")) << messages->last().toStdString();
  }
}

TEST_F(Inventory, TheRibbonOpensBothLists) {
  // Registers the openers the ribbon actions use to open their windows.
  RegisterOpeners();
  Company[NCompany::cpNama] = "Toko Uji";  // no first-login settings dialog
  TfrmMenuUtama w;
  w.SetLogin(true);
  QStringList opened;
  for (const char *action : {"_PenyesuaianStok", "_MutasiStok"}) {
    ASSERT_TRUE(w.Action(action)->isEnabled()) << action;
    w.Action(action)->trigger();
  }
  // Each action should have opened one MDI child, identified by its widget's object name.
  for (QMdiSubWindow *sub : w.MdiArea()->subWindowList()) opened << sub->widget()->objectName();
  opened.sort();
  EXPECT_EQ(opened, QStringList({"frmDataMutasiBarang", "frmDataPenyesuaianStok"}));
  for (auto &m : messages->messages) EXPECT_FALSE(m.second.contains("belum tersedia")) << m.second.toStdString();
  // The company name is cleared so later tests start without it.
  Company[NCompany::cpNama].clear();
}

TEST_F(Inventory, ScreensForTheEye) {
  storedCount();
  storedTransfer();
  TfrmDocumentList list(PenyesuaianListDef());
  list.resize(1200, 650);
  list.show();
  list._FilterExecute();
  SaveScreenshot(&list, "inventory-adjustment-list");

  TfrmDocumentList transfers(MutasiListDef());
  transfers.resize(1200, 650);
  transfers.show();
  transfers._FilterExecute();
  SaveScreenshot(&transfers, "inventory-transfer-list");

  TfrmPenyesuaianStok f;
  f.ResetTransaksi();
  f.SetKaryawan(1, "Sari");
  Child<QComboBox>(&f, "edtTipe")->setCurrentIndex(4);
  Child<QPlainTextEdit>(&f, "edtMemo")->setPlainText("Stok opname rak depan");
  for (const char *kode : {"A", "B"}) {
    f.SetLineValue(rowOf(f, ""), "kodebarang", kode);
    // Both lines take Toko as their warehouse.
    f.SetGudang(rowOf(f, kode), 1);
  }
  f.SetLineValue(rowOf(f, "B"), "qty", "18");
  f.show();
  SaveScreenshot(&f, "inventory-adjustment");
  // A stands at 12 after the stored count was posted and is left at that stock; B is counted at
  // 18; so the subtotal is 12 × 1000 + 18 × 500.
  EXPECT_EQ(Child<TNumberEdit>(&f, "edtSubTotal")->Value(), 12 * 1000 + 18 * 500);

  TfrmMutasiBarang m;
  m.ResetTransaksi();
  m.SetKaryawan(1, "Sari");
  m.SetGudangAsal(2, "Gudang Belakang");
  m.SetGudangTujuan(1, "Toko");
  for (const char *kode : {"C", "D"}) m.SetLineValue(rowOf(m, ""), "kodebarang", kode);
  m.SetLineValue(rowOf(m, "C"), "qty", "3");
  m.show();
  SaveScreenshot(&m, "inventory-transfer");
  // Three units of C are within the 8 held at the source, so the typed quantity is kept.
  EXPECT_EQ(Lines(m)->Value(rowOf(m, "C"), "qty").toDouble(), 3);
}
