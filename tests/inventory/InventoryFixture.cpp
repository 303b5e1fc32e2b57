/*
 * Builds the test database once per suite: one unit, three warehouses, one employee, four items
 * with their costs and their prices. Before each test, SetUp empties the stock and document tables
 * and resets the number counters. It then books yesterday's deliveries as stock-card rows and logs
 * in an admin user. Sell and Receive both go through book, which appends a stock-card row under
 * the next sequence number of its item and warehouse pair. TearDown clears the user and destroys
 * objects queued for deletion, so no test sees another's state beyond the suite-level master data.
 */
#include "tests/inventory/InventoryFixture.h"

#include "access/Menus.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/StokSaldo.h"
#include "data/UserRights.h"
#include "tests/support/SchemaFixture.h"

#include <QCoreApplication>
#include <QEvent>

// Evaluated once at program start, so the fixture and every test share one date even if the run
// crosses midnight.
const QDate Today = QDate::currentDate();
const QTime CountTime(12, 0);

// Both run a query that yields a single value, read as an integer or a float.
qlonglong Count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double Value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

double Stok(const QString &kode, int gudang) {
  // The stock expression comes from StokGudangSQL with the code quoted and the warehouse as a
  // number, wrapped in a bare select.
  return Value("select " + StokGudangSQL(QuoteText(kode), QString::number(gudang)));
}

namespace {

void book(const QString &kode, int gudang, double in, double out, int jenis, const QDate &tanggal,
          const QTime &jam = QTime(10, 0)) {
  const QString pair = "kodebarang=" + QuoteText(kode) + " and idgudang=" + QString::number(gudang);
  // The sequence number is per item and warehouse pair: coalesce makes the first row 1, so
  // yesterday's delivery of A in Toko is 1 and a later Sell of A there is 2.
  const qlonglong nourut = Count("select coalesce(max(nourut),0)+1 from kartu_stok where " + pair);
  // The transaction code is LAIN followed by that sequence number, e.g. LAIN2, and the timestamp
  // is written as "yyyy-MM-dd HH:mm:ss" from the date and time given.
  ExecSQL(QString("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, "
                  "jenistransaksi) values (%1, %2, %3, 'LAIN%3', %4, %5, %6, %7)")
              .arg(QuoteText(kode)).arg(gudang).arg(nourut)
              .arg(QuoteText(tanggal.toString("yyyy-MM-dd ") + jam.toString("HH:mm:ss")), FloatToText(in),
                   FloatToText(out))
              .arg(jenis));
}

}  // namespace

void Sell(const QString &kode, int gudang, double qty, const QDate &tanggal, const QTime &jam) {
  book(kode, gudang, 0, qty, 1, tanggal, jam);
}
void Receive(const QString &kode, int gudang, double qty, const QDate &tanggal) { book(kode, gudang, qty, 0, 2, tanggal); }

void InventoryFixture::SetUpTestSuite() {
  // Rows inserted here live for the whole suite, because SetUp deletes only the stock and document
  // tables.
  CreateTestDatabase();
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang Belakang'), (3, 'Gudang Baru')");
  ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1, 'K001', 'Sari')");
  ExecSQL("insert into barang (kodebarang, nama, idsatuan, hargapokok) values ('A', 'Kopi', 1, 1000), "
          "('B', 'Teh', 1, 500), ('C', 'Gula', 1, 2000), ('D', 'Garam', 1, 300)");
  // Price rows are given positionally; D's row carries 2 in the second column where the other
  // three carry 1.
  ExecSQL("insert into barang_harga values ('A', 1, 1500, 1), ('B', 1, 700, 1), ('C', 1, 11000, 1), ('D', 2, 400, 1)");
}

void InventoryFixture::SetUp() {
  // barang_stok is emptied here and refilled below, so each test starts from the same
  // item-to-warehouse pairs.
  for (const char *t : {"kartu_stok", "stoktaking_detail", "stoktaking", "mutasistok_detail", "mutasistok",
                        "jualdetail", "jual", "barang_stok"})
    ExecSQL(QString("delete from ") + t);
  // Resetting every counter makes document numbers restart in each test.
  ExecSQL("update tempnomor set noakhir=0");
  // A and B are kept in Toko (1), C and D in Gudang Belakang (2), the same pairs the deliveries
  // below book into.
  ExecSQL("insert into barang_stok values ('A', 1), ('B', 1), ('C', 2), ('D', 2)");
  // Deliveries are dated yesterday, so any sale or count a test books today comes after the
  // opening stock.
  const QDate yesterday = Today.addDays(-1);
  Receive("A", 1, 10, yesterday);
  Receive("B", 1, 20, yesterday);
  Receive("C", 2, 8, yesterday);
  Receive("D", 2, 5, yesterday);
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  CurrentUser.idkaryawan = 1;
  CurrentUser.nama = "Admin";
  // Hak is indexed from 1 to MenuCount; every menu gets the same right set.
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = THakSet(0x1f);
}

void InventoryFixture::TearDown() {
  CurrentUser = TUser();
  // Objects queued with deleteLater during the test are destroyed here, since no event loop runs
  // between tests to deliver those events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
