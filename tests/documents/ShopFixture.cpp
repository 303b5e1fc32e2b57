/*
 * Builds a small shop database for the entry-window tests and supplies helpers that drive those
 * windows the way a user does. SetUpTestSuite creates the database once and inserts the master
 * data. Before each test, SetUp empties the transaction tables, seeds opening stock cards, posts
 * two sales and two purchases through PostDocument, and gives the current user every right.
 * TearDown resets the user and destroys windows whose deletion is still pending. RowPoint finds a
 * grid row by a field value; ClickRow and PickInLookup both use it and skip the click when it
 * reports no row.
 */
#include "tests/documents/ShopFixture.h"

#include "access/Menus.h"
#include "documents/DocumentOps.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "documents/StokSaldo.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"
#include "framework/EntryForm.h"
#include "documents/MutasiStokDoc.h"
#include "tests/support/EntryWindowParts.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// Taken once when the test program starts, so every test and every seeded date uses the same day
// even if the run crosses midnight.
const QDate Today = QDate::currentDate();

// Count reads integer results, such as the next stock-card sequence number; Value reads decimal
// results, such as stock.
qlonglong Count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double Value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

double Stok(const QString &kode, int gudang) {
  // StokGudangSQL yields an expression for the item and warehouse, which is wrapped in a bare
  // select and read as a float.
  return Value("select " + StokGudangSQL(QuoteText(kode), QString::number(gudang)));
}

QString StoredTransfer(double qty) {
  // Fills the document as its window would: employee and user 1, from warehouse 1 to warehouse 2,
  // one line.
  TMutasiStokDoc doc;
  doc.Reset(Today);
  doc.Header.idkaryawan = 1;
  doc.Header.iduser = 1;
  doc.SetGudangAsal(1, "Toko");
  doc.SetGudangTujuan(2, "Gudang Belakang");
  NewLine(doc.Lines());
  // The new line has the code "" until SetItem gives it item A; Update addresses the line by its
  // code, so it has to come after SetItem.
  doc.SetItem("", "A");
  doc.Lines().Update("A", {"qty"}, {qty});
  return doc.Save();
}

QPoint RowPoint(TfrmData *list, const QString &field, const QVariant &value) {
  int row = -1;
  // Scans the records in order and stops at the first match, comparing as strings so that a number
  // and its text form match.
  for (int r = 0; r < list->qryDaftar->RecordCount() && row < 0; ++r)
    if (list->qryDaftar->Value(r, field).toString() == value.toString()) row = r;
  if (row < 0) {
    ADD_FAILURE() << "no row " << field.toStdString() << "=" << value.toString().toStdString() << " in "
                  << list->metaObject()->className();
    return {-1, -1};
  }
  // Assumes the record index in qryDaftar is also the model row of the grid.
  TDBGrid *grid = Child<TDBGrid>(&*list, "dbgDaftar");
  int column = 0;
  while (grid->isColumnHidden(column)) ++column;
  return grid->visualRect(grid->model()->index(row, column)).center();
}

void ClickRow(TfrmData *list, const QString &field, const QVariant &value) {
  const QPoint at = RowPoint(list, field, value);
  // When RowPoint found nothing, it has already recorded the failure and no click is sent.
  if (at.x() >= 0) QTest::mouseClick(Child<TDBGrid>(&*list, "dbgDaftar")->viewport(), Qt::LeftButton, {}, at);
}

void PickInLookup(const QString &field, const QVariant &value, bool doubleClick) {
  // Registers a handler for the next modal window, so it must be called before the action that
  // opens the lookup.
  WhenModal([=](QWidget *w) {
    auto *lookup = qobject_cast<TfrmData *>(w);
    ASSERT_NE(lookup, nullptr) << w->metaObject()->className();
    auto *edtKeyword = Child<QLineEdit>(lookup, "edtKeyword");
    // An inherited keyword would filter the list down to the field's old text; clearing it and
    // pressing Return shows every row again.
    if (!edtKeyword->text().isEmpty()) {
      edtKeyword->setFocus();
      edtKeyword->selectAll();
      QTest::keyClick(edtKeyword, Qt::Key_Backspace);
      QTest::keyClick(edtKeyword, Qt::Key_Return);  // searches now
    }
    const QPoint at = RowPoint(lookup, field, value);
    // The lookup is closed so that the modal loop returns and the test can go on; RowPoint has
    // already reported the missing row.
    if (at.x() < 0) {
      lookup->btnCloseClick();
      return;
    }
    TDBGrid *grid = Child<TDBGrid>(lookup, "dbgDaftar");
    // Either a double click, or a single click followed by Return on the focused grid; the two
    // paths test both ways of choosing.
    if (doubleClick) {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    } else {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Return);
    }
  });
}

void TypeInCell(TfrmEntry &form, int row, const QString &field, const QString &text) {
  // ASSERT only returns from this helper, so a row of -1 from RowOf skips the typing but lets the
  // test go on to its own checks.
  ASSERT_GE(row, 0) << "no line for " << field.toStdString();
  form.SetLineValue(row, field, text);
}

int RowOf(TfrmEntry &form, const QString &kode) {
  // Returns the first line with this code; "" finds the blank line.
  for (int r = 0; r < Lines(form)->RecordCount(); ++r)
    if (Lines(form)->Value(r, "kodebarang").toString() == kode) return r;
  return -1;
}

