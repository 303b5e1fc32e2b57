/*
 * Sets up the payment-terms browse window on TfrmDataDtl: the list columns, one text field and
 * three number fields, a required name, and reference checks on idtermin. ShowDataTermin opens it
 * as a list window, and CariTermin runs it as a lookup, turning the chosen row into a TDataTermin.
 */
#include "master/TerminUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/NumberEdit.h"

#include <QLineEdit>

TfrmDataTermin::TfrmDataTermin(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Termin", "_Termin", mnTermin, "DataTermin.fr3", "Termin", "select * from termin");
  setMinimumSize(654, 423);
  dbgDaftar->SetColumns({{"idtermin", "Id", 60, {}, false}, {"termin", "Termin", 150}, {"hari", "Hari", 60},
                         {"bulan", "Bulan", 60}, {"tahun", "Tahun", 60}});
  edttermin = static_cast<QLineEdit *>(AddField("edttermin", "termin", "Nama Termin"));
  edthari = static_cast<TNumberEdit *>(AddField("edthari", "hari", "Hari", NDetailControl::dcNumber));
  edtbulan = static_cast<TNumberEdit *>(AddField("edtbulan", "bulan", "Bulan", NDetailControl::dcNumber));
  edttahun = static_cast<TNumberEdit *>(AddField("edttahun", "tahun", "Tahun", NDetailControl::dcNumber));
  AddRequired(edttermin, "Nama Termin");
  SetReferences("idtermin", KindColumns(NKindMaster::kmTermin));
}

void ShowDataTermin() { ShowListWindow<TfrmDataTermin>(mnTermin); }

static TDataTermin ReadTermin(const TOvDataSet &row) {
  // A null hari, bulan or tahun becomes a null QVariant, so an unset count stays distinct from 0.
  auto integer = [&row](const char *field) { return row.IsNull(field) ? QVariant() : QVariant(int(row.AsInteger(field))); };
  return {row.Value("idtermin"), integer("hari"), integer("bulan"), integer("tahun"), row.AsString("termin")};
}

TDataTermin CariTermin(const QString &keyword) { return RunListLookup<TfrmDataTermin>(keyword, ReadTermin); }
