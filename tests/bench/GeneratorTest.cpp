/*
 * Tests the shop generator at two levels. BuildShop's in-memory history is checked for
 * repeatability, for the requested stock-card size and for shelves that never go negative, and
 * CheckShopSize for the sizes it refuses. GeneratedShop then writes one database for the whole
 * suite and checks its rows, keys and indexes, its stock-card numbering, a replay of every
 * document through the booking procedures, the next document number and the refusal to fill other
 * databases. These tests share that database, so each must leave kartu_stok at
 * tinySize().stockRows rows, which the refusal test checks last.
 */
#include "bench/ShopGenerator.h"
#include "bench/ShopModel.h"
#include "documents/DocumentSave.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Runs a scalar query read as an integer; every row-count check below goes through it.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

// Small size shared by the whole file: expected counts derive from it, e.g. 60 items give 60
// barang rows, 180 barang_harga rows and 60 / 5 = 12 unit conversions.
TShopSize tinySize() {
  TShopSize s;
  s.items = 60;
  s.stockRows = 3000;
  s.customers = 12;
  s.suppliers = 4;
  s.seed = 7;
  s.until = QDate(2026, 6, 30);
  return s;
}

// A digest of everything the history decided, to compare two builds.
std::size_t digest(const TShop &shop) {
  std::size_t h = 0;
  // Multiply-and-xor fold, so the order of the values matters: two builds match only if they
  // produce the same documents and lines in the same order.
  auto mix = [&h](std::int64_t v) { h = h * 1000003u ^ std::hash<std::int64_t>()(v); };
  for (const TDoc &d : shop.docs) {
    mix(int(d.kind)); mix(d.number); mix(d.day); mix(d.second); mix(d.partner); mix(d.subtotal); mix(d.disknilai);
  }
  for (const TLine &l : shop.lines) {
    mix(l.item); mix(l.qty); mix(l.price); mix(l.aux); mix(l.discPercent);
  }
  for (const TItem &i : shop.items) mix(std::int64_t(std::hash<std::string>()(i.nama)));
  return h;
}

}  // namespace

TEST(ShopModel, SameSeedSameShopAndTheStockCardHasTheWantedSize) {
  struct Case {
    int items;
    std::int64_t stockRows;
  };
  // Each case checks that the line count equals stockRows, that the same seed rebuilds an equal
  // digest and that seed 8 gives a different one.
  for (const Case c : {Case{60, 3000}, Case{300, 6000}, Case{500, 40000}}) {
    TShopSize size = tinySize();
    size.items = c.items;
    size.stockRows = c.stockRows;
    const TShop a = BuildShop(size);
    EXPECT_EQ(std::int64_t(a.lines.size()), c.stockRows) << c.items;
    EXPECT_EQ(digest(a), digest(BuildShop(size))) << c.items;
    size.seed = 8;
    EXPECT_NE(digest(a), digest(BuildShop(size))) << c.items;
  }
}

TEST(ShopModel, ShelvesNeverGoNegativeAndEndStocked) {
  const TShop shop = BuildShop(DemoShopSize());
  // Rows of pair p are lineOf[start[p]] up to lineOf[start[p+1]], so start needs Pairs() + 1
  // entries.
  const TStockCardIndex card = IndexStockCard(shop);
  TStockCardWalk walk(shop);
  int stockedPairs = 0;
  for (int p = 0; p < shop.Pairs(); ++p) {
    // The walk keeps one running balance, so it is restarted before each pair's rows.
    walk.Restart();
    for (std::int64_t k = card.start[std::size_t(p)]; k < card.start[std::size_t(p) + 1]; ++k) {
      walk.Next(shop.lines[std::size_t(card.lineOf[std::size_t(k)])]);
      ASSERT_GE(walk.Balance(), 0) << "pair " << p << " row " << k;
    }
    // Pairs without rows are skipped; a pair with rows must end with stock left.
    if (card.start[std::size_t(p) + 1] > card.start[std::size_t(p)]) {
      ++stockedPairs;
      EXPECT_GT(walk.Balance(), 0) << "pair " << p;
    }
  }
  // Every item is on the shop floor (warehouse 1), the better-selling ones also in the store room.
  for (int i = 0; i < int(shop.items.size()); ++i)
    EXPECT_LT(card.start[std::size_t(TShop::Pair(i, GudangToko))], card.start[std::size_t(TShop::Pair(i, GudangToko)) + 1]);
  // One pair per item on the shop floor, so any pair in the store room pushes the count above the
  // item count.
  EXPECT_GT(stockedPairs, int(shop.items.size()));
}

