/*
 * Drives the sales windows against a test database: the invoice entry form, the sales list, the
 * return form, the return list and the invoice picker, checking what each stores, books on the
 * stock card and shows. The Sales fixture seeds master rows once per suite, then before each test
 * empties the document tables, books opening stock and gives the current user rights on every
 * menu. TPresenterScope captures each message shown and supplies queued answers to questions.
 * storeSale writes sales straight into the tables and posts them, blankRow and rowOf find grid
 * rows by item code, and WhenModal registers what to do with the next modal window; SalesReturn
 * adds one posted sale to return against.
 */
#include "access/Menus.h"
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/BaseForm.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"
#include "framework/NumberEdit.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "reportengine/ReportRenderer.h"
#include "documents/PosSale.h"
#include "sales/DataJualUnit.h"
#include "sales/JualBarangUnit.h"
#include "sales/ReturJualUnit.h"
#include "tests/support/EntryWindowParts.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The single value a query returns, as integer or float, for direct comparison with numbers.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

const QDate Today = QDate::currentDate();

// A stored sale written straight into the tables, posted with its stock card booked.
void storeSale(const QString &nonota, const QDate &tanggal, double diskpersen, double disknilai,
               const QStringList &lines) {
  // The header goes in with posting 0; it is posted below only when it has lines.
  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idgudang, diskpersen, disknilai, iduser, posting) values (" +
          QuoteText(nonota) + ", " + QuotedDate("yyyy-mm-dd", tanggal) + ", 2, 1, " + FloatToText(diskpersen) + ", " +
          FloatToText(disknilai) + ", 1, 0)");
  int nourut = 0;
  // Each string is split on spaces into code, quantity, price, line discount percent and line
  // discount amount, and lines are numbered from 1 in the order given.
  for (const QString &l : lines)  // "kode qty harga diskpersen disknilai"
    ExecSQL(QString("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual, "
                    "diskpersen, disknilai) values (%1, %2, '%3', 'x', %4, 1, %5, %6, %7)")
                .arg(QuoteText(nonota)).arg(++nourut).arg(l.section(' ', 0, 0), l.section(' ', 1, 1),
                                                         l.section(' ', 2, 2), l.section(' ', 3, 3), l.section(' ', 4, 4)));
  // A sale without lines stays unposted and books no stock rows.
  if (!lines.isEmpty()) PostDocument(DocJual, nonota);
}

// The row of the grid holding the blank line (the next item goes there).
int blankRow(TfrmEntry &f) {
  // The first row with an empty item code, or −1 when every row has one.
  for (int r = 0; r < Lines(f)->RecordCount(); ++r)
    if (Lines(f)->Value(r, "kodebarang").toString().isEmpty()) return r;
  return -1;
}

// The first row holding the code, or −1 when none does.
int rowOf(TfrmEntry &f, const QString &kode) {
  for (int r = 0; r < Lines(f)->RecordCount(); ++r)
    if (Lines(f)->Value(r, "kodebarang").toString() == kode) return r;
  return -1;
}

}  // namespace

// Unlike the document tests, the number counters are not reset here, so saved numbers are checked
// by prefix only.
class Sales : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang Belakang')");
    ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1, 'K001', 'Sari')");
    ExecSQL("insert into pelanggan (idpelanggan, noktp, nama, alamat, idharga) values (2, 'K1', 'Toko Maju', "
            "'Jl. Mawar 1', 2)");
    ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('A', '8990001', 'Kopi', 1), "
            "('B', '8990002', 'Teh', 1)");
    ExecSQL("insert into barang_stok values ('A', 1), ('B', 1)");
    // Prices per level: A costs 11000 at level 1 and 10000 at level 2, B 5000 at level 2; the
    // customer's level 2 is what the forms use.
    ExecSQL("insert into barang_harga values ('A', 1, 11000, 1), ('A', 2, 10000, 1), ('B', 2, 5000, 1)");
  }
  void SetUp() override {
    for (const char *t : {"kartu_stok", "returjual_detail", "returjual", "jualdetail", "jual"})
      ExecSQL(QString("delete from ") + t);
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('A', 1, 1, 'BL0000001', now(), 5, 2), ('B', 1, 1, 'BL0000001', now(), 50, 2)");
    // A fresh user with id, level and employee 1, holding the same rights set on every menu; the
    // rights test narrows it.
    CurrentUser = TUser();
    CurrentUser.iduser = 1;
    CurrentUser.idlevel = 1;
    CurrentUser.idkaryawan = 1;
    for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = THakSet(0x1f);
  }
  void TearDown() override {
    // The user is reset and deferred deletions are delivered, so objects queued for deletion
    // during a test are gone before the next one.
    CurrentUser = TUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Collects each message a test causes, as kind and text, and hands out the queued answers to
  // questions asked.
  TPresenterScope messages;
};

