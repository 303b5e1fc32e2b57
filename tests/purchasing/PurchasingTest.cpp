// The purchasing screens: the invoice and return windows bound to their documents, the two period
// lists with their commands and rights, the invoice picker, and pictures of the screens.
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"
#include "framework/NumberEdit.h"
#include "framework/OvReports.h"
#include "reportengine/ReportRenderer.h"
#include "purchasing/BeliBarangUnit.h"
#include "purchasing/DataBeliUnit.h"
#include "purchasing/ReturBeliUnit.h"
#include "tests/purchasing/PurchasingFixture.h"
#include "tests/support/EntryWindowParts.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Scans the window's lines for the code and gives -1 when none has it; tests look the row up again
// after each edit instead of keeping an index.
int rowOf(TfrmEntry &f, const QString &kode) {
  for (int r = 0; r < Lines(f)->RecordCount(); ++r)
    if (Lines(f)->Value(r, "kodebarang").toString() == kode) return r;
  return -1;
}

// The line with an empty code is where the next item is typed; -1 if the window has none.
int blankRow(TfrmEntry &f) { return rowOf(f, ""); }

// An invoice window with its header filled for the supplier and the shop.
TfrmBeliBarang *newInvoice() {
  // Fills the header through the window's setters with the same ids Fill uses, so the window and
  // the document tests share one supplier, warehouse and employee.
  auto *f = new TfrmBeliBarang;
  f->ResetTransaksi();
  f->SetKaryawan(1, "Sari");
  f->SetGudang(1, "Toko");
  f->SetPihak({1, "CV Sumber Rejeki", "Jl. Melati 7", "0274-555", {}});
  f->SetTermin({1, 0, 0, 0, "Tunai"});
  return f;
}

}  // namespace

class Purchasing : public PurchasingFixture {};

TEST_F(Purchasing, InvoiceWindowSavesAndBooksWhatItShows) {
  auto *f = newInvoice();
  Child<QLineEdit>(&*f, "edtNoNota")->setText("SJ-001");
  Child<QDateEdit>(&*f, "dtpTglBeli")->setDate({2026, 1, 31});
  f->SetTermin({5, 0, 1, 0, "Kredit 1 Bulan"});
  // One month after 31 January lands on 28 February, the last day of that month.
  EXPECT_EQ(Child<QDateEdit>(&*f, "dtpTglJatuhTempo")->date(), QDate(2026, 2, 28));
  // The barcode resolves to item A, and the line starts at qty 1 with A's cost of 4,000 and level
  // 1 price of 6,000.
  f->SetLineValue(blankRow(*f), "kodebarang", "8990001");  // by barcode
  int a = rowOf(*f, "A");
  ASSERT_GE(a, 0);
  EXPECT_EQ(Lines(*f)->Value(a, "qty").toDouble(), 1);
  EXPECT_EQ(Lines(*f)->Value(a, "subtotal").toDouble(), 4000);
  EXPECT_EQ(Lines(*f)->Value(a, "hargajual").toDouble(), 6000);
  f->SetLineValue(a, "hargabeli", "1000");
  f->SetLineValue(rowOf(*f, "A"), "qty", "2");
  f->SetLineValue(rowOf(*f, "A"), "diskpersen", "10");
  f->SetLineValue(rowOf(*f, "A"), "pajakpersen", "10");
  a = rowOf(*f, "A");
  // Discount and tax are per piece: 10% of 1,000 is 100, 10% of the 900 left is 90, and 2 x (1,000
  // - 100 + 90) gives 1,980.
  EXPECT_EQ(Lines(*f)->Value(a, "disknominal").toDouble(), 100);
  EXPECT_EQ(Lines(*f)->Value(a, "pajaknominal").toDouble(), 90);
  EXPECT_EQ(Lines(*f)->Value(a, "subtotal").toDouble(), 1980);
  // The footer shows the sum with a dot as thousands separator.
  EXPECT_EQ(Child<TGridFooter>(&*f, "ftrTemp")->PanelText(LinesGrid(*f)->ColumnOfField("subtotal")), "1.980");
  Child<TNumberEdit>(&*f, "edtDiskPersen")->SetValue(10);
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtDiskNominal")->Value(), 198);
  Child<TNumberEdit>(&*f, "edtDiskNilai")->SetValue(2);
  // 1,980 less the 198 percent discount less the fixed 2 gives 1,780.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtTotal")->Value(), 1780);
  // A line added afterwards moves the discount amount with it.
  f->SetLineValue(blankRow(*f), "kodebarang", "B");
  // Item B adds one piece at its cost of 2,000, so the subtotal is 3,980 and the discount amount
  // becomes 10% of it.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtSubTotal")->Value(), 3980);
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtDiskNominal")->Value(), 398);
  // RunGuarded turns the refusal into a message, which is checked next.
  RunGuarded([&] { f->SetLineValue(blankRow(*f), "kodebarang", "A"); });
  EXPECT_EQ(messages->last(), "Produk A sudah ada di baris lain; ubah qty baris itu");
  Child<QPlainTextEdit>(&*f, "Memo")->setPlainText("barang titipan");

  bool saved = false;
  f->OnSaved = [&] { saved = true; };
  f->btnSimpanClick();
  EXPECT_TRUE(saved);
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  auto b = OpenQuery("select * from beli");
  ASSERT_EQ(b->RecordCount(), 1);
  EXPECT_EQ(b->AsString("nofaktur"), "BL0000001");
  EXPECT_EQ(b->AsString("nonota"), "SJ-001");
  EXPECT_EQ(b->AsFloat("subtotal"), 3980);
  EXPECT_EQ(b->AsFloat("diskpersen"), 10);
  EXPECT_EQ(b->AsFloat("disknilai"), 2);
  EXPECT_EQ(b->AsString("memo"), "barang titipan");
  EXPECT_EQ(b->AsInteger("posting"), 1);
  EXPECT_EQ(Count("select count(*) from belidetail"), 2);  // the blank line is not stored
  // The card's cost of A is the net piece cost 1,000 - 100 + 90 = 990; the header discount does
  // not reach it.
  EXPECT_EQ(Value("select harga_in from kartu_stok where jenistransaksi=2 and kodebarang='A'"), 990);
}