TEST(ShopModel, SizesThatCannotBeGeneratedAreRefused) {
  TShopSize s = tinySize();
  EXPECT_TRUE(CheckShopSize(s).empty());
  // Two rows per item, e.g. 120 rows for 60 items, must be refused.
  s.stockRows = s.items * 2;
  EXPECT_FALSE(CheckShopSize(s).empty());
  s = tinySize();
  s.items = 0;
  EXPECT_FALSE(CheckShopSize(s).empty());
}

// One generated database shared by the tests below (generation is the expensive part).
class GeneratedShop : public ::testing::Test {
protected:
  // The definitions are taken before generation so TablesKeepTheirIndexesAndForeignKeys can
  // compare them afterwards. The options are kept so the refusal test can aim at this same,
  // already filled database.
  static void SetUpTestSuite() {
    CreateTestDatabase(OvDB);
    definitionsBefore = definitions();
    const TTestServer s = TestServer();
    TGenerateOptions o;
    o.size = tinySize();
    o.connection = {s.host, s.port, s.user, s.password, s.database};
    shop = std::make_unique<TShop>(GenerateShop(OvDB, o, {}));
    options = o;
  }
  static void TearDownTestSuite() { shop.reset(); }
  // SHOW CREATE TABLE of the tables whose keys the load takes off and puts back.
  static QStringList definitions() {
    QStringList out;
    for (const char *table : {"barang", "barang_harga", "barang_satuan", "barang_stok", "beli", "belidetail", "jual",
                              "jualdetail", "kartu_stok"})
      out << OvDB->Fetch(QString("show create table `%1`").arg(table)).rows.front().value(1).toString();
    return out;
  }
  // Built once in SetUpTestSuite and released in TearDownTestSuite; the tests only read it.
  static std::unique_ptr<TShop> shop;
  static TGenerateOptions options;
  static QStringList definitionsBefore;
};
std::unique_ptr<TShop> GeneratedShop::shop;
TGenerateOptions GeneratedShop::options;
QStringList GeneratedShop::definitionsBefore;

TEST_F(GeneratedShop, TablesKeepTheirIndexesAndForeignKeys) {
  const QStringList after = definitions();
  ASSERT_EQ(after.size(), definitionsBefore.size());
  // The statements are compared as whole text, so every index and foreign key must come back with
  // the same name, columns and order.
  for (int i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], definitionsBefore[i]);
}

TEST_F(GeneratedShop, TablesHoldTheRequestedShop) {
  const TShopSize s = tinySize();
  int conversions = 0;
  // Items with a conversion unit are counted from the generated model; barang_satuan and
  // multisatuan must match this count.
  for (const TItem &i : shop->items) conversions += i.idsatuanKonv != 0;
  EXPECT_EQ(conversions, s.items / 5);
  // pelanggan holds one row beyond the generated customers. The stock card has one row per
  // purchase or sale line. POS sales are the JP-numbered rows with warehouse, customer, term and
  // user all fixed, and both subtotal checks recompute each header from its lines.
  const struct {
    const char *sql;
    qlonglong expected;
  } cases[] = {
    {"select count(*) from barang", s.items},
    {"select count(distinct Barcode) from barang", s.items},
    {"select count(*) from barang_harga", s.items * 3},
    {"select count(*) from barang_satuan", conversions},
    {"select count(*) from barang where multisatuan=1", conversions},
    {"select count(*) from gudang", 2},
    {"select count(*) from pelanggan", s.customers + 1},
    {"select count(*) from supplier", s.suppliers},
    {"select count(*) from user where uname in ('admin','kasir')", 2},
    {"select count(*) from kartu_stok", s.stockRows},
    {"select (select count(*) from belidetail)+(select count(*) from jualdetail)", s.stockRows},
    {"select count(*) from beli", qlonglong(shop->byKind[int(NDocKind::dkBeli)].size())},
    {"select count(*) from jual where nonota like 'JL%'", qlonglong(shop->byKind[int(NDocKind::dkJual)].size())},
    {"select count(*) from jual where nonota like 'JP%' and idgudang=1 and idpelanggan=1 and idtermin=1 and iduser=2",
     qlonglong(shop->byKind[int(NDocKind::dkPOS)].size())},
    {"select count(*) from jual where posting<>1", 0},
    {"select count(*) from beli where posting<>1", 0},
    {"select count(*) from jual j where j.subtotal <> (select sum(jd.qty*(jd.hargajual-jd.diskpersen/100*jd.hargajual-jd.disknilai)) "
     "from jualdetail jd where jd.nonota=j.nonota)", 0},
    {"select count(*) from beli b where b.subtotal <> (select sum(bd.qty*(bd.hargabeli-bd.disknominal+bd.pajaknominal)) "
     "from belidetail bd where bd.nofaktur=b.nofaktur)", 0},
    // Every index of the keys script and the reports' (the card's date, the daily sales) is back after the load,
    // beside the change counter's four, the blocks of numbers' three (their drawing's token) and the
    // offline sales' one.
    {"select count(distinct table_name, index_name) from information_schema.statistics where table_schema=database() "
     "and index_name like 'ix\\_%'", 26},
  };
  // The query text is streamed with a failure so the broken expectation is visible.
  for (const auto &c : cases) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
  EXPECT_GT(shop->byKind[int(NDocKind::dkJual)].size(), 0u);
  // POS sales must outnumber the regular sales.
  EXPECT_GT(shop->byKind[int(NDocKind::dkPOS)].size(), shop->byKind[int(NDocKind::dkJual)].size());
  // Most sales fall in the last months of the year.
  EXPECT_GT(count("select count(*) from jual where tanggal > '2026-03-31'") * 2, count("select count(*) from jual"));
}

