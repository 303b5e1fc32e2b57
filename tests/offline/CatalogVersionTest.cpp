// The catalogue's change counter (upgrade step 008, fn_versi_data, the balance's triggers): every
// write of an item, its prices, its units or its stock balance is numbered in the writer's own
// transaction, a row lost to an item is logged, and writers take their numbers one after the other.

#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "tests/support/SchemaFixture.h"

#include <mysqld_error.h>

namespace {

struct TWrite {
  const char *what;
  const char *sql;
  const char *stamp;  // the number the written row (or the log of a lost row) carries
};

const TWrite Writes[] = {
  {"new item", "insert into barang (kodebarang, nama, idsatuan) values ('D', 'Gula', 1)",
   "select versi from barang where kodebarang='D'"},
  {"item renamed", "update barang set nama='Kopi Hitam' where kodebarang='A'",
   "select versi from barang where kodebarang='A'"},
  {"level-1 price", "update barang_harga set hargajual=16000 where kodebarang='A' and idharga=1",
   "select versi from barang_harga where kodebarang='A' and idharga=1"},
  {"new conversion", "insert into barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) "
                     "values ('B', 1, 2, 24, 1)",
   "select versi from barang_satuan where kodebarang='B' and idsatuan_konv=2"},
  {"conversion deleted", "delete from barang_satuan where kodebarang='A' and idsatuan_konv=2",
   "select max(versi) from katalog_hapus where kodebarang='A'"},
  {"price deleted", "delete from barang_harga where kodebarang='B'",
   "select max(versi) from katalog_hapus where kodebarang='B'"},
  {"item deleted", "delete from barang where kodebarang='C'",
   "select max(versi) from katalog_hapus where kodebarang='C'"},
  {"item code changed", "update barang set kodebarang='B2' where kodebarang='B'",
   "select max(versi) from katalog_hapus where kodebarang='B'"},
  {"stock-card row added", "insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_out, "
                           "jenistransaksi) values ('A', 1, 2, 'UJI', now(), 3, 4)",
   "select versi from kartu_stok_saldo where kodebarang='A' and idgudang=1"},
  {"stock-card row changed", "update kartu_stok set stok_in=41 where kodebarang='A' and idgudang=1 and nourut=1",
   "select versi from kartu_stok_saldo where kodebarang='A' and idgudang=1"},
  {"stock-card row deleted", "delete from kartu_stok where kodebarang='A' and idgudang=2",
   "select versi from kartu_stok_saldo where kodebarang='A' and idgudang=2"},
};

}  // namespace

class CatalogVersionTest : public OfflineFixture {};

TEST_F(CatalogVersionTest, EveryWriteOfTheCatalogueIsNumberedAfterTheLast) {
  for (const TWrite &w : Writes) {
    SCOPED_TRACE(w.what);
    const qint64 before = Counter();
    ExecSQL(w.sql);
    const qint64 after = Counter();
    EXPECT_GT(after, before);
    const qint64 stamp = Count(w.stamp);
    EXPECT_GT(stamp, before);
    EXPECT_LE(stamp, after);
  }
}

TEST_F(CatalogVersionTest, TheBalanceAndTheWritersLastInsertIdStayAsTheyWere) {
  AddStock("A", 1, -15);
  AddStock("B", 1, 8);
  ExecSQL("update kartu_stok set stok_in=9 where kodebarang='B' and idgudang=1");
  EXPECT_EQ(StokSaldoMismatches(), 0);
  EXPECT_EQ(Count("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 25);
  EXPECT_EQ(Count("select stok from kartu_stok_saldo where kodebarang='B' and idgudang=1"), 9);
  // The counter is raised through LAST_INSERT_ID inside its function; the writer's own value (a new
  // row's key, a number drawn by sp_kode) is not touched by it.
  ExecSQL("insert into satuan (kode, satuan) values ('LSN', 'Lusin')");
  const qlonglong id = Count("select idsatuan from satuan where kode='LSN'");
  ExecSQL("update barang set nama='Kopi' where kodebarang='A'");
  EXPECT_EQ(Count("select LAST_INSERT_ID()"), id);
}

TEST_F(CatalogVersionTest, WritersTakeTheirNumbersOneAfterTheOther) {
  // A reader that sees the counter at N must see every change numbered up to N: a writer holding a
  // number keeps the next one waiting until it commits or rolls back.
  auto first = OwnConnection(), second = OwnConnection();
  second->Execute("SET SESSION innodb_lock_wait_timeout=1");
  TDbTransaction open(first.get());
  first->Execute("update barang set nama='Kopi' where kodebarang='A'");
  try {
    second->Execute("update barang_harga set hargajual=7500 where kodebarang='B' and idharga=1");
    ADD_FAILURE() << "a second writer took a number while the first one held its own";
  } catch (const EDatabaseError &e) {
    EXPECT_EQ(e.code(), unsigned(ER_LOCK_WAIT_TIMEOUT)) << e.message().toStdString();
  }
}

TEST_F(CatalogVersionTest, ChangesSinceACounterAreFoundThroughItsIndexes) {
  const QString after = " where versi > " + QString::number(Counter());
  for (const char *table : {"barang", "barang_harga", "barang_satuan", "kartu_stok_saldo", "katalog_hapus"}) {
    SCOPED_TRACE(table);
    const TFetchedRows plan = OvDB->Fetch(QString("explain select kodebarang from ") + table + after);
    int key = -1, type = -1;
    for (int i = 0; i < plan.fields.size(); ++i) {
      if (plan.fields[i].name == "key") key = i;
      if (plan.fields[i].name == "type") type = i;
    }
    ASSERT_GE(key, 0);
    EXPECT_NE(plan.rows.front()[type].toString(), "ALL");
    EXPECT_TRUE(plan.rows.front()[key].toString() == "ix_versi" || plan.rows.front()[key].toString() == "PRIMARY")
      << plan.rows.front()[key].toString().toStdString();
  }
}