TEST_F(Purchasing, InvoiceRefusesMissingHeaderInScreenOrderAndAnEmptyDocument) {
  TfrmBeliBarang f;
  f.ResetTransaksi();
  const auto save = [&] { RunGuarded([&] { f.btnSimpanClick(); }); };
  // Each pair holds the refusal expected at a save and the step that clears it; the list order is
  // the order in which the save checks the header.
  const QList<std::pair<QString, std::function<void()>>> steps = {
    {"Supplier harus diisi", [&] { f.SetPihak({1, "CV Sumber Rejeki", "", "", {}}); }},
    {"Karyawan harus diisi", [&] { f.SetKaryawan(1, "Sari"); }},
    {"Termin Pembayaran harus diisi", [&] { f.SetTermin({1, 0, 0, 0, "Tunai"}); }},
    {"Gudang harus diisi", [&] { f.SetGudang(1, "Toko"); }},
    {"Detail barang yang dibeli harus diisi", [] {}},
  };
  for (const auto &[message, fix] : steps) {
    save();
    EXPECT_EQ(messages->last(), message);
    fix();
  }
  // None of the five refused saves left a header behind.
  EXPECT_EQ(Count("select count(*) from beli"), 0);
}

TEST_F(Purchasing, EditingShowsEveryStoredFieldAndAnUntouchedSaveChangesNothing) {
  TBeliDoc doc;
  Fill(doc);
  doc.Header.nonota = "SJ-9";
  doc.Header.diskpersen = 5;
  doc.Header.disknilai = 1000;
  doc.Header.memo = "kirim pagi";
  AddLine(doc, "A", 10, 4000, 10, 11, 6000);
  const QString no = doc.Save();
  // The snapshot spans header, lines and card rows, so a re-save that alters or re-books any
  // figure shows up as a difference.
  const QStringList before = Rows("select nonota, subtotal, diskpersen, disknilai, memo from beli") +
                             Rows("select * from belidetail") +
                             Rows("select kodebarang, stok_in, harga_in from kartu_stok where kodetransaksi='" + no + "'");
  // Unposted, the invoice can be loaded for editing.
  UnpostDocument(DocBeli, no);

  auto *f = new TfrmBeliBarang;
  f->LoadInvoice(no);
  EXPECT_EQ(Child<QLineEdit>(&*f, "edtNoNota")->text(), "SJ-9");
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtDiskPersen")->Value(), 5);
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtDiskNilai")->Value(), 1000);
  EXPECT_EQ(Child<QPlainTextEdit>(&*f, "Memo")->toPlainText(), "kirim pagi");
  EXPECT_EQ(Child<QLineEdit>(f, "edtSupplier")->text(), "CV Sumber Rejeki");
  EXPECT_EQ(Child<QLineEdit>(&*f, "edtTelp")->text(), "0274-555");
  EXPECT_EQ(Child<QLineEdit>(&*f, "edtPenyimpanan")->text(), "Toko");
  // 10 x (4,000 - 400 + 396), where 396 is 11% of 3,600.
  EXPECT_EQ(Lines(*f)->Value(rowOf(*f, "A"), "subtotal").toDouble(), 39960);
  // The untouched save books the card again, so after equals before only if every stored field
  // survives the load and save.
  f->btnSimpanClick();
  const QStringList after = Rows("select nonota, subtotal, diskpersen, disknilai, memo from beli") +
                            Rows("select * from belidetail") +
                            Rows("select kodebarang, stok_in, harga_in from kartu_stok where kodetransaksi='" + no + "'");
  EXPECT_EQ(after, before);
}