TEST_F(Sales, InvoiceAtPriceLevelWithDiscountsIsSavedAndBooked) {
  auto *f = new TfrmJualBarang;
  f->ResetTransaksi();
  f->SetKaryawan(1, "Sari");
  f->SetGudang(1, "Toko");
  f->SetPihak({2, "Toko Maju", "Jl. Mawar 1", {}, 2});
  // 20 December 2026 with a 14-day term gives a due date of 3 January 2027.
  Child<QDateEdit>(&*f, "dtpTglJual")->setDate({2026, 12, 20});
  f->SetTermin({4, 14, 0, 0, "Kredit 14 Hari"});
  EXPECT_EQ(Child<QDateEdit>(&*f, "dtpTglJatuhTempo")->date(), QDate(2027, 1, 3));

  f->SetLineValue(blankRow(*f), "kodebarang", "A");
  int a = rowOf(*f, "A");
  ASSERT_GE(a, 0);
  EXPECT_EQ(Lines(*f)->Value(a, "hargajual").toDouble(), 10000);  // the customer's level, not level 1
  EXPECT_EQ(Lines(*f)->Value(a, "qty").toDouble(), 1);
  // qtyada is the stock of A in the chosen warehouse, the 5 booked in SetUp.
  EXPECT_EQ(Lines(*f)->Value(a, "qtyada").toDouble(), 5);
  EXPECT_EQ(Lines(*f)->Value(a, "subtotal").toDouble(), 10000);

  f->SetLineValue(a, "qty", "7");  // more than the warehouse holds
  EXPECT_EQ(messages->last(), "Qty melebihi stok persediaan");
  EXPECT_EQ(messages->messages.back().first, NMessageKind::mkWarning);  // a refusal, not news
  // Rows are found again by code after each edit rather than reusing the old index.
  a = rowOf(*f, "A");
  EXPECT_EQ(Lines(*f)->Value(a, "qty").toDouble(), 5);
  f->SetLineValue(a, "qty", "3");
  f->SetLineValue(rowOf(*f, "A"), "diskpersen", "10");
  a = rowOf(*f, "A");
  // disktotal is the discount per piece: 10% of 10000 = 1000, so the subtotal is 3 × (10000 −
  // 1000) = 27000.
  EXPECT_EQ(Lines(*f)->Value(a, "disktotal").toDouble(), 1000);
  EXPECT_EQ(Lines(*f)->Value(a, "subtotal").toDouble(), 27000);

  Child<TNumberEdit>(&*f, "edtDiskPersen")->SetValue(10);
  // A 10% header discount on 27000 shows as 2700.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtDiskNominal")->Value(), 2700);
  Child<TNumberEdit>(&*f, "edtDiskPersen")->SetValue(0);
  Child<TNumberEdit>(&*f, "edtDiskNilai")->SetValue(300);
  // With the percent back at 0, only the 300 is taken off: 27000 − 300 = 26700.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtTotal")->Value(), 26700);
  Child<QPlainTextEdit>(&*f, "Memo")->setPlainText("kirim sore");

  bool saved = false;
  f->OnSaved = [&] { saved = true; };
  // Saving from the form also posts: the stored sale has posting 1, its due date and one stock row
  // of 3 pieces out.
  f->btnSimpanClick();
  EXPECT_TRUE(saved);
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  auto j = OpenQuery("select * from jual");
  ASSERT_EQ(j->RecordCount(), 1);
  const QString nonota = j->AsString("nonota");
  EXPECT_TRUE(nonota.startsWith("JL")) << nonota.toStdString();
  EXPECT_EQ(j->AsInteger("posting"), 1);
  EXPECT_EQ(j->Value("jatuhtempo").toDate(), QDate(2027, 1, 3));
  EXPECT_EQ(j->AsFloat("subtotal"), 27000);
  EXPECT_EQ(j->AsFloat("disknilai"), 300);
  EXPECT_EQ(j->AsString("memo"), "kirim sore");
  EXPECT_EQ(count("select count(*) from jualdetail"), 1);  // the blank line is not stored
  EXPECT_EQ(value("select stok_out from kartu_stok where jenistransaksi=1 and kodetransaksi=" + QuoteText(nonota)), 3);
}

TEST_F(Sales, InvoiceRefusesMissingHeaderInScreenOrder) {
  TfrmJualBarang f;
  f.ResetTransaksi();
  Child<QLineEdit>(&f, "edtKaryawan")->clear();
  // RunGuarded turns the refusal into a shown message, so each save reports only the first missing
  // field in screen order: customer, then employee, then payment term.
  const auto save = [&] { RunGuarded([&] { f.btnSimpanClick(); }); };
  save();
  EXPECT_EQ(messages->last(), "Pelanggan harus diisi");
  f.SetPihak({2, "Toko Maju", "", {}, 2});
  save();
  EXPECT_EQ(messages->last(), "Karyawan harus diisi");
  f.SetKaryawan(1, "Sari");
  save();
  EXPECT_EQ(messages->last(), "Termin Pembayaran harus diisi");
  // None of the refused saves stored a sale.
  EXPECT_EQ(count("select count(*) from jual"), 0);
}

