/*
 * Builds what the list tests use: the tes_daftar table with four rows, a rights helper, a browse
 * window over the table that counts its inserts, a lookup returning the picked id and kode, and an
 * entry window with two text fields.
 */
#include "tests/framework/TestForms.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/Panel.h"
#include "tests/support/SchemaFixture.h"

#include <QLineEdit>
#include <QVBoxLayout>

void CreateTestList() {
  CreateTestDatabase();
  ExecSQL("create table tes_daftar (id int not null auto_increment primary key, kode varchar(10), "
          "nama varchar(40), harga decimal(19,4), tanggal date, aktif tinyint(1), catatan varchar(40))");
  ExecSQL("insert into tes_daftar (kode, nama, harga, tanggal, aktif, catatan) values "
          "('A001', 'Beras Pandan', 12500, '2026-03-15', 1, null),"
          "('A002', 'Gula Pasir', 14000.5, '2026-03-16', 0, null),"
          "('B001', 'Minyak Goreng', 31000, null, 1, 'rahasia'),"
          "('B002', 'gula aren', 22000, '2026-01-02', 1, null)");
}

void GiveRights(int idMenu, THakSet rights) {
  CurrentUser.iduser = 1;
  CurrentUser.Hak[idMenu] = rights;
}

TfrmTesDaftar::TfrmTesDaftar(QObject *owner) : TfrmData(owner) {
  setWindowTitle("Daftar Tes");
  SetTitle(pnlTitle, windowTitle());
  SetHakAkses(mnJabatan);
  SetListSQL("select id, kode, nama, harga, tanggal, aktif, catatan from tes_daftar");
  // The query also selects aktif and catatan, which get no grid column; the list tests find B001
  // by its catatan through the keyword even though the grid never shows it.
  dbgDaftar->SetColumns({{"kode", "Kode", 80}, {"nama", "Nama", 200}, {"harga", "Harga", 100}, {"tanggal", "Tanggal", 100}});
}

void TfrmTesDaftar::_InsertExecute() {
  TfrmData::_InsertExecute();
  // Counted only after the base action has returned.
  ++Inserts;
}

// Reads id and kode from the lookup's current row into the result.
static TDataTes readTes(const TOvDataSet &q) { return {q.Value("id"), q.AsString("kode")}; }

TDataTes CariTes(const QString &keyword) { return RunListLookup<TfrmTesDaftar>(keyword, readTes); }

// The two line edits are placed in pnlTrans under a vertical layout and can be found by their
// object names.
TfrmTesEntry::TfrmTesEntry(QObject *owner) : TfrmTransaksi(owner) {
  setWindowTitle("Entri Tes");
  auto *layout = new QVBoxLayout(pnlTrans);
  edtSatu = new QLineEdit(pnlTrans);
  edtSatu->setObjectName("edtSatu");
  edtDua = new QLineEdit(pnlTrans);
  edtDua->setObjectName("edtDua");
  layout->addWidget(edtSatu);
  layout->addWidget(edtDua);
}
