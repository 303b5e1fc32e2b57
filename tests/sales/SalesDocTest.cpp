// The sales documents without any window: their rules, their saves, and a save that fails half way.
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/JualDoc.h"
#include "documents/ReturJualDoc.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Both helpers read the single value a query returns through GetSQLValue, typed as integer or
// float, so counts and amounts compare directly with plain numbers.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

// Taken once when the test binary loads; every document reset in these tests gets this date.
const QDate Today = QDate::currentDate();

}  // namespace

// The database and its master rows are built once for the whole suite, so rows a test adds to
// barang or barang_satuan stay for later tests unless that test removes them, as two tests below
// do.
class SalesDoc : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang Belakang')");
    ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1, 'K001', 'Sari')");
    ExecSQL("insert into pelanggan (idpelanggan, noktp, nama, alamat, idharga) values (2, 'K1', 'Toko Maju', "
            "'Jl. Mawar 1', 2)");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1), ('B', 'Teh', 1)");
    ExecSQL("insert into barang_stok values ('A', 1), ('B', 1)");
  }
  // Detail tables are emptied before their headers, and the number counters go back to zero, which
  // is why the first sale saved in a test here is JL0000001.
  void SetUp() override {
    for (const char *t : {"kartu_stok", "returjual_detail", "returjual", "jualdetail", "jual"})
      ExecSQL(QString("delete from ") + t);
    ExecSQL("update tempnomor set noakhir=0");
    // Opening stock in warehouse 1: 5 of A and 50 of B, booked as kind 2 under one number; these
    // are the limits the quantity rules cut back to.
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('A', 1, 1, 'BL0000001', now(), 5, 2), ('B', 1, 1, 'BL0000001', now(), 50, 2)");
  }
  // A sale to Toko Maju out of the shop, with lines "kode qty" at the given prices.
  void fill(TJualDoc &doc, const QList<std::tuple<QString, double, double>> &lines) {
    doc.Reset(Today);
    // The employee, customer and warehouse ids match rows seeded for the suite.
    doc.Header.idkaryawan = 1;
    doc.Header.idpihak = 2;
    doc.Header.idtermin = 1;
    doc.Header.idgudang = 1;
    doc.Header.iduser = 1;
    for (const auto &[kode, qty, harga] : lines) {
      const QVariant key = NewLine(doc.Lines());
      // The last value given is the stock on hand, 5 for A and 50 for B, the same as SetUp books.
      doc.SetItem(key, {kode, "x", 1, "Pcs", harga, kode == "A" ? 5.0 : 50.0});
      doc.Lines().Update(key, {"qty"}, {qty});
      // Update only writes the cell; LineChanged runs the line's rules and recalculation, so the
      // tests call it after every edit they want checked.
      doc.LineChanged(key, "qty");
    }
  }
};