TEST_F(Sales, EditingASaleKeepsItsStoredFieldsAndReplacesOnlyItsOwnStockRows) {
  storeSale("JL0000100", Today, 5, 1000, {"A 2 10000 10 0"});
  // Un-posted so the form may load it for editing and save it again.
  UnpostDocument(DocJual, "JL0000100");
  // A row of another kind carrying the same number must survive the re-save.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('B', 1, 9, 'JL0000100', now(), 1, 4)");
  // Header fields the form must carry through unchanged: memo, term and employee.
  ExecSQL("update jual set memo='antar', idtermin=4, idkaryawan=1 where nonota='JL0000100'");
  TfrmJualBarang f;
  f.LoadInvoice("JL0000100");
  EXPECT_EQ(Child<TNumberEdit>(&f, "edtDiskPersen")->Value(), 5);
  EXPECT_EQ(Child<TNumberEdit>(&f, "edtDiskNilai")->Value(), 1000);
  EXPECT_EQ(Child<QPlainTextEdit>(&f, "Memo")->toPlainText(), "antar");
  // The price level comes from the customer's idharga, 2.
  EXPECT_EQ(f.PriceLevel.toInt(), 2);
  const int a = rowOf(f, "A");
  EXPECT_EQ(Lines(f)->Value(a, "subtotal").toDouble(), 18000);  // with its line discount
  EXPECT_EQ(Lines(f)->Value(a, "qtyada").toDouble(), 5);
  // The re-save keeps the header discounts and memo, books exactly one kind 1 row again and leaves
  // the kind 4 row alone.
  f.btnSimpanClick();
  auto j = OpenQuery("select * from jual where nonota='JL0000100'");
  EXPECT_EQ(j->AsFloat("diskpersen"), 5);
  EXPECT_EQ(j->AsFloat("disknilai"), 1000);
  EXPECT_EQ(j->AsString("memo"), "antar");
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000100' and jenistransaksi=1"), 1);
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000100' and jenistransaksi=4"), 1);
}

TEST_F(Sales, ListFiguresComeFromTheLinesAndTheHeader) {
  // A 2 × 10000 less 10% gives 18000, B 5000 less 500 gives 4500; subtotal1 is 22500, 5% of it
  // 1125, plus 1000 makes disktotal 2125, and 22500 − 2125 = 20375.
  storeSale("JL0000001", Today, 5, 1000, {"A 2 10000 10 0", "B 1 5000 0 500"});
  // Without lines this sale is never posted, and the list shows it with a total of 0.
  storeSale("JL0000002", Today, 0, 0, {});
  TfrmDataJual f;
  f._FilterExecute();
  ASSERT_EQ(f.qryDaftar->RecordCount(), 2);
  ASSERT_TRUE(f.qryDaftar->Locate("nonota", "JL0000001"));
  EXPECT_EQ(f.qryDaftar->AsFloat("subtotal1"), 22500);
  EXPECT_EQ(f.qryDaftar->AsFloat("disknominal"), 1125);
  EXPECT_EQ(f.qryDaftar->AsFloat("disktotal"), 2125);
  EXPECT_EQ(f.qryDaftar->AsFloat("total"), 20375);
  auto *lines = Child<TOvDataSet>(&f, "qryDtl");
  auto *footer = Child<TGridFooter>(&f, "ftrDaftar");
  auto *grid = Child<TDBGrid>(&f, "dbgDaftar");
  // qryDtl follows the current sale; row 1 is the B line at 4500.
  EXPECT_EQ(lines->RecordCount(), 2);  // the lines of the current sale only
  EXPECT_EQ(lines->Value(1, "subtotal").toDouble(), 4500);
  EXPECT_EQ(footer->PanelText(grid->ColumnOfField("disktotal")), "TOTAL");
  // The footer shows the sum of the totals with dots between thousands; the empty sale adds 0.
  EXPECT_EQ(footer->PanelText(grid->ColumnOfField("total")), "20.375");
  ASSERT_TRUE(f.qryDaftar->Locate("nonota", "JL0000002"));
  EXPECT_EQ(f.qryDaftar->AsFloat("total"), 0);
  EXPECT_EQ(lines->RecordCount(), 0);
}

// A till sale's payment methods, in the order they were paid; none for a sale without payments. A
// sale deleted takes its payments along.
TEST_F(Sales, TheListShowsHowEachSaleWasPaid) {
  storeSale("JP0000001", Today, 0, 0, {"B 1 5000 0 0"});
  storeSale("JL0000002", Today, 0, 0, {"B 1 5000 0 0"});
  ExecSQL("insert into jual_bayar (nonota, nourut, metode, jumlah, referensi) values "
          "('JP0000001', 1, 'Tunai', 2000, ''), ('JP0000001', 2, 'QRIS', 3000, 'Q-1')");
  TfrmDataJual f;
  f._FilterExecute();
  EXPECT_GE(Child<TDBGrid>(&f, "dbgDaftar")->ColumnOfField("pembayaran"), 0);
  ASSERT_TRUE(f.qryDaftar->Locate("nonota", "JP0000001"));
  // The methods are joined in nourut order.
  EXPECT_EQ(f.qryDaftar->AsString("pembayaran"), "Tunai, QRIS");
  ASSERT_TRUE(f.qryDaftar->Locate("nonota", "JL0000002"));
  EXPECT_EQ(f.qryDaftar->AsString("pembayaran"), "");
  // A plain SQL delete of the sale also removes its payments, so the database itself keeps that
  // link.
  ExecSQL("delete from jual where nonota='JP0000001'");
  EXPECT_EQ(count("select count(*) from jual_bayar"), 0);
}

