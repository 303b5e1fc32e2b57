// The purchasing documents without any window: units, costs and prices, what un-posting gives back,
// untouched re-saves, return limits, and saves that fail half way.
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/BeliDoc.h"
#include "documents/ReturBeliDoc.h"
#include "tests/purchasing/PurchasingFixture.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/SchemaFixture.h"

#include <gtest/gtest.h>

namespace {

double stock(const QString &kode) {
  return Value("select coalesce(sum(stok_in-stok_out),0) from kartu_stok where kodebarang=" + QuoteText(kode) +
               " and idgudang=1");
}

}  // namespace

class PurchasingDoc : public PurchasingFixture {};

TEST_F(PurchasingDoc, ABoxBooksPiecesAtThePieceCostAndSetsLevelOnePrice) {
  TBeliDoc doc;
  Fill(doc);
  const QVariant a = NewLine(doc.Lines());
  ASSERT_TRUE(doc.SetItem(a, "A"));
  // Level 1 of the item, per piece, though level 2 is stored first.
  EXPECT_EQ(doc.Lines().Value(a, "hargajual").toDouble(), 6000);
  EXPECT_EQ(doc.Lines().Value(a, "hargajual_lama").toDouble(), 6000);
  EXPECT_EQ(doc.Lines().Value(a, "hargabeli").toDouble(), 4000);  // the current cost of a piece
  // In boxes the price follows the unit; then the box price is typed.
  doc.SetLineUnit(a, 2, "Box");
  EXPECT_EQ(doc.Lines().Value(a, "hargabeli").toDouble(), 48000);
  doc.Lines().Update(a, {"qty", "hargabeli", "hargajual"}, {2, 60000, 6500});
  doc.LineChanged(a, "hargabeli");
  EXPECT_EQ(doc.SubTotal(), 120000);
  const QString no = doc.Save();
  EXPECT_EQ(no, "BL0000001");
  auto ks = OpenQuery("select * from kartu_stok where kodetransaksi='BL0000001'");
  ASSERT_EQ(ks->RecordCount(), 1);
  EXPECT_EQ(ks->AsFloat("stok_in"), 24);
  EXPECT_EQ(ks->AsFloat("harga_in"), 5000);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 5000);
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 6500);
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=2"), 5500);
  EXPECT_EQ(Count("select count(*) from belidetail where idsatuan=2 and qty=2"), 1);  // stored as typed
}

TEST_F(PurchasingDoc, LineFiguresDiscountsAndRefusals) {
  TBeliDoc doc;
  Fill(doc);
  const QVariant a = NewLine(doc.Lines());
  doc.SetItem(a, "A");
  doc.Lines().Update(a, {"qty", "hargabeli", "diskpersen", "pajakpersen"}, {2, 1000, 10, 10});
  EXPECT_EQ(doc.LineChanged(a, "pajakpersen"), "");
  EXPECT_EQ(doc.Lines().Value(a, "disknominal").toDouble(), 100);
  EXPECT_EQ(doc.Lines().Value(a, "pajaknominal").toDouble(), 90);
  EXPECT_EQ(doc.Lines().Value(a, "subtotal").toDouble(), 1980);
  doc.Header.diskpersen = 10;
  doc.Header.disknilai = 2;
  EXPECT_EQ(doc.DiskNominal(), 198);
  EXPECT_EQ(doc.Total(), 1780);
  // The discount amount follows a line added afterwards.
  const QVariant b = NewLine(doc.Lines());
  doc.SetItem(b, "B");
  EXPECT_EQ(doc.DiskNominal(), 398);  // 10% of 1980 + 2000
  // The same item on a second line is refused before anything is written.
  const QVariant again = NewLine(doc.Lines());
  EXPECT_EQ(Refusal([&] { doc.SetItem(again, "A"); }), "Produk A sudah ada di baris lain; ubah qty baris itu");
  doc.Lines().Update(again, {"kodebarang", "satuan"}, {"A", "Pcs"});
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Produk A ada di lebih dari satu baris");
  doc.Lines().Delete(again);
  doc.Lines().Update(a, {"qty"}, {-3});
  EXPECT_EQ(doc.LineChanged(a, "qty"), "Qty tidak boleh negatif");
  EXPECT_EQ(doc.Lines().Value(a, "qty").toDouble(), 0);
  EXPECT_FALSE(doc.SetItem(again, "ZZZ"));

  TBeliDoc empty;
  Fill(empty);
  EXPECT_EQ(Refusal([&] { empty.Save(); }), "Detail barang yang dibeli harus diisi");
  EXPECT_EQ(Count("select count(*) from beli"), 0);
}