TEST_F(SalesDoc, InvoiceRulesTotalsAndARoundTrip) {
  TJualDoc doc;
  fill(doc, {{"A", 2, 10000}, {"B", 3, 5000}});
  // The first line's key, the A line, is read from its nourut column and used for every later
  // change to it.
  const QVariant a = doc.Lines().Value(1, "nourut");
  // More than the warehouse holds is cut back to the stock.
  doc.Lines().Update(a, {"qty"}, {7});
  // 7 asked against 5 in stock: the rule returns its warning and leaves the quantity at 5.
  EXPECT_EQ(doc.LineChanged(a, "qty"), "Qty melebihi stok persediaan");
  EXPECT_EQ(doc.Lines().Value(a, "qty").toDouble(), 5);
  doc.Lines().Update(a, {"qty", "diskpersen"}, {2, 10});
  EXPECT_EQ(doc.LineChanged(a, "diskpersen"), "");
  // 2 × 10000 = 20000, less 10% = 18000.
  EXPECT_EQ(doc.Lines().Value(a, "subtotal").toDouble(), 18000);
  // A unit change keeps quantity and price as typed.
  doc.SetLineUnit(a, 2, "Box");
  EXPECT_EQ(doc.Lines().Value(a, "satuan").toString(), "Box");
  EXPECT_EQ(doc.Lines().Value(a, "qty").toDouble(), 2);
  doc.Header.diskpersen = 10;
  doc.Header.disknilai = 300;
  doc.Header.memo = "antar sore";
  // 18000 for A plus 3 × 5000 for B gives 33000; 10% of it is 3300, and 33000 − 3300 − 300 =
  // 29400.
  EXPECT_EQ(doc.SubTotal(), 33000);
  EXPECT_EQ(doc.DiskNominal(), 3300);
  EXPECT_EQ(doc.Total(), 29400);

  // Counters were reset in SetUp, so this first sale takes number one; one kind 1 stock row is
  // booked per line.
  const QString nonota = doc.Save();
  EXPECT_EQ(nonota, "JL0000001");
  EXPECT_EQ(count("select count(*) from jualdetail where nonota='JL0000001'"), 2);
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000001' and jenistransaksi=1"), 2);

  // Loaded again and saved untouched: the same sale, its stock card booked once.
  TJualDoc again;
  again.Load(nonota);
  EXPECT_EQ(again.Header.pihak, "Toko Maju");
  EXPECT_EQ(again.Header.memo, "antar sore");
  EXPECT_EQ(again.Total(), 29400);
  // The stored sale is posted, so it is un-posted before the reloaded document is saved again; the
  // re-save books its stock rows anew without doubling them.
  UnpostDocument(DocJual, nonota);
  EXPECT_EQ(again.Save(), nonota);
  EXPECT_EQ(count("select count(*) from jual"), 1);
  EXPECT_EQ(value("select subtotal from jual"), 33000);
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000001'"), 2);
  // Loading an unknown number is refused with the not-found message.
  EXPECT_EQ(Refusal([&] { again.Load("JL9999999"); }), "Data tidak ditemukan");
}

TEST_F(SalesDoc, SavesThatCannotFinishLeaveNothing) {
  TJualDoc empty;
  fill(empty, {});
  // A sale with no lines is refused before anything is written.
  EXPECT_EQ(Refusal([&] { empty.Save(); }), "Detail barang yang dijual harus diisi");

  TJualDoc doc;
  fill(doc, {{"A", 1, 10000}});
  {
    // While the guard lives, inserts into jualdetail fail, so the save throws after the header
    // insert.
    TFailingInserts failing("jualdetail");  // the header is written, the lines fail
    EXPECT_THROW(doc.Save(), EDatabaseError);
  }
  // The rollback covers everything: the document stays new, no header or stock row remains, and
  // the number counter is untouched, so the next save still gets JL0000001.
  EXPECT_TRUE(doc.IsNew());
  EXPECT_EQ(count("select count(*) from jual"), 0);
  EXPECT_EQ(count("select count(*) from kartu_stok where jenistransaksi=1"), 0);
  EXPECT_EQ(doc.Save(), "JL0000001");  // the failed save used no number
}

TEST_F(SalesDoc, ReturnLimitsAndTheirCheckAtSave) {
  TJualDoc sale;
  fill(sale, {{"B", 10, 5000}});
  const QString nonota = sale.Save();

  // Prepares one return against the sale: only items on the sale can be chosen, and return lines
  // are keyed by item code, so B's quantity is updated through the key "B".
  auto prepare = [&](TReturJualDoc &r, double qty) -> QString {
    r.Reset(Today);
    r.SetParent(nonota);
    r.Header.idkaryawan = 1;
    r.Header.idgudang = 2;
    r.Header.iduser = 1;
    const QVariant key = NewLine(r.Lines());
    EXPECT_FALSE(r.SetItem(key, "A"));  // not on the sale
    if (!r.SetItem(key, "B")) return "B is not on the sale";
    r.Lines().Update("B", {"qty"}, {qty});
    return r.LineChanged("B", "qty");
  };
  TReturJualDoc first, second;
  // 12 asked of the 10 sold is cut back to 10.
  EXPECT_EQ(prepare(first, 12), "Qty melebihi stok penjualan");
  EXPECT_EQ(first.Lines().Value("B", "qty").toDouble(), 10);
  first.Lines().Update("B", {"qty"}, {-1});
  EXPECT_EQ(first.LineChanged("B", "qty"), "Qty retur tidak boleh negatif");
  // After the negative quantity is refused, the save is refused as having no returned items.
  EXPECT_EQ(Refusal([&] { first.Save(); }), "Detail barang yang diretur harus diisi");

  // Two clerks each return 6 of the 10 sold, both typed before either saved.
  first.Lines().Update("B", {"qty"}, {6});
  // The second return is checked while the first is still unsaved, so 6 of 10 passes here.
  EXPECT_EQ(prepare(second, 6), "");
  first.Save();
  EXPECT_EQ(count("select retur from jual"), 1);
  // The limit is checked again at save against returns already stored: 6 + 6 exceeds 10, so only
  // the first return and its 6 pieces booked as kind 6 remain.
  EXPECT_EQ(Refusal([&] { second.Save(); }), "Qty melebihi stok penjualan");
  EXPECT_EQ(count("select count(*) from returjual"), 1);
  EXPECT_EQ(value("select sum(stok_in) from kartu_stok where jenistransaksi=6"), 6);

  // Reopened, the first return may still take back all it took.
  TReturJualDoc reopened;
  // A stored return's own quantities are not counted against it, so it still shows all 10 sold as
  // returnable.
  reopened.Load(first.Number);
  EXPECT_EQ(reopened.Lines().Value("B", "qtyjual").toDouble(), 10);
}

