/*
 * Defines the position browse window over the jabatan table and the lookup that returns the picked
 * row's id and name. SetReferences links a position's id to employees' idjabatan for the delete
 * check.
 */
#include "master/JabatanUnit.h"

#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"

#include <QLineEdit>

TfrmDataJabatan::TfrmDataJabatan(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Jabatan", "_Jabatan", mnJabatan, "DataJabatan.fr3", "Jabatan", "select * from jabatan");
  dbgDaftar->SetColumns({{"nama", "Nama Jabatan", 250}});
  edtNama = static_cast<QLineEdit *>(AddField("edtNama", "nama", "Nama Jabatan"));
  AddRequired(edtNama, "Nama Jabatan");
  SetReferences("id", {{"karyawan", "idjabatan"}});
}

void ShowDataJabatan() { ShowListWindow<TfrmDataJabatan>(mnJabatan); }

// Reads the lookup list's current row; the window's SQL selects every jabatan column, id and nama
// among them.
static TDataJabatan ReadJabatan(const TOvDataSet &row) { return {row.Value("id"), row.AsString("nama")}; }

TDataJabatan CariJabatan(const QString &keyword) { return RunListLookup<TfrmDataJabatan>(keyword, ReadJabatan); }
