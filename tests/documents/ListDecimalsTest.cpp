// The inventory lists and the till's reprint list show quantities and amounts with the decimals
// they have: 0,125 kg is not 0,13, and a total of 12.500,5 is not 12.501.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/DBGrid.h"
#include "framework/DataDtlOptForm.h"
#include "inventory/MutasiBarangUnit.h"
#include "inventory/PenyesuaianStokUnit.h"
#include "documents/PenyesuaianStokDoc.h"
#include "pos/PenjualanPOSReprintUnit.h"
#include "tests/documents/ShopFixture.h"

#include <QAction>

namespace {

QString cell(TDBGrid *grid, int row, const QString &field) {
  return grid->model()->data(grid->model()->index(row, grid->ColumnOfField(field))).toString();
}

// The detail grid's text of field on the first line of the listed document.
QString lineText(TfrmDataDtlOpt &list, const QString &numberColumn, const QString &number, const QString &field) {
  list.show();
  list._Filter->trigger();
  ClickRow(&list, numberColumn, number);
  return cell(Child<TDBGrid>(&list, "dbgDtl"), 0, field);
}

}  // namespace

class ListDecimals : public ShopFixture {};

TEST_F(ListDecimals, QuantitiesAndAmountsShowTheDecimalsTheyHave) {
  const QString mt = StoredTransfer(0.125);
  TfrmDocumentList transfers(MutasiListDef());
  EXPECT_EQ(lineText(transfers, "nomutasistok", mt, "qty"), "0,125");

  TPenyesuaianStokDoc count;
  count.Reset(Today);
  count.Header.idtipe = 5;
  count.Header.idkaryawan = 1;
  count.Header.iduser = 1;
  const QVariant key = NewLine(count.Lines());
  count.SetItem(key, "B", 1);
  count.Lines().Update(key, {"qty"}, {20.5});  // counted half a piece more than the card holds
  count.LineChanged(key, "qty");
  const QString st = count.Save();
  TfrmDocumentList counts(PenyesuaianListDef());
  EXPECT_EQ(lineText(counts, "nostoktaking", st, "qty"), "0,5");
  EXPECT_EQ(lineText(counts, "nostoktaking", st, "harga"), "1.000");  // B's cost since BL9000002

  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idgudang, subtotal, diskpersen, disknilai, iduser, posting) "
          "values ('JP0000001', curdate(), 1, 1, 12500.5, 0, 0, 1, 1), "
          "('JP0000002', curdate(), 1, 1, 15000, 0, 0, 1, 1)");
  TfrmPenjualanPOSReprint reprint;
  ASSERT_EQ(Child<TOvDataSet>(&reprint, "qryNota")->RecordCount(), 2);
  EXPECT_EQ(cell(Child<TDBGrid>(&reprint, "dbgNota"), 0, "total"), "15.000");
  EXPECT_EQ(cell(Child<TDBGrid>(&reprint, "dbgNota"), 1, "total"), "12.500,5");
}