TEST_F(PurchasingDoc, AnUntouchedEditAndSaveChangesNothing) {
  TBeliDoc doc;
  Fill(doc);
  doc.Header.nonota = "SJ-77";
  doc.Header.diskpersen = 5;
  doc.Header.disknilai = 1000;
  doc.Header.memo = "kirim pagi";
  AddLine(doc, "A", 10, 4000, 10, 11, 6000);
  AddLine(doc, "B", 3, 2000, 0, 0, 2500);
  const QString no = doc.Save();
  const auto card = [&] {
    return Rows("select kodebarang, stok_in, harga_in, harga_saldo from kartu_stok where kodetransaksi=" +
                 QuoteText(no) + " order by kodebarang");
  };
  const auto header = [&] { return Rows("select nonota, subtotal, diskpersen, disknilai, memo from beli"); };
  const auto lines = [&] { return Rows("select * from belidetail order by nourut"); };
  const auto before = std::make_tuple(card(), header(), lines());
  const double listTotal = Value("select subtotal-diskpersen/100*subtotal-disknilai from beli");

  ASSERT_EQ(UnpostDocument(DocBeli, no), NDocumentOutcome::doDone);
  TBeliDoc again;
  again.Load(no);
  EXPECT_EQ(again.Header.nonota, "SJ-77");
  EXPECT_EQ(again.Header.memo, "kirim pagi");
  EXPECT_EQ(again.Header.diskpersen, 5);
  EXPECT_EQ(again.Header.disknilai, 1000);
  // Loaded subtotals include discount and tax: 10 x (4000 - 400 + 396).
  EXPECT_EQ(again.Lines().Value(1, "subtotal").toDouble(), 39960);
  EXPECT_EQ(again.Lines().Value(1, "hargajual_lama").toDouble(), 6000);
  EXPECT_EQ(again.Save(), no);
  EXPECT_EQ(std::make_tuple(card(), header(), lines()), before);
  EXPECT_EQ(Value("select subtotal-diskpersen/100*subtotal-disknilai from beli"), listTotal);
  EXPECT_EQ(Refusal([&] { again.Load("BL9999999"); }), "Data tidak ditemukan");
}

TEST_F(PurchasingDoc, PostUnpostRepostKeepTheBalanceEqualToTheCard) {
  TBeliDoc doc;
  Fill(doc);
  AddLine(doc, "A", 7, 4000, 0, 0, 6000);
  AddLine(doc, "B", 5, 2000, 0, 0, 2500);
  const QString no = doc.Save();
  EXPECT_EQ(stock("A"), 7 + 12);
  EXPECT_EQ(StokSaldoMismatches(), 0);
  EXPECT_EQ(UnpostDocument(DocBeli, no), NDocumentOutcome::doDone);
  EXPECT_EQ(UnpostDocument(DocBeli, no), NDocumentOutcome::doChanged);  // already un-posted elsewhere
  EXPECT_EQ(stock("A"), 12);
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(no)), 0);
  EXPECT_EQ(StokSaldoMismatches(), 0);
  EXPECT_EQ(PostDocument(DocBeli, no), NDocumentOutcome::doDone);
  EXPECT_EQ(stock("A"), 19);
  // Booked anew after the rows that remain (the opening stock at 1).
  EXPECT_EQ(Count("select max(nourut) from kartu_stok where kodebarang='A' and idgudang=1"), 2);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(PurchasingDoc, UnpostingAndDeletingGiveBackThePreviousPurchasesCostAndPrice) {
  TBeliDoc first;
  Fill(first, QDate(2026, 1, 10));
  AddLine(first, "A", 10, 4200, 0, 0, 6100);
  first.Save();
  TBeliDoc typo;
  Fill(typo, QDate(2026, 2, 10));
  AddLine(typo, "A", 10, 42000, 0, 0, 61000);  // a zero too many
  AddLine(typo, "B", 1, 2100, 0, 0, 2600);     // B's only purchase
  const QString no = typo.Save();
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 42000);

  QString notice;
  ASSERT_EQ(UnpostDocument(DocBeli, no, nullptr, &notice), NDocumentOutcome::doDone);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4200);
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 6100);
  // B has no other purchase: its figures stay, and the user is told.
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='B'"), 2100);
  EXPECT_TRUE(notice.startsWith("Harga pokok dan harga jual 1 produk tetap")) << notice.toStdString();

  // A price changed by hand after the purchase is not this purchase's to give back.
  PostDocument(DocBeli, no);
  ExecSQL("update barang_harga set hargajual=7000 where kodebarang='A' and idharga=1");
  UnpostDocument(DocBeli, no);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4200);
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 7000);

  // Deleting the un-posted document leaves the figures as they are and its rows gone.
  PostDocument(DocBeli, no);
  UnpostDocument(DocBeli, no);
  ASSERT_EQ(DeleteDocument(DocBeli, no), NDocumentOutcome::doDone);
  EXPECT_EQ(Count("select count(*) from beli where nofaktur=" + QuoteText(no)), 0);
  EXPECT_EQ(Count("select count(*) from belidetail where nofaktur=" + QuoteText(no)), 0);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4200);
}