TEST_F(Purchasing, ListFiguresPostingAndEnabling) {
  const QString first = SavePurchase({{"A", 2}, {"B", 1}});
  // The first invoice is 2 x 4,000 + 2,000 = 10,000; 10% plus 500 makes the 1,500 discount and the
  // 8,500 total checked below.
  ExecSQL("update beli set diskpersen=10, disknilai=500 where nofaktur='" + first + "'");
  SavePurchase({{"B", 3}}, Today.addDays(-40));  // another month
  TfrmDataBeli f;
  f._FilterExecute();
  ASSERT_EQ(f.qryDaftar->RecordCount(), 1);
  EXPECT_EQ(f.qryDaftar->AsFloat("disktotal"), 1500);
  EXPECT_EQ(f.qryDaftar->AsFloat("total"), 8500);
  const int total = Child<TDBGrid>(&f, "dbgDaftar")->ColumnOfField("total");
  EXPECT_EQ(Child<TGridFooter>(&f, "ftrDaftar")->PanelText(total), "8.500");
  // The detail query follows the selected invoice and shows its two lines.
  EXPECT_EQ(Child<TOvDataSet>(&f, "qryDtl")->RecordCount(), 2);
  ASSERT_TRUE(f.CurrentPosted());
  // A posted invoice can only be unposted or returned, not edited or deleted.
  EXPECT_FALSE(Child<QAction>(&f, "_Ubah")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&f, "_Hapus")->isEnabled());
  EXPECT_TRUE(Child<QAction>(&f, "_Retur")->isEnabled());
  EXPECT_EQ(Child<QAction>(&f, "_Posting")->text(), "&Unposting");

  // Unposting from the list removes the invoice's card rows and flips the action's caption.
  Child<QAction>(&f, "_Posting")->trigger();
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi='" + first + "'"), 0);
  EXPECT_FALSE(f.CurrentPosted());
  EXPECT_TRUE(Child<QAction>(&f, "_Ubah")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&f, "_Retur")->isEnabled());  // nothing to send back from an un-posted purchase
  EXPECT_EQ(Child<QAction>(&f, "_Posting")->text(), "&Posting");
  Child<QAction>(&f, "_Posting")->trigger();
  EXPECT_EQ(Count("select count(*) from kartu_stok where jenistransaksi=2 and kodetransaksi='" + first + "'"), 2);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(Purchasing, DocumentCommandsNeedTheirRights) {
  const QString no = SavePurchase({{"B", 3}});
  UnpostDocument(DocBeli, no);
  struct TCase {
    unsigned take;
    const char *action;
  };
  // Each case takes one right away from the purchase menu and triggers the command that needs it.
  const TCase cases[] = {{Hak(NHakAction::haHapus), "_Hapus"},
                         {Hak(NHakAction::haUbah), "_Posting"},
                         {Hak(NHakAction::haUbah), "_Ubah"},
                         {Hak(NHakAction::haTambah), "_Beli"}};
  for (const TCase &c : cases) {
    SetRights(mnPembelianBarang, c.take);
    // A fresh list is built for each case after the rights have changed.
    TfrmDataBeli f;
    f._FilterExecute();
    // Cleared so that the last message can only come from this trigger.
    messages->clear();
    Child<QAction>(&f, c.action)->trigger();
    EXPECT_EQ(messages->last(), "Anda tidak diperkenankan mengakses menu ini") << c.action;
  }
  // Without the print right, the reprint action is disabled, and calling it directly is still
  // refused.
  SetRights(mnPembelianBarang, Hak(NHakAction::haCetak));
  {
    TfrmDataBeli f;
    f._FilterExecute();
    EXPECT_FALSE(Child<QAction>(&f, "_Reprint")->isEnabled());
    RunGuarded([&] { f._ReprintExecute(); });
    EXPECT_EQ(messages->last(), "Anda tidak diperkenankan mengakses menu ini");
  }
  EXPECT_EQ(Count("select count(*) from beli where posting=0"), 1);  // neither deleted nor posted
  // With the right the purchase goes, its lines with it.
  SetRights();
  TfrmDataBeli f;
  f._FilterExecute();
  // The queued answer confirms the deletion prompt.
  messages->answers = {true};
  Child<QAction>(&f, "_Hapus")->trigger();
  EXPECT_EQ(Count("select count(*) from beli"), 0);
  EXPECT_EQ(Count("select count(*) from belidetail"), 0);
}