TEST_F(Sales, PeriodButtonsMoveByMonthAndDay) {
  TfrmDataJual f;
  f.dtp1->setDate({2026, 1, 31});
  // From 31 January, the previous month is the whole of December 2025.
  Child<QAction>(&f, "_PrevMonth")->trigger();
  EXPECT_EQ(f.dtp1->date(), QDate(2025, 12, 1));
  EXPECT_EQ(f.dtp2->date(), QDate(2025, 12, 31));
  f.dtp1->setDate({2026, 5, 1});
  // From 1 May, the previous day is 30 April for both ends.
  Child<QAction>(&f, "_PrevDay")->trigger();
  EXPECT_EQ(f.dtp1->date(), QDate(2026, 4, 30));
  EXPECT_EQ(f.dtp2->date(), QDate(2026, 4, 30));
  storeSale("JL0000003", Today.addDays(-1), 0, 0, {"B 1 5000 0 0"});
  storeSale("JL0000004", Today, 0, 0, {"B 1 5000 0 0"});
  // Today's filter lists only today's sale, not yesterday's.
  Child<QAction>(&f, "_Today")->trigger();
  ASSERT_EQ(f.qryDaftar->RecordCount(), 1);
  EXPECT_EQ(f.qryDaftar->AsString("nonota"), "JL0000004");
}

TEST_F(Sales, UnpostOpensTheSaleAndPostBooksItAgain) {
  storeSale("JL0000005", Today, 0, 0, {"A 2 10000 0 0", "B 1 5000 0 0"});
  TfrmDataJual f;
  f._FilterExecute();
  ASSERT_TRUE(f.CurrentPosted());
  // A posted sale cannot be edited or deleted, and its posting action offers un-posting.
  EXPECT_FALSE(Child<QAction>(&f, "_Ubah")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&f, "_Hapus")->isEnabled());
  EXPECT_EQ(Child<QAction>(&f, "_Posting")->text(), "&Unposting");
  // Un-posting asks first, No being the answer Enter gives; No leaves the sale booked.
  messages->answers = {false};
  // The No answer aborts with EAbort after asking with No as the default; the two stock rows stay.
  EXPECT_THROW(f._PostingExecute(), EAbort);
  ASSERT_EQ(messages->defaultNo.size(), 1u);
  EXPECT_EQ(messages->defaultNo[0], "Batalkan posting JL0000005?\r\nBaris kartu stok dokumen ini akan dihapus.");
  EXPECT_TRUE(f.CurrentPosted());
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000005'"), 2);
  // The second call un-posts the sale, removes its stock rows and re-enables edit and delete.
  f._PostingExecute();
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000005'"), 0);
  EXPECT_FALSE(f.CurrentPosted());
  EXPECT_TRUE(Child<QAction>(&f, "_Ubah")->isEnabled());
  EXPECT_TRUE(Child<QAction>(&f, "_Hapus")->isEnabled());
  EXPECT_EQ(Child<QAction>(&f, "_Posting")->text(), "&Posting");
  f._PostingExecute();
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000005' and jenistransaksi=1"), 2);
  // Posting again books each line once more; A's row takes nourut 2, the next after the opening
  // row 1, since the earlier booking's row was removed.
  EXPECT_EQ(count("select max(nourut) from kartu_stok where kodebarang='A' and idgudang=1"), 2);
  // Un-posted once more so the confirmed delete may remove the sale and its lines.
  f._PostingExecute();
  messages->answers = {true};
  f._HapusExecute();
  EXPECT_EQ(messages->last(), "Yakin ingin menghapus data \"JL0000005\"?");
  EXPECT_EQ(count("select count(*) from jual"), 0);
  EXPECT_EQ(count("select count(*) from jualdetail"), 0);
}

TEST_F(Sales, TillSaleIsListedAndReprints) {
  TPosSale sale;
  // The till sale keeps its lines in a temporary table, created before any line is added.
  sale.CreateTempTable();
  // Two of B at 5000 make the 10000 the list shows.
  sale.AddLine({"B", "Teh", 2, 1, "Pcs", 5000, 0});
  TPosHeader h;
  h.idkaryawan = 1;
  h.idpelanggan = 2;
  h.iduser = 1;
  h.tanggal = Today;
  const QString nonota = sale.Save(h);
  TfrmDataJual f;
  f._FilterExecute();
  ASSERT_TRUE(f.qryDaftar->Locate("nonota", nonota));
  EXPECT_EQ(f.qryDaftar->AsFloat("total"), 10000);
  EXPECT_TRUE(Child<QAction>(&f, "_Reprint")->isEnabled());
  QString shown;
  // The handler records which window the reprint opened and closes it, so the test does not block.
  WhenModal([&](QWidget *w) { shown = w->metaObject()->className(); w->close(); });
  f._ReprintExecute();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(messages->last().startsWith("Tidak bisa mencetak nota")) << messages->last().toStdString();
}