// A line of quantity 0 bought nothing: it is not stored, books nothing and sets no price, also when
// a stored purchase (from an older version) holds one and is posted again.
TEST_F(PurchasingDoc, ALineOfQuantityZeroIsNotStoredAndSetsNoPrice) {
  TBeliDoc doc;
  Fill(doc);
  AddLine(doc, "A", 0, 99000, 0, 0, 99000);
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Detail barang yang dibeli harus diisi");
  AddLine(doc, "B", 3, 2100, 0, 0, 2600);
  const QString no = doc.Save();
  EXPECT_EQ(Rows("select kodebarang from belidetail where nofaktur=" + QuoteText(no)), QStringList({"B"}));
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodebarang='A' and jenistransaksi=2"), 0);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4000);
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 6000);

  // A stored zero line, posted again from the list: nothing booked, no price taken from it, and it
  // is not the purchase whose price an un-posting gives back.
  const QString first = SavePurchase({{"A", 10}}, Today.addDays(-2));  // at the cost of 4000
  ExecSQL("insert into beli (nofaktur, tanggal, idsupplier, idgudang, iduser, posting) values ('BL0000090', " +
          QuoteText(Today.addDays(-1).toString("yyyy-MM-dd")) + ", 1, 1, 1, 0)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, namabarang, qty, idsatuan, hargabeli, hargajual) "
          "values ('BL0000090', 1, 'A', 'Kopi', 0, 1, 99000, 99000)");
  ASSERT_EQ(PostDocument(DocBeli, "BL0000090"), NDocumentOutcome::doDone);
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi='BL0000090'"), 0);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4000);
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 6000);
  TBeliDoc typo;
  Fill(typo);
  AddLine(typo, "A", 1, 42000, 0, 0, 61000);
  const QString last = typo.Save();
  ASSERT_EQ(UnpostDocument(DocBeli, last), NDocumentOutcome::doDone);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4000);  // from the first, not the zero line
  EXPECT_EQ(Value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 6000);
  EXPECT_FALSE(first.isEmpty());
  EXPECT_EQ(Count("select count(*) from kartu_stok where stok_in=0 and stok_out=0"), 0);
}

TEST_F(PurchasingDoc, ASaveThatFailsHalfWayStoresNothing) {
  TBeliDoc doc;
  Fill(doc);
  AddLine(doc, "A", 5, 4000, 0, 0, 6000);
  {
    TFailingInserts failing("belidetail");  // the header is written, the lines fail
    EXPECT_THROW(doc.Save(), EDatabaseError);
  }
  EXPECT_TRUE(doc.IsNew());
  EXPECT_EQ(Count("select count(*) from beli"), 0);
  EXPECT_EQ(Count("select count(*) from kartu_stok where jenistransaksi=2"), 0);
  EXPECT_EQ(Value("select hargapokok from barang where kodebarang='A'"), 4000);
  EXPECT_EQ(doc.Save(), "BL0000001");  // the failed save used no number
}

