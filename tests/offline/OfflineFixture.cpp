/*
 * Gives the offline tests their shared groundwork. SetUpTestSuite builds the test database once
 * per suite, and SetUp empties the catalogue, stock-card and number-block tables before each test
 * and refills them with the items A, B and C and two stock rows. Count, Counter and AddStock go
 * through the free GetSQLValue and ExecSQL. OwnConnection gives a test a TOvDB of its own, for
 * code that needs a connection passed in.
 */
#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "tests/support/SchemaFixture.h"

// Reads the statement's value as an integer, so callers can compare a count or sum with a number
// directly.
qlonglong Count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

qint64 Counter() { return Count("select versi from versi_data where nama='katalog'"); }

void AddStock(const QString &kode, int gudang, double qty) {
  const QString k = QuoteText(kode), g = QString::number(gudang);
  // nourut is one past the highest row for this item and warehouse, or 1 when there is none; a
  // positive qty goes to stok_in and a negative one to stok_out, so qty -30 books stok_in 0 and
  // stok_out 30.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, "
          "jenistransaksi) select " + k + ", " + g + ", coalesce(max(nourut), 0)+1, 'UJI', now(), " +
          QString::number(qMax(qty, 0.0)) + ", " + QString::number(qMax(-qty, 0.0)) +
          ", 4 from kartu_stok where kodebarang=" + k + " and idgudang=" + g);
}

std::unique_ptr<TOvDB> OwnConnection() {
  auto db = std::make_unique<TOvDB>();
  ConnectToTestDatabase(db.get());
  return db;
}

void OfflineFixture::SetUpTestSuite() { CreateTestDatabase(); }

void OfflineFixture::SetUp() {
  ASSERT_TRUE(m_dir.isValid());
  // Tables holding rows that name items, units or blocks are emptied before barang, satuan and
  // nomor_blok themselves.
  for (const char *table : {"kartu_stok", "barang_satuan", "barang_harga", "barang", "satuan", "katalog_hapus",
                            "nomor_tidak_terpakai", "nomor_blok"})
    ExecSQL(QString("delete from ") + table);
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
  ExecSQL("insert into barang (kodebarang, Barcode, nama, tipe, idsatuan, berpajak, multisatuan, konsinyasi, tutup) "
          "values ('A', '8990001', 'Kopi Bubuk', 'Barang', 1, 1, 1, 0, 0), "
          "('B', '8990002', 'Teh Celup', 'Barang', 1, 0, 0, 1, 0), ('C', '', 'Ongkos Antar', 'Jasa', 1, 0, 0, 0, 0)");
  ExecSQL("insert into barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) values "
          "('A', 1, 1, 1, 1), ('A', 1, 2, 12, 1), ('B', 1, 1, 1, 1)");
  ExecSQL("insert into barang_harga (kodebarang, idharga, hargajual, idsatuan) values "
          "('A', 1, 15000, 1), ('A', 2, 14500, 1), ('B', 1, 7000, 1)");
  // Gives A 40 Pcs in warehouse 1 and 5 in warehouse 2; B gets no stock-card row at all.
  AddStock("A", 1, 40);
  AddStock("A", 2, 5);
}