TEST_F(Sales, PickerOffersChoosingAndReprintOnly) {
  storeSale("JL0000006", Today.addYears(-1), 0, 0, {"B 1 5000 0 0"});
  TDataJual picked;
  QStringList visible;
  WhenModal([&](QWidget *w) {
    auto *f = static_cast<TfrmInvoiceList *>(w);
    // Records which of the list's actions are visible in picker mode before choosing the current
    // row.
    for (const char *name : {"_Posting", "_Ubah", "_Hapus", "_Jual", "_Retur", "_Reprint", "_Pilih"})
      if (Child<QAction>(f, name)->isVisible()) visible << name;
    Child<QAction>(&*f, "_Pilih")->trigger();
  });
  // CariJual shows the list modally and returns the chosen sale's number, customer and total.
  picked = CariJual("");
  EXPECT_EQ(visible, QStringList({"_Reprint", "_Pilih"}));
  EXPECT_EQ(picked.nonota, "JL0000006");  // a sale of any date
  EXPECT_EQ(picked.namapelanggan, "Toko Maju");
  EXPECT_EQ(picked.total, 5000);
}

class SalesReturn : public Sales {
protected:
  void SetUp() override {
    Sales::SetUp();
    // The sale every return test works against: 5 of A at 10000 with a 10% line discount and 10 of
    // B at 5000, posted.
    storeSale("JL0000010", Today, 0, 0, {"A 5 10000 10 0", "B 10 5000 0 0"});
  }
  // A return form with its header filled and the sale chosen.
  TfrmReturJual *newReturn() {
    // The sale is chosen first; the employee and warehouse 2 are set after it.
    auto *f = new TfrmReturJual;
    f->ResetTransaksi();
    f->SetParent("JL0000010");
    f->SetKaryawan(1, "Sari");
    f->SetGudang(2, "Gudang Belakang");
    return f;
  }
  void addLine(TfrmReturJual &f, const QString &kode, const QString &qty) {
    // The code goes into the blank row first; the row is then found by code for the quantity.
    f.SetLineValue(blankRow(f), "kodebarang", kode);
    f.SetLineValue(rowOf(f, kode), "qty", qty);
  }
};

TEST_F(SalesReturn, BooksKindSixAtTheSalePriceAndMarksTheSale) {
  auto *f = newReturn();
  // 7 of the 5 sold is cut back to 5 with a warning.
  addLine(*f, "A", "7");
  EXPECT_EQ(messages->last(), "Qty melebihi stok penjualan");
  EXPECT_EQ(messages->messages.back().first, NMessageKind::mkWarning);
  EXPECT_EQ(Lines(*f)->Value(rowOf(*f, "A"), "qty").toDouble(), 5);
  f->SetLineValue(rowOf(*f, "A"), "qty", "3");
  f->btnSimpanClick();
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  const QString no = GetSQLValue("select noreturjual from returjual").toString();
  EXPECT_TRUE(no.startsWith("RJ")) << no.toStdString();
  // One kind 6 row: 3 in, valued at the sale's 10000 price before the line discount, into the
  // return's warehouse 2.
  auto ks = OpenQuery("select * from kartu_stok where jenistransaksi=6");
  ASSERT_EQ(ks->RecordCount(), 1);
  EXPECT_EQ(ks->AsFloat("stok_in"), 3);
  EXPECT_EQ(ks->AsFloat("harga_in"), 10000);
  EXPECT_EQ(ks->AsInteger("idgudang"), 2);
  EXPECT_EQ(count("select retur from jual where nonota='JL0000010'"), 1);

  TfrmDataJual list;
  list._FilterExecute();
  ASSERT_TRUE(list.qryDaftar->Locate("nonota", "JL0000010"));
  EXPECT_FALSE(Child<QAction>(&list, "_Posting")->isEnabled());  // a returned sale cannot be un-posted
  // Once returned, the sale's un-post and return actions are disabled in the list.
  EXPECT_FALSE(Child<QAction>(&list, "_Retur")->isEnabled());
}

TEST_F(SalesReturn, LimitsCountEarlierReturnsAndRefuseNegativeOrEmpty) {
  auto *first = newReturn();
  addLine(*first, "B", "6");
  first->btnSimpanClick();
  ASSERT_EQ(count("select count(*) from returjual"), 1);

  auto *second = newReturn();
  addLine(*second, "B", "6");  // 10 sold, 6 already back
  EXPECT_EQ(messages->last(), "Qty melebihi stok penjualan");
  // 10 sold and 6 already returned leave 4, so the 6 asked is cut to 4.
  EXPECT_EQ(Lines(*second)->Value(rowOf(*second, "B"), "qty").toDouble(), 4);
  second->SetLineValue(rowOf(*second, "B"), "qty", "-2");
  // A negative quantity becomes 0, and a return with nothing to return is refused at save.
  EXPECT_EQ(Lines(*second)->Value(rowOf(*second, "B"), "qty").toDouble(), 0);
  RunGuarded([&] { second->btnSimpanClick(); });
  EXPECT_EQ(messages->last(), "Detail barang yang diretur harus diisi");
  EXPECT_EQ(count("select count(*) from returjual"), 1);
  second->SetLineValue(rowOf(*second, "B"), "qty", "4");
  second->btnSimpanClick();
  EXPECT_EQ(count("select count(*) from returjual"), 2);
  // The two returns together bring back all 10 sold.
  EXPECT_EQ(value("select sum(qty) from returjual_detail"), 10);

  // Deleting one of the two returns keeps the sale marked.
  TfrmDocumentList list(ReturJualListDef());
  list._FilterExecute();
  // The current return must be un-posted before it can be deleted; each delete is confirmed by the
  // queued Yes.
  list._PostingExecute();  // un-post the current one
  messages->answers = {true};
  list._HapusExecute();
  EXPECT_EQ(count("select count(*) from returjual"), 1);
  EXPECT_EQ(count("select retur from jual where nonota='JL0000010'"), 1);
  list._PostingExecute();
  messages->answers = {true};
  list._HapusExecute();
  // The sale's retur mark stays while any return remains and clears with the last.
  EXPECT_EQ(count("select retur from jual where nonota='JL0000010'"), 0);
}

