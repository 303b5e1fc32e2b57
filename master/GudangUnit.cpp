#include "master/GudangUnit.h"

#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"

#include <QLineEdit>

TfrmDataGudang::TfrmDataGudang(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Gudang", "_Gudang", mnGudang, "DataGudang.fr3", "Gudang", "select * from gudang");
  setMinimumSize(623, 423);
  dbgDaftar->SetColumns({{"idgudang", "Id", 50, Qt::AlignCenter}, {"asalgudang", "Asal Toko / Gudang", 220}});
  edtasalgudang = static_cast<QLineEdit *>(AddField("edtasalgudang", "asalgudang", "Asal Toko / Gudang"));
  AddRequired(edtasalgudang, "Asal Toko / Gudang");
  // The documents' warehouse columns and the stock card; sales and item storage also refer to warehouses
  // through foreign keys, which refuse the delete with the same message.
  SetReferences("idgudang", KindColumns(NKindMaster::kmGudang) + QVector<TReference>{{"kartu_stok", "idgudang"}});
}

void ShowDataGudang() { ShowListWindow<TfrmDataGudang>(mnGudang); }

static TDataGudang ReadGudang(const TOvDataSet &row) { return {row.Value("idgudang"), row.AsString("asalgudang")}; }

TDataGudang CariGudang(const QString &keyword) { return RunListLookup<TfrmDataGudang>(keyword, ReadGudang); }

THeaderChoice GudangChoice(const QString &keyword) {
  const TDataGudang chosen = CariGudang(keyword);
  return {chosen.idgudang, chosen.asalgudang};
}