TEST_F(SalesDoc, AnInvoiceInBoxesBooksPiecesWithinTheStock) {
  // The conversion row is removed at the end of this test, since the suite's database outlives
  // each test.
  ExecSQL("insert into barang_satuan values ('B', 1, 2, 12, 1)");  // 1 Box = 12 Pcs, 50 Pcs in stock
  TJualDoc doc;
  fill(doc, {{"B", 1, 60000}});
  const QVariant b = doc.Lines().Value(1, "nourut");
  EXPECT_EQ(doc.SetLineUnit(b, 2, "Box"), "");
  doc.Lines().Update(b, {"qty"}, {5});  // 60 pieces
  // 5 boxes are 60 pieces against 50 in stock, so the quantity is cut to 50/12 boxes, about 4.167.
  EXPECT_EQ(doc.LineChanged(b, "qty"), "Qty melebihi stok persediaan");
  EXPECT_NEAR(doc.Lines().Value(b, "qty").toDouble(), 50.0 / 12, 1e-3);
  doc.Lines().Update(b, {"qty"}, {2});
  doc.LineChanged(b, "qty");
  // A second line of the item shares the stock: 24 pieces are taken, 26 left.
  const QVariant more = NewLine(doc.Lines());
  doc.SetItem(more, {"B", "x", 1, "Pcs", 5000, 50});
  doc.Lines().Update(more, {"qty"}, {30});
  EXPECT_EQ(doc.LineChanged(more, "qty"), "Qty melebihi stok persediaan");
  // 2 boxes take 24 of the 50 pieces, so a second B line in pieces is cut from 30 to the 26 left.
  EXPECT_EQ(doc.Lines().Value(more, "qty").toDouble(), 26);
  doc.Lines().Delete(more);

  // With the second line deleted, one stock row is booked: 2 boxes as 24 pieces out, at 60000 / 12
  // = 5000 a piece.
  const QString nonota = doc.Save();
  auto card = OpenQuery("select stok_out, harga_out from kartu_stok where kodetransaksi=" + QuoteText(nonota));
  ASSERT_EQ(card->RecordCount(), 1);
  EXPECT_EQ(card->AsFloat("stok_out"), 24);
  EXPECT_EQ(card->AsFloat("harga_out"), 5000);

  // One box comes back: twelve pieces.
  TReturJualDoc r;
  // After SetParent the return already holds a line for each item of the sale, keyed by code, so
  // only the quantity is set.
  r.Reset(Today);
  r.SetParent(nonota);
  r.Header.idkaryawan = 1;
  r.Header.idgudang = 1;
  r.Header.iduser = 1;
  r.Lines().Update("B", {"qty"}, {1});
  r.Save();
  // One box returned comes in as 12 pieces, leaving 50 − 24 + 12 = 38 in warehouse 1.
  EXPECT_EQ(value("select stok_in from kartu_stok where jenistransaksi=6"), 12);
  EXPECT_EQ(value("select stok from kartu_stok_saldo where kodebarang='B' and idgudang=1"), 50 - 24 + 12);
  ExecSQL("delete from barang_satuan");
}