TEST_F(SalesReturn, OnlyItemsOfTheSaleCanBeChosen) {
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('C', 'Gula', 1)");
  auto *f = newReturn();
  // C exists as an item but is not on the sale, so choosing it is refused and no row is added.
  RunGuarded([&] { f->SetLineValue(blankRow(*f), "kodebarang", "C"); });
  EXPECT_EQ(messages->last(), "Data tidak ditemukan");
  EXPECT_EQ(rowOf(*f, "C"), -1);
  delete f;
}

TEST_F(Sales, EveryDocumentCommandChecksTheUsersRightsBeforeItActs) {
  storeSale("JL0000020", Today, 0, 0, {"A 1 10000 0 0"});
  storeSale("JL0000021", Today, 0, 0, {"B 1 5000 0 0"});
  UnpostDocument(DocJual, "JL0000021");
  const qlonglong card = count("select count(*) from kartu_stok");
  // A user who may only look at the lists.
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = Hak(NHakAction::haStatus);
  TfrmDataJual f;
  f._FilterExecute();
  // Un-post, return and new on the posted sale; edit, delete and post on the other.
  const QList<QAction *> refused = {Child<QAction>(&f, "_Posting"), Child<QAction>(&f, "_Retur"),
                                    Child<QAction>(&f, "_Jual"),    Child<QAction>(&f, "_Ubah"),
                                    Child<QAction>(&f, "_Hapus"),   Child<QAction>(&f, "_Posting")};
  // The first three actions are tried on the posted sale, the rest on the unposted one; each must
  // be enabled, so the refusal comes from the rights check, and must show exactly one error, the
  // no-access message.
  for (int i = 0; i < refused.size(); ++i) {
    ASSERT_TRUE(f.qryDaftar->Locate("nonota", i < 3 ? "JL0000020" : "JL0000021"));
    ASSERT_TRUE(refused[i]->isEnabled()) << refused[i]->objectName().toStdString();
    messages->clear();
    refused[i]->trigger();
    EXPECT_EQ(messages->messages, decltype(messages->messages)({{NMessageKind::mkError, MsgNoAccess}}))
        << refused[i]->objectName().toStdString();
  }
  messages->clear();
  RunGuarded([&] { f._ReprintExecute(); });
  EXPECT_EQ(messages->last(), MsgNoAccess);
  // Nothing changed: both sales remain with their posting flags, and the stock card has as many
  // rows as before.
  EXPECT_EQ(count("select count(*) from jual"), 2);
  EXPECT_EQ(count("select posting from jual where nonota='JL0000020'"), 1);
  EXPECT_EQ(count("select posting from jual where nonota='JL0000021'"), 0);
  EXPECT_EQ(count("select count(*) from kartu_stok"), card);

  // The return list's own add command is refused to the same user.
  TfrmDocumentList r(ReturJualListDef());
  r._FilterExecute();
  messages->clear();
  Child<QAction>(&r, "_Retur")->trigger();
  EXPECT_EQ(messages->last(), MsgNoAccess);

  // Every right on the sales but none to add returns: a return from the sales list is refused too,
  // while un-posting goes through.
  CurrentUser.Hak[mnPenjualanBarang] = THakSet(0x1f);
  ASSERT_TRUE(f.qryDaftar->Locate("nonota", "JL0000020"));
  messages->clear();
  Child<QAction>(&f, "_Retur")->trigger();
  EXPECT_EQ(messages->last(), MsgNoAccess);
  // Un-posting needs only the sales rights, so the posted sale is now un-posted.
  Child<QAction>(&f, "_Posting")->trigger();
  EXPECT_EQ(count("select posting from jual where nonota='JL0000020'"), 0);
}

TEST_F(Sales, ScreensForTheEye) {
  storeSale("JL0000001", Today, 5, 1000, {"A 2 10000 10 0", "B 1 5000 0 500"});
  storeSale("JL0000002", Today, 0, 0, {"B 3 5000 0 0"});
  TfrmDataJual list;
  list.resize(1200, 650);
  list.show();
  list._FilterExecute();
  SaveScreenshot(&list, "sales-list");

  TfrmJualBarang f;
  f.ResetTransaksi();
  f.SetKaryawan(1, "Sari");
  f.SetGudang(1, "Toko");
  f.SetPihak({2, "Toko Maju", "Jl. Mawar 1", {}, 2});
  f.SetTermin({4, 14, 0, 0, "Kredit 14 Hari"});
  f.SetLineValue(blankRow(f), "kodebarang", "A");
  f.SetLineValue(blankRow(f), "kodebarang", "B");
  f.show();
  SaveScreenshot(&f, "sales-invoice");
  // A and B at the customer's level 2, one of each: 10000 + 5000.
  EXPECT_EQ(Child<TNumberEdit>(&f, "edtTotal")->Value(), 15000);
}