TEST_F(Purchasing, GenericListKeysAndDoubleClickLeaveDocumentsAlone) {
  UnpostDocument(DocBeli, SavePurchase({{"B", 3}}));
  TfrmDataBeli f;
  f.show();
  f._FilterExecute();
  QApplication::setActiveWindow(&f);
  auto *grid = Child<TDBGrid>(&f, "dbgDaftar");
  grid->setFocus();
  messages->clear();
  // Insert, F2 and Shift+Delete would act on the header row alone; none of them is bound here.
  QTest::keyClick(grid, Qt::Key_Insert);
  QTest::keyClick(grid, Qt::Key_F2);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
  // A double click on a row should open nothing either.
  emit grid->rowDoubleClicked();
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
  // The invoice is still there and unposted, with its line.
  EXPECT_EQ(Rows("select nofaktur, posting from beli"), QStringList({"BL0000001|0"}));
  EXPECT_EQ(Count("select count(*) from belidetail"), 1);
}

TEST_F(Purchasing, PickerOffersPostedInvoicesToChooseAndReprintOnly) {
  SavePurchase({{"B", 1}}, Today.addYears(-1));
  UnpostDocument(DocBeli, SavePurchase({{"B", 2}}));
  QStringList visible;
  int rows = 0;
  // The handler runs when the picker opens modally: it records which actions are visible and how
  // many rows are offered, then picks the current row.
  WhenModal([&](QWidget *w) {
    auto *f = static_cast<TfrmInvoiceList *>(w);
    for (const char *name :
         {"_Posting", "_Ubah", "_Hapus", "_Beli", "_Retur", "_Reprint", "_Pilih", "_Insert", "_Edit", "_Delete"})
      if (Child<QAction>(f, name)->isVisible()) visible << name;
    rows = f->qryDaftar->RecordCount();
    Child<QAction>(&*f, "_Pilih")->trigger();
  });
  // An empty search opens the picker and gives back the chosen invoice's figures.
  const TDataBeli picked = CariBeli("");
  EXPECT_EQ(visible, QStringList({"_Reprint", "_Pilih"}));
  EXPECT_EQ(rows, 1);  // the un-posted one is not offered
  EXPECT_EQ(picked.nofaktur, "BL0000001");
  EXPECT_EQ(picked.namasupplier, "CV Sumber Rejeki");
  EXPECT_EQ(picked.namagudang, "Toko");
  // One piece of B at its cost of 2,000.
  EXPECT_EQ(picked.total, 2000);
}

class PurchaseReturn : public Purchasing {
protected:
  void SetUp() override {
    Purchasing::SetUp();
    // BL0000001: 5 of A and 10 of B, posted, so returns can be made against it.
    Invoice = SavePurchase({{"A", 5}, {"B", 10}});
  }
  TfrmReturBeli *newReturn() {
    auto *f = new TfrmReturBeli;
    f->ResetTransaksi();
    // Setting the parent fills the supplier and the return warehouse from the invoice.
    f->SetParent(Invoice);
    f->SetKaryawan(1, "Sari");
    return f;
  }
  void addLine(TfrmReturBeli &f, const QString &kode, const QString &qty) {
    f.SetLineValue(blankRow(f), "kodebarang", kode);
    f.SetLineValue(rowOf(f, kode), "qty", qty);
  }
  QString Invoice;
};

