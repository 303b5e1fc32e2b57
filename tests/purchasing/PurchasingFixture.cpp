/*
 * Sets up the purchasing tests' database once per suite and rebuilds the items, stock card and
 * documents before each test, then offers query helpers and builders for purchase documents.
 * SetUpTestSuite creates the schema and the rows no test deletes: units, two warehouses, employee
 * 1 and supplier 1. SetUp empties the per-test tables, restarts numbering so a test's first
 * invoice is BL0000001, seeds items A and B with A's opening stock, and grants every right. Fill
 * must run on a TBeliDoc before AddLine adds lines to it; SavePurchase does both and saves.
 */
#include "tests/purchasing/PurchasingFixture.h"

#include "access/Menus.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "documents/BeliDoc.h"
#include "tests/support/SchemaFixture.h"

#include <QCoreApplication>

// Reads the query's single value as an integer, so it serves for counts as well as for flags and
// maxima such as select retur from beli.
qlonglong Count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

double Value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

QStringList Rows(const QString &sql) {
  QStringList rows;
  // Each row's values are turned to text in column order, so a null value and an empty text give
  // the same string.
  for (const auto &row : OvDB->Fetch(sql).rows) {
    QStringList values;
    for (const QVariant &v : row) values << v.toString();
    rows << values.join('|');
  }
  return rows;
}

void PurchasingFixture::SetUpTestSuite() {
  CreateTestDatabase();
  // Unit 1 is the piece and unit 2 the box that SetUp's barang_satuan row ties to item A.
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang Belakang')");
  // Employee 1 and supplier 1 are the ids that Fill and SetRights put on every document.
  ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1, 'K001', 'Sari')");
  ExecSQL("insert into supplier (idsupplier, nama, alamat, telp) values (1, 'CV Sumber Rejeki', 'Jl. Melati 7', "
          "'0274-555')");
}

void PurchasingFixture::SetUp() {
  // Details are emptied before their headers and barang last, while the suite's own rows stay for
  // every test.
  for (const char *t : {"kartu_stok", "returbeli_detail", "returbeli", "belidetail", "beli", "barang_satuan",
                        "barang_harga", "barang_stok", "barang"})
    ExecSQL(QString("delete from ") + t);
  // Resetting the counter makes each test's first purchase BL0000001, which the tests compare
  // against.
  ExecSQL("update tempnomor set noakhir=0");
  ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan, hargapokok) values "
          "('A', '8990001', 'Kopi', 1, 4000), ('B', '8990002', 'Teh', 1, 2000)");
  ExecSQL("insert into barang_satuan values ('A', 1, 2, 12, 1)");  // 1 box = 12 pcs
  // Level 2 of A is stored before level 1, so a test can check that the purchase picks level 1
  // whatever the order of the rows.
  ExecSQL("insert into barang_harga values ('A', 2, 5500, 1), ('A', 1, 6000, 1), ('B', 1, 2500, 1)");
  ExecSQL("insert into barang_stok values ('A', 1), ('B', 1)");
  // A's opening stock: 12 pieces at 4,000 with nourut 1, so stock("A") starts at 12 and a reposted
  // purchase is booked at nourut 2.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, harga_in, "
          "jenistransaksi) values ('A', 1, 1, 'ST0000001', now(), 12, 4000, 4)");
  SetRights();
}

void PurchasingFixture::TearDown() {
  CurrentUser = TUser();
  // Processes pending deferred deletes so that windows scheduled for deletion are destroyed before
  // the next test builds its own.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PurchasingFixture::SetRights(int menu, unsigned take) {
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  CurrentUser.idkaryawan = 1;
  // Bits 0x1f stand for all five rights; on the chosen menu the bits of take are cleared, e.g.
  // take 4 leaves 27, and with menu 0 no menu matches, since m starts at 1.
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = THakSet(m == menu ? 0x1f & ~take : 0x1f);
}

void PurchasingFixture::Fill(TBeliDoc &doc, const QDate &tanggal) {
  doc.Reset(tanggal);
  doc.Header.idpihak = 1;
  doc.Header.idkaryawan = 1;
  doc.Header.idgudang = 1;
  doc.Header.idtermin = 1;
  doc.Header.iduser = 1;
}

void PurchasingFixture::AddLine(TBeliDoc &doc, const QString &kode, double qty, double hargabeli, double diskpersen,
                                double pajakpersen, double hargajual) {
  const QVariant key = NewLine(doc.Lines());
  // A failed ASSERT here returns only from AddLine and not from the calling test, which then goes
  // on with one line fewer.
  ASSERT_TRUE(doc.SetItem(key, kode));
  doc.Lines().Update(key, {"qty", "hargabeli", "diskpersen", "pajakpersen", "hargajual"},
                     {qty, hargabeli, diskpersen, pajakpersen, hargajual});
  // Recomputes the line once all five values are written; any refusal text it returns is ignored.
  doc.LineChanged(key, "qty");
}

QString PurchasingFixture::SavePurchase(const QList<std::pair<QString, double>> &lines, const QDate &tanggal) {
  TBeliDoc doc;
  Fill(doc, tanggal);
  for (const auto &[kode, qty] : lines) {
    const QVariant key = NewLine(doc.Lines());
    // Only qty is set, so the cost and price stay those SetItem took from the item; SetItem's
    // result is not checked.
    doc.SetItem(key, kode);
    doc.Lines().Update(key, {"qty"}, {qty});
    doc.LineChanged(key, "qty");
  }
  return doc.Save();
}