TEST_F(Sales, EnterOnABlankCodeSearchesTheWarehouseAtTheCustomersLevel) {
  TfrmJualBarang f;
  f.ResetTransaksi();
  f.SetGudang(1, "Toko");
  f.SetPihak({2, "Toko Maju", "", {}, 2});
  f.show();
  // The cursor is placed on the blank row's code cell, where Enter opens the item search.
  LinesGrid(f)->setFocus();
  LinesGrid(f)->setCurrentIndex(LinesGrid(f)->model()->index(blankRow(f), 0));
  QStringList offered;
  WhenModal([&](QWidget *w) {
    auto *search = static_cast<TfrmData *>(w);
    for (int r = 0; r < search->qryDaftar->RecordCount(); ++r)
      offered << search->qryDaftar->Value(r, "kodebarang").toString() + "@" +
                     QString::number(search->qryDaftar->Value(r, "hargajual").toDouble());
    search->qryDaftar->Locate("kodebarang", "B");
    Child<QAction>(&*search, "_Pilih")->trigger();
  });
  QTest::keyClick(LinesGrid(f), Qt::Key_Return);
  // Sorted because the search's row order is not what is tested; A is offered at 10000, its level
  // 2 price, not 11000.
  offered.sort();
  EXPECT_EQ(offered, QStringList({"A@10000", "B@5000"}));
  const int b = rowOf(f, "B");
  ASSERT_GE(b, 0);
  EXPECT_EQ(Lines(f)->Value(b, "subtotal").toDouble(), 5000);
  // After the pick the cursor waits in the quantity column.
  EXPECT_EQ(LinesGrid(f)->currentIndex().column(), LinesGrid(f)->ColumnOfField("qty"));
}

TEST_F(Sales, PrintedListShowsThePeriodsSalesWithTheirLines) {
  storeSale("JL0000001", Today, 5, 1000, {"A 2 10000 10 0", "B 1 5000 0 500"});
  TfrmDataJual f;
  f.resize(1100, 700);
  f.show();
  f._FilterExecute();
  f._CetakExecute();
  ASSERT_TRUE(f.ListReport()->IsShowing());
  SaveScreenshot(&f, "sales-list-print-preview");
  QStringList texts;
  // Every text item of every rendered page is collected and joined with | so one string can be
  // searched.
  for (const TRenderedPage &p : f.ListReport()->Render().pages)
    for (const TRenderedItem &i : p.items) texts << i.text;
  const QString all = texts.join('|');
  EXPECT_TRUE(all.contains("JL0000001")) << all.toStdString();
  EXPECT_TRUE(all.contains("18.000")) << all.toStdString();  // a line's subtotal
  // No error message was shown while printing.
  EXPECT_FALSE(messages->last().startsWith("Terjadi")) << messages->last().toStdString();
}

TEST_F(Sales, HeaderSearchButtonsFillCustomerLevelAndDueDate) {
  TfrmJualBarang f;
  f.ResetTransaksi();
  Child<QDateEdit>(&f, "dtpTglJual")->setDate({2026, 11, 30});
  // Registers, for the next modal lookup, clearing its keyword, refreshing, moving to the row
  // whose field holds the key and choosing it.
  const auto pick = [](const QString &field, const QVariant &key) {
    WhenModal([field, key](QWidget *w) {
      auto *lookup = static_cast<TfrmData *>(w);
      Child<QLineEdit>(lookup, "edtKeyword")->clear();
      Child<QAction>(&*lookup, "_Refresh")->trigger();
      lookup->qryDaftar->Locate(field, key);
      Child<QAction>(&*lookup, "_Pilih")->trigger();
    });
  };
  pick("idpelanggan", 2);
  Child<QToolButton>(&f, "btnCariPelanggan")->click();
  EXPECT_EQ(Child<QLineEdit>(&f, "edtPelanggan")->text(), "Toko Maju");
  EXPECT_EQ(Child<QLineEdit>(&f, "edtAlamat")->text(), "Jl. Mawar 1");
  EXPECT_EQ(f.PriceLevel.toInt(), 2);
  pick("idtermin", 6);  // Kredit 3 Bulan
  Child<QToolButton>(&f, "btnCariTermin")->click();
  EXPECT_EQ(Child<QLineEdit>(&f, "edtTermin")->text(), "Kredit 3 Bulan");
  // The due date moves from 30 November 2026 to 28 February 2027, the last day of that month.
  EXPECT_EQ(Child<QDateEdit>(&f, "dtpTglJatuhTempo")->date(), QDate(2027, 2, 28));
  WhenModal([](QWidget *w) { static_cast<TfrmData *>(w)->btnCloseClick(); });  // cancelled: nothing changes
  Child<QToolButton>(&f, "btnCariPelanggan")->click();
  EXPECT_EQ(Child<QLineEdit>(&f, "edtPelanggan")->text(), "Toko Maju");
}