TEST_F(PurchaseReturn, TwoReturnsOfSixAgainstTenTheSecondIsRefused) {
  auto *first = newReturn();
  EXPECT_EQ(Child<QLineEdit>(first, "edtGudangRetur")->text(), "Toko");  // the invoice's warehouse
  EXPECT_EQ(Child<QLineEdit>(first, "edtSupplier")->text(), "CV Sumber Rejeki");
  // Asking for 12 of the 10 bought is refused, and the quantity is cut back to 10.
  addLine(*first, "B", "12");
  EXPECT_EQ(messages->last(), "Qty melebihi stok pembelian");
  EXPECT_EQ(Lines(*first)->Value(rowOf(*first, "B"), "qty").toDouble(), 10);
  first->SetLineValue(rowOf(*first, "B"), "qty", "6");
  first->btnSimpanClick();
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  // The invoice is now flagged as returned.
  EXPECT_EQ(Count("select retur from beli"), 1);

  auto *second = newReturn();
  addLine(*second, "B", "6");  // 10 bought, 6 already gone back
  EXPECT_EQ(messages->last(), "Qty melebihi stok pembelian");
  // Cut back to the 4 still returnable.
  EXPECT_EQ(Lines(*second)->Value(rowOf(*second, "B"), "qty").toDouble(), 4);
  second->SetLineValue(rowOf(*second, "B"), "qty", "-2");
  EXPECT_EQ(messages->last(), "Qty retur tidak boleh negatif");
  // The refused negative leaves no line with a quantity to save, so the save reports an empty
  // document.
  RunGuarded([&] { second->btnSimpanClick(); });
  EXPECT_EQ(messages->last(), "Detail barang yang diretur harus diisi");
  second->SetLineValue(rowOf(*second, "B"), "qty", "4");
  second->btnSimpanClick();
  // 6 + 4: the whole 10 bought has gone back.
  EXPECT_EQ(Value("select sum(qty) from returbeli_detail"), 10);

  // A returned purchase can be neither un-posted nor returned again from the list.
  TfrmDataBeli list;
  list._FilterExecute();
  EXPECT_FALSE(Child<QAction>(&list, "_Posting")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&list, "_Retur")->isEnabled());

  // Deleting one of the two returns keeps the invoice marked; deleting both clears it.
  TfrmDocumentList returns(ReturBeliListDef());
  returns._FilterExecute();
  ASSERT_EQ(returns.qryDaftar->RecordCount(), 2);
  // Unposts the current return first; only then can it be deleted.
  Child<QAction>(&returns, "_Posting")->trigger();
  messages->answers = {true};
  Child<QAction>(&returns, "_Hapus")->trigger();
  EXPECT_EQ(Count("select count(*) from returbeli"), 1);
  // The other return still stands, so the flag stays.
  EXPECT_EQ(Count("select retur from beli"), 1);
  Child<QAction>(&returns, "_Posting")->trigger();
  messages->answers = {true};
  Child<QAction>(&returns, "_Hapus")->trigger();
  EXPECT_EQ(Count("select retur from beli"), 0);
  // With both returns gone, no return rows remain on the stock card.
  EXPECT_EQ(Count("select count(*) from kartu_stok where jenistransaksi=5"), 0);
}

