#include "master/SupplierUnit.h"

#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/NumberEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TfrmDataSupplier::TfrmDataSupplier(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Supplier", "_Supplier", mnSupplier, "DataSupplier.fr3", "Supplier", "select * from supplier");
  setMinimumSize(858, 462);
  dbgDaftar->SetColumns({{"idsupplier", "ID", 40}, {"nama", "Nama", 160}, {"penanggungjawab", "Penanggung Jawab", 130},
                         {"telp", "Telp", 90}, {"alamat", "Alamat", 200}, {"fax", "Fax", 90}});
  edtnama = static_cast<QLineEdit *>(AddField("edtnama", "nama", "Nama Supplier"));
  edtpenanggungjawab = static_cast<QLineEdit *>(AddField("edtpenanggungjawab", "penanggungjawab", "Penanggung Jawab"));
  edtalamat = static_cast<QPlainTextEdit *>(AddField("edtalamat", "alamat", "Alamat", NDetailControl::dcMemo));
  edttelp = static_cast<QLineEdit *>(AddField("edttelp", "telp", "Telp"));
  edtmaxpiutang = static_cast<TNumberEdit *>(AddField("edtmaxpiutang", "maxpiutang", "Max Piutang", NDetailControl::dcNumber));
  edtfax = static_cast<QLineEdit *>(AddField("edtfax", "fax", "Fax"));
  // No screen changes the balance; it is shown only.
  edtsaldopiutang = static_cast<QLineEdit *>(AddDisplayField("edtsaldopiutang", "saldopiutang", "Saldo Piutang"));
  edthppenanggungjawab = static_cast<QLineEdit *>(AddField("edthppenanggungjawab", "hppenanggungjawab", "HP Penanggung Jawab"));
  AddRequired(edtnama, "Nama Supplier");
  AddRequired(edtpenanggungjawab, "Nama Penanggung Jawab");
  AddRequired(edtalamat, "Alamat");
  AddRequired(edthppenanggungjawab, "HP Penanggung Jawab");
  AddRequired(edttelp, "Telp Supplier");
  SetReferences("idsupplier", {{"beli", "idsupplier"}});
}

void ShowDataSupplier() { ShowListWindow<TfrmDataSupplier>(mnSupplier); }

static TDataSupplier ReadSupplier(const TOvDataSet &row) {
  TDataSupplier d;
  d.idsupplier = row.Value("idsupplier");
  d.nama = row.AsString("nama");
  d.penanggungjawab = row.AsString("penanggungjawab");
  d.alamat = row.AsString("alamat");
  d.telp = row.AsString("telp");
  d.fax = row.AsString("fax");
  d.maxpiutang = row.AsFloat("maxpiutang");
  d.saldopiutang = row.AsFloat("saldopiutang");
  return d;
}

TDataSupplier CariSupplier(const QString &keyword) { return RunListLookup<TfrmDataSupplier>(keyword, ReadSupplier); }