TEST_F(PurchasingDoc, ReturnLimitsCountOtherReturnsAndAreCheckedAtSave) {
  const QString no = SavePurchase({{"B", 10}});
  auto prepare = [&](TReturBeliDoc &r, double qty) {
    r.Reset(Today);
    r.SetParent(no);
    r.Header.idkaryawan = 1;
    r.Header.iduser = 1;
    const QVariant key = NewLine(r.Lines());
    EXPECT_FALSE(r.SetItem(key, "A"));  // not on the invoice
    EXPECT_TRUE(r.SetItem(key, "B"));
    r.Lines().Update("B", {"qty"}, {qty});
    return r.LineChanged("B", "qty");
  };
  TReturBeliDoc first, second;
  EXPECT_EQ(prepare(first, 12), "Qty melebihi stok pembelian");
  EXPECT_EQ(first.Lines().Value("B", "qty").toDouble(), 10);
  first.Lines().Update("B", {"qty"}, {-1});
  EXPECT_EQ(first.LineChanged("B", "qty"), "Qty retur tidak boleh negatif");
  EXPECT_EQ(Refusal([&] { first.Save(); }), "Detail barang yang diretur harus diisi");

  // Two clerks each send back 6 of the 10 bought, both typed before either saved.
  first.Lines().Update("B", {"qty"}, {6});
  EXPECT_EQ(prepare(second, 6), "");
  first.Header.memo = "rusak";
  first.Save();
  EXPECT_EQ(Count("select retur from beli"), 1);
  EXPECT_EQ(Refusal([&] { second.Save(); }), "Qty melebihi stok pembelian");
  EXPECT_EQ(Count("select count(*) from returbeli"), 1);
  auto ks = OpenQuery("select * from kartu_stok where jenistransaksi=5");
  ASSERT_EQ(ks->RecordCount(), 1);
  EXPECT_EQ(ks->AsFloat("stok_out"), 6);
  EXPECT_EQ(ks->AsFloat("harga_out"), 2000);

  // Reopened, the first return keeps its memo and may still send back all it took.
  TReturBeliDoc reopened;
  reopened.Load(first.Number);
  EXPECT_EQ(reopened.Header.memo, "rusak");
  EXPECT_EQ(reopened.Lines().Value("B", "qtybeli").toDouble(), 10);
}

TEST_F(PurchasingDoc, OnlyPostedInvoicesCanBeReturnedAndBoxesGoBackAsPieces) {
  TBeliDoc doc;
  Fill(doc);
  const QVariant a = NewLine(doc.Lines());
  doc.SetItem(a, "A");
  doc.SetLineUnit(a, 2, "Box");
  doc.Lines().Update(a, {"qty", "hargabeli"}, {2, 60000});
  doc.LineChanged(a, "qty");
  const QString no = doc.Save();

  TReturBeliDoc r;
  r.Reset(Today);
  r.SetParent(no);
  r.Header.idkaryawan = 1;
  const QVariant key = NewLine(r.Lines());
  ASSERT_TRUE(r.SetItem(key, "A"));
  EXPECT_EQ(r.Lines().Value("A", "satuan").toString(), "Box");
  r.Lines().Update("A", {"qty"}, {1});
  UnpostDocument(DocBeli, no);  // meanwhile, on another workstation
  EXPECT_EQ(Refusal([&] { r.Save(); }), "Faktur " + no + " belum diposting, jadi tidak bisa diretur");
  EXPECT_EQ(Refusal([&] { r.SetParent(no); }), "Faktur " + no + " belum diposting, jadi tidak bisa diretur");
  PostDocument(DocBeli, no);
  r.Save();
  auto ks = OpenQuery("select * from kartu_stok where jenistransaksi=5");
  ASSERT_EQ(ks->RecordCount(), 1);
  EXPECT_EQ(ks->AsFloat("stok_out"), 12);
  EXPECT_EQ(ks->AsFloat("harga_out"), 5000);
  EXPECT_EQ(Count("select count(*) from returbeli_detail where idsatuan=2 and qty=1"), 1);
}
