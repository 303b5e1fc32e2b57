/*
 * Defines the employee browse window and three ways for other screens to get an employee: a lookup
 * through that window, a direct read by id and the logged-in user's employee. The list query joins
 * jabatan, so each row carries the position's name, and ReadKaryawan copies it along with the ids.
 * The position is picked through CariJabatan and written into the record's idjabatan.
 * KaryawanChoice and UserKaryawan reduce the record to the id and name that an entry window's
 * header takes.
 */
#include "master/KaryawanUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "master/JabatanUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmDataKaryawan::TfrmDataKaryawan(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Karyawan", "_Karyawan", mnKaryawan, "DataKaryawan.fr3", "Karyawan",
            "select k.*, j.nama jabatan\nfrom karyawan k\nleft join jabatan j on j.id=k.idjabatan");
  dbgDaftar->SetColumns({{"nik", "NIK", 100}, {"nama", "Nama", 200}});
  edtKode = static_cast<QLineEdit *>(AddField("edtKode", "nik", "NIK"));
  edtNama = static_cast<QLineEdit *>(AddField("edtNama", "nama", "Nama"));
  mmoAlamat = static_cast<QPlainTextEdit *>(AddField("mmoAlamat", "alamat", "Alamat", NDetailControl::dcMemo));
  edtTptLahir = static_cast<QLineEdit *>(AddField("edtTptLahir", "tptlahir", "Tempat Lahir"));
  edtTglLahir = static_cast<QLineEdit *>(AddField("edtTglLahir", "tgllahir", "Tgl Lahir"));
  edtTglLahir->setToolTip("dd/mm/yyyy");
  cbxJnsKelamin = static_cast<QComboBox *>(
      AddField("cbxJnsKelamin", "jnskelamin", "Jenis Kelamin", NDetailControl::dcPickList, {"Laki-laki", "Perempuan"}));
  cbxGolDarah = static_cast<QComboBox *>(
      AddField("cbxGolDarah", "goldarah", "Gol Darah", NDetailControl::dcPickList, {"A", "B", "AB", "O"}));
  edtNoTelp = static_cast<QLineEdit *>(AddField("edtNoTelp", "notelp", "No Telpon"));
  edtNoKTP = static_cast<QLineEdit *>(AddField("edtNoKTP", "noktp", "No KTP"));
  // Not editable; the search button attached next to it sets the position.
  edtJabatan = static_cast<QLineEdit *>(AddDisplayField("edtJabatan", "jabatan", "Jabatan"));
  btnCariJabatan = AddSearchButton(edtJabatan, "btnCariJabatan", [this] { btnCariJabatanClick(); });
  // The birth date is kept as text, with a date picker attached to the field.
  AddDatePickers({edtTglLahir});
  AddRequired(edtKode, "Kode karyawan");
  AddRequired(edtNama, "Nama karyawan");
  // Only the employee's own columns are written; the position's name is shown from the join.
  SetReferences("idkaryawan", KindColumns(NKindMaster::kmKaryawan) + QVector<TReference>{{"`user`", "idkaryawan"}});
}

// Opens the position lookup on the name shown. A cancelled lookup returns a null id and leaves the
// record unchanged; otherwise both the id column and the displayed name are set, so the field
// shows the new position before the record is saved.
void TfrmDataKaryawan::btnCariJabatanClick() {
  const TDataJabatan jabatan = CariJabatan(edtJabatan->text());
  if (jabatan.id.isNull()) return;
  SetFieldValue("idjabatan", jabatan.id);
  SetFieldValue("jabatan", jabatan.nama);
}

void ShowDataKaryawan() { ShowListWindow<TfrmDataKaryawan>(mnKaryawan); }

// Copies only the columns TDataKaryawan has. The row must come from a query that joins the
// position's name as jabatan, as both the list SQL and GetKaryawan do.
static TDataKaryawan ReadKaryawan(const TOvDataSet &row) {
  TDataKaryawan d;
  d.idkaryawan = row.Value("idkaryawan");
  d.idjabatan = row.Value("idjabatan");
  d.nik = row.AsString("nik");
  d.nama = row.AsString("nama");
  d.alamat = row.AsString("alamat");
  d.tptlahir = row.AsString("tptlahir");
  d.jabatan = row.AsString("jabatan");
  d.noktp = row.AsString("noktp");
  return d;
}

TDataKaryawan CariKaryawan(const QString &keyword) { return RunListLookup<TfrmDataKaryawan>(keyword, ReadKaryawan); }

THeaderChoice KaryawanChoice(const QString &keyword) {
  const TDataKaryawan chosen = CariKaryawan(keyword);
  return {chosen.idkaryawan, chosen.nama};
}

// With no matching employee, GetKaryawan returns an empty record, so the choice has a null id and
// an empty name.
THeaderChoice UserKaryawan() {
  const TDataKaryawan k = GetKaryawan(CurrentUser.idkaryawan);
  return {k.idkaryawan, k.nama};
}

// Uses the same join as the list SQL, with the id written in as a number. No row gives a default
// record whose idkaryawan is null.
TDataKaryawan GetKaryawan(int idKaryawan) {
  auto q = OpenQuery("select k.*, j.nama jabatan from karyawan k left join jabatan j on j.id=k.idjabatan "
                     "where k.idkaryawan=" + QString::number(idKaryawan));
  return q->IsEmpty() ? TDataKaryawan{} : ReadKaryawan(*q);
}