void ClickButton(QWidget *window, const QString &name) {
  auto *button = Child<QAbstractButton>(window, name);
  // Nothing is clicked when the window has no child with that name.
  if (button) QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

void receive(const QString &kode, int gudang, double qty) {
  // The next sequence number per item and warehouse is max+1, and 1 when the card is empty,
  // because coalesce turns the null max into 0. For example, the first receive of A into warehouse
  // 1 gets number 1.
  const qlonglong nourut = Count("select coalesce(max(nourut),0)+1 from kartu_stok where kodebarang=" +
                                 QuoteText(kode) + " and idgudang=" + QString::number(gudang));
  // Each entry is an opening 'AWAL' receipt priced 1000, dated two days before Today at 08:00, so
  // it comes before the documents seeded for today.
  ExecSQL(QString("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, harga_in, "
                  "jenistransaksi) values (%1, %2, %3, 'AWAL', %4, %5, 1000, 4)")
              .arg(QuoteText(kode)).arg(gudang).arg(nourut)
              .arg(QuoteText(Today.addDays(-2).toString("yyyy-MM-dd") + " 08:00:00"), FloatToText(qty)));
}

// A sale to Toko Maju out of Toko of one item, and a purchase into Toko from CV Sumber, both posted.
void storeSale(const QString &nonota, const QString &kode, double qty) {
  const QString today = QuotedDate("yyyy-mm-dd", Today);
  // Stored unposted (posting 0) for customer 2 from warehouse 1; PostDocument then posts it, and
  // posting is what takes the stock out.
  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idkaryawan, idtermin, jatuhtempo, idgudang, iduser, "
          "posting) values (" + QuoteText(nonota) + ", " + today + ", 2, 1, 1, " + today + ", 1, 1, 0)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual, diskpersen, "
          "disknilai) values (" + QuoteText(nonota) + ", 1, " + QuoteText(kode) + ", 'x', " + FloatToText(qty) +
          ", 1, 1500, 0, 0)");
  PostDocument(DocJual, nonota);
}

void storePurchase(const QString &nofaktur, const QString &kode, double qty) {
  const QString today = QuotedDate("yyyy-mm-dd", Today);
  // Supplier 1 into warehouse 1, bought at 1000 with a selling price of 1500, then posted so the
  // quantity enters the stock.
  ExecSQL("insert into beli (nofaktur, nonota, tanggal, idsupplier, idkaryawan, idtermin, jatuhtempo, idgudang, "
          "iduser, posting) values (" + QuoteText(nofaktur) + ", 'S-1', " + today + ", 1, 1, 1, " + today +
          ", 1, 1, 0)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, diskpersen, pajakpersen, "
          "hargajual) values (" + QuoteText(nofaktur) + ", 1, " + QuoteText(kode) + ", " + FloatToText(qty) +
          ", 1, 1000, 0, 0, 1500)");
  PostDocument(DocBeli, nofaktur);
}

}  // namespace

void ShopFixture::SetUpTestSuite() {
  // Runs once per suite; SetUp never deletes these master tables, so every test shares them.
  CreateTestDatabase();
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang Belakang')");
  ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1, 'K001', 'Sari'), (2, 'K002', 'Budi')");
  ExecSQL("insert into pelanggan (idpelanggan, noktp, nama, alamat, idharga) values (2, 'K1', 'Toko Maju', "
          "'Jl. Mawar 1', 1)");
  ExecSQL("insert into supplier (idsupplier, nama, alamat, telp) values (1, 'CV Sumber', 'Jl. Melati 7', '0274-555')");
  ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan, hargapokok) values "
          "('A', '8990001', 'Kopi', 1, 1000), ('B', '8990002', 'Teh', 1, 500)");
  ExecSQL("insert into barang_harga values ('A', 1, 1500, 1), ('B', 1, 700, 1)");
}

void ShopFixture::SetUp() {
  // Each detail table is emptied before its header.
  for (const char *t : {"kartu_stok", "stoktaking_detail", "stoktaking", "mutasistok_detail", "mutasistok",
                        "returjual_detail", "returjual", "returbeli_detail", "returbeli", "jual_bayar", "jual_ref",
                        "jualdetail", "jual", "belidetail", "beli", "barang_stok"})
    ExecSQL(QString("delete from ") + t);
  // Resets the number counters, so document numbers generated in a test start over in each test.
  ExecSQL("update tempnomor set noakhir=0");
  // Lists the item and warehouse pairs that hold stock; B is kept only in Toko.
  ExecSQL("insert into barang_stok values ('A', 1), ('A', 2), ('B', 1)");
  // A in Toko: 8 received, 4 sold, 6 bought, giving 10. A in Gudang Belakang: 10. B in Toko: 18 −
  // 5 + 7 = 20.
  receive("A", 1, 8);
  receive("A", 2, 10);
  receive("B", 1, 18);
  storeSale("JL9000001", "A", 4);
  storeSale("JL9000002", "B", 5);
  storePurchase("BL9000001", "A", 6);
  storePurchase("BL9000002", "B", 7);
  // Starts from an empty user so that nothing from the previous test remains, then grants the
  // right bits 0x1f on menus 1 through MenuCount.
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  CurrentUser.idkaryawan = 1;
  CurrentUser.nama = "Admin";
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = THakSet(0x1f);
}

void ShopFixture::TearDown() {
  CurrentUser = TUser();
  // Delivers pending deleteLater calls, so windows closed during the test are destroyed before the
  // next test begins.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
