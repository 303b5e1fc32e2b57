/*
 * Defines the unit browse window, its lookup and a direct read by id. The delete check covers
 * items, their prices, both sides of their unit conversions and the document lines that
 * KindColumns lists for units.
 */
#include "master/SatuanUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"

#include <QLineEdit>

TfrmDataSatuan::TfrmDataSatuan(QObject *owner) : TfrmDataDtl(owner) {
  SetMaster("Data Satuan", "_Satuan", mnSatuan, "DataSatuan.fr3", "Satuan", "select * from satuan");
  setMinimumSize(623, 425);
  dbgDaftar->SetColumns({{"idsatuan", "ID", 50, Qt::AlignCenter, false}, {"kode", "Kode", 80}, {"satuan", "Satuan", 180}});
  edtkode = static_cast<QLineEdit *>(AddField("edtkode", "kode", "Kode"));
  // The unit code is limited to five characters as it is typed.
  edtkode->setMaxLength(5);
  edtsatuan = static_cast<QLineEdit *>(AddField("edtsatuan", "satuan", "Satuan"));
  AddRequired(edtkode, "Kode");
  AddRequired(edtsatuan, "Nama Satuan");
  // Items' units and every kind's lines (sales lines also through a foreign key).
  SetReferences("idsatuan", QVector<TReference>{{"barang", "idsatuan"}, {"barang_harga", "idsatuan"},
                                                {"barang_satuan", "idsatuan_konv"}, {"barang_satuan", "idsatuan_asli"}} +
                                KindColumns(NKindMaster::kmSatuan));
}

void ShowDataSatuan() { ShowListWindow<TfrmDataSatuan>(mnSatuan); }

static TDataSatuan ReadSatuan(const TOvDataSet &row) {
  return {row.Value("idsatuan"), row.AsString("kode"), row.AsString("satuan")};
}

TDataSatuan CariSatuan(const QString &keyword) { return RunListLookup<TfrmDataSatuan>(keyword, ReadSatuan); }

// A null id returns the empty record without running a query, and so does an id with no row;
// callers test idsatuan for null.
TDataSatuan GetSatuan(const QVariant &idSatuan) {
  if (idSatuan.isNull()) return {};
  auto q = OpenQuery("select * from satuan where idsatuan=" + QString::number(idSatuan.toLongLong()));
  return q->IsEmpty() ? TDataSatuan{} : ReadSatuan(*q);
}