TEST_F(Sales, InvoiceGridEnterOrderAndReadOnlyStockAndSubtotal) {
  TfrmJualBarang f;
  f.ResetTransaksi();
  f.SetGudang(1, "Toko");
  f.SetPihak({2, "Toko Maju", "", {}, 2});
  f.SetLineValue(blankRow(f), "kodebarang", "A");
  f.SetLineValue(blankRow(f), "kodebarang", "B");
  f.show();
  auto *grid = LinesGrid(f);
  ASSERT_NE(grid, nullptr);
  // Stock and subtotal are shown but not editable.
  EXPECT_FALSE(grid->Model()->IsEditable(grid->ColumnOfField("qtyada")));
  EXPECT_FALSE(grid->Model()->IsEditable(grid->ColumnOfField("subtotal")));
  const int a = rowOf(f, "A");
  // Each move starts on a column of row a, presses Enter and names the column and row step
  // expected: from the discount percent or the subtotal the cursor goes to the next row's code,
  // from memo back to the same row's code.
  const struct {
    const char *from;
    const char *to;
    int rowStep;
  } moves[] = {{"kodebarang", "qtyada", 0}, {"qtyada", "qty", 0},           {"qty", "satuan", 0},
               {"satuan", "hargajual", 0},  {"hargajual", "diskpersen", 0}, {"diskpersen", "kodebarang", 1},
               {"subtotal", "kodebarang", 1}, {"memo", "kodebarang", 0}};
  for (const auto &m : moves) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(a, grid->ColumnOfField(m.from)));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), grid->ColumnOfField(m.to)) << m.from;
    EXPECT_EQ(grid->currentIndex().row(), a + m.rowStep) << m.from;
  }
}

// A sale typed with keys alone, each key going to the widget that holds the focus then: code, Enter
// (the stock), Enter, quantity, Enter on to the next line's code, for two lines; an unknown code is
// refused where it was typed; Ctrl+S stores the lines.
TEST_F(Sales, AnInvoiceIsTypedWithTheKeyboardAlone) {
  auto *f = new TfrmJualBarang;
  f->ResetTransaksi();
  f->SetKaryawan(1, "Sari");
  f->SetGudang(1, "Toko");
  f->SetPihak({2, "Toko Maju", "Jl. Mawar 1", {}, 2});
  f->SetTermin({4, 14, 0, 0, "Kredit 14 Hari"});
  f->show();
  QApplication::setActiveWindow(f);
  const auto at = [f] {
    const QModelIndex i = LinesGrid(*f)->currentIndex();
    return std::pair(i.row(), LinesGrid(*f)->ColumnFieldName(i.column()));
  };
  // A null widget makes QTest send each key to the application's focus widget, which is why the
  // window is made active above.
  QWidget *const focused = nullptr;
  const auto enter = [&](int row, const char *field) {
    QTest::keyClick(focused, Qt::Key_Return);
    QCoreApplication::processEvents();  // the window system's answers (the window active after a search)
    EXPECT_EQ(at(), std::pair(row, QString(field)));
    EXPECT_EQ(QApplication::focusWidget(), LinesGrid(*f));
  };
  // One line by keys: the code, then Enter through stock, quantity, unit, price and discount,
  // ending on the next row's code.
  const auto typeLine = [&](int row, const char *code, const char *qty) {
    QTest::keyClicks(focused, code);
    enter(row, "qtyada");
    enter(row, "qty");
    QTest::keyClicks(focused, qty);
    enter(row, "satuan");
    enter(row, "hargajual");
    enter(row, "diskpersen");
    enter(row + 1, "kodebarang");
  };
  LinesGrid(*f)->setFocus();  // the user clicks into the lines
  ASSERT_EQ(at(), std::pair(0, QString("kodebarang")));
  typeLine(0, "A", "2");
  // An unknown code is refused with the not-found message and the cursor stays on row 1's code.
  QTest::keyClicks(focused, "ZZ");
  enter(1, "kodebarang");
  EXPECT_EQ(messages->last(), "Data tidak ditemukan");
  typeLine(1, "B", "3");
  // 2 × 10000 for A plus 3 × 5000 for B.
  EXPECT_EQ(Child<TNumberEdit>(&*f, "edtTotal")->Value(), 35000);

  QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(messages->last(), "Data telah disimpan.");
  // The stored lines in nourut order, quantities and prices rounded.
  EXPECT_EQ(GetSQLValue("select group_concat(concat(kodebarang, ' ', round(qty), ' ', round(hargajual)) order by "
                        "nourut separator ', ') from jualdetail")
                .toString(),
            "A 2 10000, B 3 5000");
}

TEST_F(SalesReturn, TheReturnScreenListsTheSalesItems) {
  auto *f = newReturn();
  f->resize(900, 540);
  f->show();
  EXPECT_GE(rowOf(*f, "A"), 0);
  EXPECT_GE(rowOf(*f, "B"), 0);
  // qtyterjual shows the 10 sold.
  EXPECT_EQ(Lines(*f)->Value(rowOf(*f, "B"), "qtyterjual").toDouble(), 10);
  f->SetLineValue(rowOf(*f, "B"), "qty", "2");
  SaveScreenshot(f, "sales-return-lines");
  f->btnSimpanClick();
  EXPECT_EQ(value("select sum(qty) from returjual_detail"), 2);  // only the line with a quantity is stored
}