TEST_F(GeneratedShop, StockCardRunsFromOneWithoutGapsAndMatchesTheDocuments) {
  // For each item and warehouse the lowest number must be 1 and the highest must equal the row
  // count.
  EXPECT_EQ(count("select count(*) from (select kodebarang, idgudang, min(nourut) lo, max(nourut) hi, count(*) n "
                  "from kartu_stok group by kodebarang, idgudang) r where lo<>1 or hi<>n"), 0);
  // nourut follows the booking order of the documents.
  EXPECT_EQ(count("select count(*) from kartu_stok a join kartu_stok b on b.kodebarang=a.kodebarang and "
                  "b.idgudang=a.idgudang and b.nourut=a.nourut+1 where b.tanggal < a.tanggal"), 0);
  // One stock-card row per document line, with its warehouse, date, quantity and kind.
  EXPECT_EQ(count("select count(*) from belidetail bd join beli b on b.nofaktur=bd.nofaktur join kartu_stok k on "
                  "k.kodetransaksi=bd.nofaktur and k.kodebarang=bd.kodebarang and k.idgudang=b.idgudang and "
                  "k.tanggal=b.tanggal and k.stok_in=bd.qty and k.stok_out=0 and k.jenistransaksi=2"),
            count("select count(*) from belidetail"));
  // Sales lines book stok_out with kind 1, purchases stok_in with kind 2, on the document's own
  // warehouse and date.
  EXPECT_EQ(count("select count(*) from jualdetail jd join jual j on j.nonota=jd.nonota join kartu_stok k on "
                  "k.kodetransaksi=jd.nonota and k.kodebarang=jd.kodebarang and k.idgudang=j.idgudang and "
                  "k.tanggal=j.tanggal and k.stok_out=jd.qty and k.stok_in=0 and k.jenistransaksi=1"),
            count("select count(*) from jualdetail"));
  // Stock = purchased - sold for every item and warehouse, and never below zero at the end.
  const QString moved =
    "select kodebarang, idgudang, sum(q) q from (select bd.kodebarang, b.idgudang, bd.qty q from belidetail bd "
    "join beli b on b.nofaktur=bd.nofaktur union all select jd.kodebarang, j.idgudang, -jd.qty from jualdetail jd "
    "join jual j on j.nonota=jd.nonota) m group by kodebarang, idgudang";
  // Balance per item and warehouse from the card. A left join finds pairs whose documents moved
  // stock but that have no card rows or a different sum.
  const QString card = "select kodebarang, idgudang, sum(stok_in-stok_out) s from kartu_stok group by kodebarang, idgudang";
  EXPECT_EQ(count("select count(*) from (" + moved + ") m left join (" + card + ") c on c.kodebarang=m.kodebarang "
                  "and c.idgudang=m.idgudang where c.s is null or c.s<>m.q"), 0);
  EXPECT_EQ(count("select count(*) from (" + card + ") c where c.s < 0"), 0);
  EXPECT_EQ(StokSaldoMismatches(), 0);
  // Every card pair must also have a row in barang_stok.
  EXPECT_EQ(count("select count(*) from (" + card + ") c left join barang_stok bs on bs.kodebarang=c.kodebarang and "
                  "bs.idgudang=c.idgudang where bs.idgudang is null"), 0);
}

