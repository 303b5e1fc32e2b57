/*
 * Defines the item category browse window, whose SQL ends in an open where clause, and a lookup
 * that can narrow the listed categories with an extra condition. The type field is a combo
 * offering Barang or Jasa. SetReferences links a category's id to items' idkategori for the delete
 * check.
 */
#include "master/KategoriBarangUnit.h"

#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"

#include <QComboBox>
#include <QLineEdit>

TfrmDataKategoriBarang::TfrmDataKategoriBarang(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Kategori", "_Kategori", mnKategori, "DataKategori.fr3", "Kategori", "select * from kategori\nwhere true");
  setMinimumSize(622, 504);
  dbgDaftar->SetColumns({{"idkategori", "Id", 40, {}, false}, {"tipe", "Tipe", 70}, {"KodeKategori", "Kode", 90},
                         {"kategori", "Kategori", 200}});
  edtKodeKategori = static_cast<QLineEdit *>(AddField("edtKodeKategori", "KodeKategori", "Kode Kategori"));
  edtkategori = static_cast<QLineEdit *>(AddField("edtkategori", "kategori", "Kategori"));
  edttipe = static_cast<QComboBox *>(AddField("edttipe", "tipe", "Tipe", NDetailControl::dcCombo, {"Barang", "Jasa"}));
  AddRequired(edtKodeKategori, "Kode Kategori Barang");
  AddRequired(edtkategori, "Kategori Barang");
  SetReferences("idkategori", {{"barang", "idkategori"}});
}

void ShowDataKategori() { ShowListWindow<TfrmDataKategoriBarang>(mnKategori); }

static TDataKategoriBarang ReadKategori(const TOvDataSet &row) {
  return {row.Value("idkategori"), row.AsString("tipe"), row.AsString("KodeKategori"), row.AsString("kategori")};
}

TDataKategoriBarang CariKategori(const QString &keyword, const QString &filter) {
  // A form of its own, owned here, so the narrowed SQL never reaches a window opened from the
  // menu.
  std::unique_ptr<TfrmDataKategoriBarang> form(new TfrmDataKategoriBarang(nullptr));
  // The list's SQL ends with "where true" so that a condition can follow.
  if (keyword != "NewData" && !filter.trimmed().isEmpty()) form->SetListSQL(form->BaseSQL + "\nand (" + filter + ")");
  // On a pick, reads the row the list is positioned on; otherwise returns the default record,
  // whose idkategori is null.
  if (form->RunLookup(keyword)) return ReadKategori(*form->qryDaftar);
  return {};
}