TEST_F(PurchaseReturn, AStoredReturnOpensWithItsMemoAndOnlyInvoiceItemsAreTaken) {
  // Item C exists but is not on the invoice, so it cannot be taken into the return.
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('C', 'Gula', 1)");
  auto *f = newReturn();
  RunGuarded([&] { f->SetLineValue(blankRow(*f), "kodebarang", "C"); });
  EXPECT_EQ(messages->last(), "Data tidak ditemukan");
  EXPECT_EQ(rowOf(*f, "C"), -1);
  addLine(*f, "A", "2");
  Child<QPlainTextEdit>(f, "edtMemo")->setPlainText("kemasan rusak");
  f->btnSimpanClick();
  const QString no = GetSQLValue("select noreturbeli from returbeli").toString();
  EXPECT_TRUE(no.startsWith("RB")) << no.toStdString();
  // Unposted, the return can be loaded for editing.
  UnpostDocument(DocReturBeli, no);

  TfrmReturBeli edit;
  edit.LoadReturn(no);
  EXPECT_EQ(Child<QPlainTextEdit>(&edit, "edtMemo")->toPlainText(), "kemasan rusak");
  EXPECT_EQ(Child<QLineEdit>(&edit, "edtNoFaktur")->text(), Invoice);
  // A stored return keeps its invoice: the picker button is hidden and the bought quantity is
  // read-only.
  EXPECT_FALSE(Child<QToolButton>(&edit, "btnCariNoFaktur")->isVisibleTo(&edit));
  EXPECT_EQ(Lines(edit)->Value(rowOf(edit, "A"), "qtybeli").toDouble(), 5);
  EXPECT_FALSE(LinesGrid(edit)->Model()->IsEditable(LinesGrid(edit)->ColumnOfField("qtybeli")));
}

TEST_F(Purchasing, PrintedListAndReprint) {
  SavePurchase({{"A", 2}, {"B", 1}});
  TfrmDataBeli f;
  f._FilterExecute();
  f._CetakExecute();
  ASSERT_TRUE(f.ListReport()->IsShowing());
  QStringList texts;
  // The texts of every rendered page are joined so the invoice number and item name can be
  // searched for.
  for (const TRenderedPage &p : f.ListReport()->Render().pages)
    for (const TRenderedItem &i : p.items) texts << i.text;
  const QString all = texts.join('|');
  EXPECT_TRUE(all.contains("BL0000001")) << all.toStdString();
  EXPECT_TRUE(all.contains("Kopi")) << all.toStdString();
  QString shown;
  // Closes whatever modal window the reprint opens and records its class name, so the test does
  // not block.
  WhenModal([&](QWidget *w) { shown = w->metaObject()->className(); w->close(); });
  Child<QAction>(&f, "_Reprint")->trigger();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(messages->last().startsWith("Tidak bisa mencetak nota")) << messages->last().toStdString();
}

TEST_F(Purchasing, ScreensForTheEye) {
  SavePurchase({{"A", 24}, {"B", 10}});
  SavePurchase({{"B", 6}});
  // The second invoice is unposted so that the list shows both states.
  UnpostDocument(DocBeli, "BL0000002");
  TfrmDataBeli list;
  list.resize(1200, 650);
  list.show();
  list._FilterExecute();
  SaveScreenshot(&list, "purchase-list");

  auto *f = newInvoice();
  Child<QLineEdit>(&*f, "edtNoNota")->setText("SJ-2026-114");
  f->SetLineValue(blankRow(*f), "kodebarang", "A");
  // The unit is set through the document with the line's nourut as its key.
  f->Document().SetLineUnit(Lines(*f)->Value(rowOf(*f, "A"), "nourut"), 2, "Box");
  f->SetLineValue(rowOf(*f, "A"), "qty", "2");
  f->SetLineValue(rowOf(*f, "A"), "hargabeli", "60000");
  f->SetLineValue(blankRow(*f), "kodebarang", "B");
  f->SetLineValue(rowOf(*f, "B"), "pajakpersen", "11");
  Child<QPlainTextEdit>(&*f, "Memo")->setPlainText("dikirim sopir Pak Budi");
  f->show();
  SaveScreenshot(f, "purchase-invoice");
  // Two boxes of A at 60,000 make 120,000; one B at 2,000 plus 11% tax makes 2,220.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtSubTotal")->Value(), 120000 + 2220);
  delete f;

  TfrmReturBeli r;
  r.ResetTransaksi();
  r.SetParent("BL0000001");
  r.SetKaryawan(1, "Sari");
  r.SetLineValue(blankRow(r), "kodebarang", "A");
  r.SetLineValue(rowOf(r, "A"), "qty", "3");
  Child<QPlainTextEdit>(&r, "edtMemo")->setPlainText("kemasan penyok");
  r.show();
  SaveScreenshot(&r, "purchase-return");
  // The first invoice bought 24 of A, which the return line shows as its bought quantity.
  EXPECT_EQ(Lines(r)->Value(rowOf(r, "A"), "qtybeli").toDouble(), 24);
}
