/*
 * Defines the supplier browse window, its lookup and the check for a duplicate name before a
 * supplier is saved. qryDaftarBeforePost runs the inherited checks first, then counts the other
 * suppliers with the same trimmed name and asks the user whether to save anyway. ReadSupplier
 * copies the columns, the debt limit and balance among them, into the record that CariSupplier
 * returns.
 */
#include "master/SupplierUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/NumberEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TfrmDataSupplier::TfrmDataSupplier(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Supplier", "_Supplier", mnSupplier, "DataSupplier.fr3", "Supplier", "select * from supplier");
  setMinimumSize(858, 462);
  dbgDaftar->SetColumns({{"idsupplier", "ID", 40, {}, false}, {"nama", "Nama", 160}, {"penanggungjawab", "Penanggung Jawab", 150},
                         {"telp", "Telp", 105}, {"alamat", "Alamat", 200}, {"fax", "Fax", 90}});
  edtnama = static_cast<QLineEdit *>(AddField("edtnama", "nama", "Nama Supplier"));
  edtpenanggungjawab = static_cast<QLineEdit *>(AddField("edtpenanggungjawab", "penanggungjawab", "Penanggung Jawab"));
  edtalamat = static_cast<QPlainTextEdit *>(AddField("edtalamat", "alamat", "Alamat", NDetailControl::dcMemo));
  edttelp = static_cast<QLineEdit *>(AddField("edttelp", "telp", "Telp"));
  // A number field; ReadSupplier reads this column back as a float.
  edtmaxpiutang = static_cast<TNumberEdit *>(AddField("edtmaxpiutang", "maxpiutang", "Max Hutang", NDetailControl::dcNumber));
  edtfax = static_cast<QLineEdit *>(AddField("edtfax", "fax", "Fax"));
  // What the shop owes the supplier (the columns keep their historic names). No screen changes the
  // balance; it is shown only.
  edtsaldopiutang = static_cast<QLineEdit *>(AddDisplayField("edtsaldopiutang", "saldopiutang", "Saldo Hutang"));
  edthppenanggungjawab = static_cast<QLineEdit *>(AddField("edthppenanggungjawab", "hppenanggungjawab", "HP Penanggung Jawab"));
  AddRequired(edtnama, "Nama Supplier");
  AddRequired(edtpenanggungjawab, "Nama Penanggung Jawab");
  AddRequired(edtalamat, "Alamat");
  AddRequired(edttelp, "Telp Supplier");
  AddRequired(edthppenanggungjawab, "HP Penanggung Jawab");
  SetReferences("idsupplier", KindColumns(NKindMaster::kmSupplier));
}

void TfrmDataSupplier::qryDaftarBeforePost() {
  // The inherited checks run first and can stop the save before the name query below is run.
  TfrmDataDtl::qryDaftarBeforePost();
  // Two suppliers may share a name (branches of one firm), but usually it is the same one typed
  // twice: the user decides, No being the answer Enter gives.
  const QString nama = edtnama->text().trimmed();
  // A new record has a null id, so it is compared with every supplier; a record already saved is
  // left out of its own count. For example, renaming supplier 7 to Maju counts the rows with
  // trim(nama)='Maju' and idsupplier<>7.
  const QVariant id = qryDaftar->Value("idsupplier");
  const QString others = id.isNull() ? QString() : " and idsupplier<>" + QString::number(id.toLongLong());
  // The name goes into the SQL through QuoteText. A count of 0 lets the save go ahead without
  // asking.
  if (GetSQLValue("select count(*) from supplier where trim(nama)=" + QuoteText(nama) + others,
                  NFieldKind::fkInteger).toLongLong() == 0)
    return;
  // Declining puts the focus back on the name and calls Abort, so the record is not posted.
  if (!Confirm("Supplier dengan nama \"" + nama + "\" sudah ada.\r\nTetap simpan?", NConfirmDefault::cdNo)) {
    edtnama->setFocus();
    Abort();
  }
}

void ShowDataSupplier() { ShowListWindow<TfrmDataSupplier>(mnSupplier); }

// maxpiutang and saldopiutang are read as floats; the other columns are read as text.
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
