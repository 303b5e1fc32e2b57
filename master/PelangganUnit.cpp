/*
 * Defines the customer browse window, its lookup and a direct read by id. Each customer stores a
 * price level, idharga, picked from 1 to 16, and the record passes it on to whoever reads the
 * customer. The delete check uses the columns KindColumns gives for customers.
 */
#include "master/PelangganUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmDataPelanggan::TfrmDataPelanggan(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Pelanggan", "_Pelanggan", mnPelanggan, "DataPelanggan.fr3", "Pelanggan", "select * from pelanggan");
  setMinimumSize(893, 500);
  dbgDaftar->SetColumns({{"idpelanggan", "Id", 40, {}, false}, {"noktp", "No. KTP", 110}, {"nama", "Nama", 160},
                         {"alamat", "Alamat", 200}, {"telp", "Telp", 90}, {"jeniskelamin", "Jenis Kelamin", 90},
                         {"pekerjaan", "Pekerjaan", 100}});
  edtnoktp = static_cast<QLineEdit *>(AddField("edtnoktp", "noktp", "Nomor KTP"));
  edtnama = static_cast<QLineEdit *>(AddField("edtnama", "nama", "Nama"));
  edtalamat = static_cast<QPlainTextEdit *>(AddField("edtalamat", "alamat", "Alamat", NDetailControl::dcMemo));
  edttelp = static_cast<QLineEdit *>(AddField("edttelp", "telp", "Telp"));
  edtJenisKelamin = static_cast<QComboBox *>(
      AddField("edtJenisKelamin", "jeniskelamin", "Jenis Kelamin", NDetailControl::dcPickList, {"Laki-laki", "Perempuan"}));
  edtpekerjaan = static_cast<QLineEdit *>(AddField("edtpekerjaan", "pekerjaan", "Pekerjaan"));
  // The price level is chosen from the texts 1 to 16, the same range the label dialog's price
  // level spinner allows.
  QStringList levels;
  for (int i = 1; i <= 16; ++i) levels << QString::number(i);
  dbcbbidharga = static_cast<QComboBox *>(
      AddField("dbcbbidharga", "idharga", "Harga Jual   #", NDetailControl::dcPickList, levels));
  AddRequired(edtnoktp, "Nomor KTP");
  AddRequired(edtnama, "Nama Pelanggan");
  // Sales also refer to customers through a foreign key, which refuses the delete with the same message.
  SetReferences("idpelanggan", KindColumns(NKindMaster::kmPelanggan));
}

void ShowDataPelanggan() { ShowListWindow<TfrmDataPelanggan>(mnPelanggan); }

// The ids are read as variants, so a null column stays null; the other columns are read as text.
static TDataPelanggan ReadPelanggan(const TOvDataSet &row) {
  TDataPelanggan d;
  d.idpelanggan = row.Value("idpelanggan");
  d.idharga = row.Value("idharga");
  d.noktp = row.AsString("noktp");
  d.nama = row.AsString("nama");
  d.jeniskelamin = row.AsString("jeniskelamin");
  d.alamat = row.AsString("alamat");
  d.telp = row.AsString("telp");
  d.pekerjaan = row.AsString("pekerjaan");
  return d;
}

TDataPelanggan CariPelanggan(const QString &keyword) { return RunListLookup<TfrmDataPelanggan>(keyword, ReadPelanggan); }

// A null id returns the empty record without running a query. Otherwise the id is written into the
// SQL as an integer, and a missing row also gives the empty record, so callers test idpelanggan
// for null.
TDataPelanggan GetPelanggan(const QVariant &idPelanggan) {
  if (idPelanggan.isNull()) return {};
  auto q = OpenQuery("select * from pelanggan where idpelanggan=" + QString::number(idPelanggan.toLongLong()));
  return q->IsEmpty() ? TDataPelanggan{} : ReadPelanggan(*q);
}