TEST_F(GeneratedShop, ReplayingTheDocumentsThroughTheProceduresGivesTheSameRows) {
  // Card, kept stock, cost price and price level 1 are copied aside and then cleared, so the
  // replay must rebuild all of them.
  OvDB->Execute("create table saved_kartu_stok as select * from kartu_stok");
  OvDB->Execute("create table saved_barang as select kodebarang, hargapokok from barang");
  OvDB->Execute("create table saved_harga as select kodebarang, hargajual from barang_harga where idharga=1");
  OvDB->Execute("delete from kartu_stok");
  OvDB->Execute("delete from barang_stok");
  OvDB->Execute("update barang set hargapokok=0");
  OvDB->Execute("update barang_harga set hargajual=0 where idharga=1");
  // Book every document again in the order it was saved. The card keeps the time of day a row was
  // booked at, so only the rows' dates are compared.
  const TFetchedRows docs = OvDB->Fetch(
    "select nofaktur, 'sp_kartu_stok_beli', tgledit from beli union all select nonota, 'sp_kartu_stok_jual', tgledit "
    "from jual order by 3, 1");
  ASSERT_EQ(qlonglong(docs.rows.size()), qlonglong(shop->docs.size()));
  // Books one document by procedure name and number on the test database.
  for (const auto &row : docs.rows) BookStockCard(row[1].toString(), row[0].toString(), OvDB);

  // The <=> operator treats two NULL prices as equal, which a plain = would not.
  const QString same = "a.kodebarang=b.kodebarang and a.idgudang=b.idgudang and a.nourut=b.nourut and "
                       "a.kodetransaksi=b.kodetransaksi and date(a.tanggal)=date(b.tanggal) and a.stok_in=b.stok_in and "
                       "a.harga_in<=>b.harga_in and a.stok_out=b.stok_out and a.harga_out<=>b.harga_out and "
                       "a.jenistransaksi=b.jenistransaksi and a.harga_saldo<=>b.harga_saldo and a.iduser=b.iduser";
  EXPECT_EQ(count("select count(*) from kartu_stok"), tinySize().stockRows);
  // Every rebuilt row must match a saved row field by field, so the numbering and prices must come
  // out as before.
  EXPECT_EQ(count("select count(*) from kartu_stok a join saved_kartu_stok b on " + same), tinySize().stockRows);
  EXPECT_EQ(count("select count(*) from barang a join saved_barang b on b.kodebarang=a.kodebarang and "
                  "b.hargapokok=a.hargapokok"), tinySize().items);
  EXPECT_EQ(count("select count(*) from barang_harga a join saved_harga b on b.kodebarang=a.kodebarang and "
                  "a.idharga=1 and b.hargajual=a.hargajual"), tinySize().items);
}

// With n generated documents of a kind, the next save must draw that kind's prefix with number n +
// 1, e.g. 41 after 40 sales, and no stored row may already use it.
TEST_F(GeneratedShop, TheNextSaveDrawsAFreshNumber) {
  const struct {
    int kind;
    const char *table, *key;
    NDocKind generated;
  } cases[] = {{dkJual, "jual", "nonota", NDocKind::dkJual},
               {dkPenjualanPOS, "jual", "nonota", NDocKind::dkPOS},
               {dkBeli, "beli", "nofaktur", NDocKind::dkBeli}};
  for (const auto &c : cases) {
    const QString number = NewDocumentNumber(c.kind, OvDB);
    EXPECT_EQ(number.toStdString(),
              DocumentNumberText(NumberPrefix(c.generated), qint64(shop->byKind[int(c.generated)].size()) + 1));
    EXPECT_EQ(count(QString("select count(*) from %1 where %2=%3").arg(c.table, c.key, QuoteText(number))), 0);
  }
}

// Three targets: the filled database as is, the same one with create requested, and a name that
// does not exist. Each must throw and leave the card untouched after reconnecting, and the missing
// database must not be created.
TEST_F(GeneratedShop, DatabasesItCannotFillAreRefusedUntouched) {
  TGenerateOptions holdsAShop = options, createExisting = options, missing = options;
  createExisting.create = true;
  missing.connection.database = options.connection.database + "_missing";
  for (const TGenerateOptions &o : {holdsAShop, createExisting, missing}) {
    EXPECT_THROW(GenerateShop(OvDB, o, {}), EOvError) << o.connection.database.toStdString();
    ConnectToTestDatabase(OvDB);
    EXPECT_EQ(count("select count(*) from kartu_stok"), tinySize().stockRows);
  }
  EXPECT_EQ(count("select count(*) from information_schema.schemata where schema_name=" +
                  QuoteText(missing.connection.database)), 0);
}