TEST_F(SalesDoc, ReturnsNeedAPostedSaleAndHoldTheSaleInPlace) {
  TJualDoc sale;
  fill(sale, {{"A", 2, 10000}, {"B", 3, 5000}});
  const QString nonota = sale.Save();

  // The return lists every item of the sale with what was sold and what may come back.
  TReturJualDoc r;
  r.Reset(Today);
  r.SetParent(nonota);
  // qtyterjual is what was sold, qtyjual what may still come back, and qty starts at zero.
  EXPECT_EQ(r.Lines().Count(), 2);
  EXPECT_EQ(r.Lines().Value("B", "qtyterjual").toDouble(), 3);
  EXPECT_EQ(r.Lines().Value("B", "qtyjual").toDouble(), 3);
  EXPECT_EQ(r.Lines().Value("B", "qty").toDouble(), 0);
  r.Header.idkaryawan = 1;
  r.Header.idgudang = 2;
  r.Header.iduser = 1;
  r.Lines().Update("B", {"qty"}, {1});
  r.Save();
  TReturJualDoc next;
  next.Reset(Today);
  next.SetParent(nonota);
  // The saved return of 1 shows as qtydiretur and lowers the returnable quantity from 3 to 2.
  EXPECT_EQ(next.Lines().Value("B", "qtydiretur").toDouble(), 1);
  EXPECT_EQ(next.Lines().Value("B", "qtyjual").toDouble(), 2);

  // The sale cannot be un-posted or deleted while a return refers to it.
  const QString refused = "Dokumen " + nonota + " sudah diretur (" + r.Number + "), jadi tidak dapat di-unposting atau dihapus.";
  EXPECT_EQ(Refusal([&] { UnpostDocument(DocJual, nonota); }), refused);
  EXPECT_EQ(count("select posting from jual"), 1);
  // With posting forced to 0 the delete is still refused because of the return, and the same flag
  // makes SetParent refuse the sale below.
  ExecSQL("update jual set posting=0");  // as an older version could leave it
  EXPECT_EQ(Refusal([&] { DeleteDocument(DocJual, nonota); }), refused);
  EXPECT_EQ(count("select count(*) from jual"), 1);

  // An un-posted sale cannot be returned.
  EXPECT_EQ(Refusal([&] { next.SetParent(nonota); }), "Penjualan " + nonota + " belum diposting, jadi belum dapat diretur.");
}

TEST_F(SalesDoc, TextThatReadsNullIsStoredAsText) {
  // An item whose code is the text null, with 5 in stock, checks that such text reaches the tables
  // as a string and not as SQL NULL.
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('null', 'Null', 1)");
  ExecSQL("insert into barang_stok values ('null', 1)");
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('null', 1, 1, 'BL0000001', now(), 5, 2)");
  TJualDoc doc;
  fill(doc, {{"null", 2, 1000}});
  doc.Header.memo = "NULL";
  const QString nonota = doc.Save();
  EXPECT_EQ(GetSQLValue("select memo from jual where nonota=" + QuoteText(nonota)).toString(), "NULL");
  EXPECT_EQ(count("select count(*) from jualdetail where kodebarang='null' and nonota=" + QuoteText(nonota)), 1);
  EXPECT_EQ(value("select sum(stok_out) from kartu_stok where kodebarang='null'"), 2);
  // The sale tables are emptied whole, the others only of the null item's rows, because the suite
  // keeps barang and barang_stok between tests.
  for (const char *t : {"kartu_stok", "jualdetail", "jual", "barang_stok"})
    ExecSQL(QString("delete from ") + t + (QString(t).startsWith("jual") ? "" : " where kodebarang='null'"));
  ExecSQL("delete from barang where kodebarang='null'");
}

TEST_F(SalesDoc, TextTheColumnsCannotHoldIsRefusedWithTheUsersMessage) {
  TJualDoc doc;
  fill(doc, {{"B", 1, 1000}});
  // The memo ends in a character the failure text below calls an emoji, which the columns cannot
  // store.
  doc.Header.memo = QString::fromUtf8("antar \xF0\x9F\x98\x80");
  try {
    doc.Save();
    ADD_FAILURE() << "an emoji in the note was stored";
  } catch (const EDatabaseError &e) {
    // DBErrorMessage turns the database error into the user's message; only its start is checked,
    // and the raw error is printed on failure.
    EXPECT_TRUE(DBErrorMessage(e).startsWith("Teks berisi karakter yang tidak dapat disimpan")) << e.what();
  }
  EXPECT_EQ(count("select count(*) from jual"), 0);
}
