#pragma once
// The item catalogue ("Daftar Produk"): every item with its base unit, category, level-1 selling
// price per base unit and total stock, and under it the current item's stock per warehouse.
// Several rows can be selected for their barcode labels.
// Adding and changing open the item editor; deleting removes the item with its prices,
// conversions and storage rows as one unit, and not at all while documents use the item.

#include "framework/DataForm.h"

class TfrmDataBarang : public TfrmData {
  Q_OBJECT
public:
  explicit TfrmDataBarang(QObject *owner = nullptr);

  // Opens "Cetak Label" for the selected rows (the current row when none is selected).
  void CetakLabel();

  void _InsertExecute() override;
  void _EditExecute() override;
  void _DeleteExecute() override;
  // Re-reads the list and the current item's warehouses.
  void RefreshAll();

protected:
  void dsDaftarDataChange() override;

private:
  void refreshStok();
  QString m_stokKode;
  // The window's controls; tests find them by their object names.
  TOvDataSet *qryStok = nullptr;  // the current item's warehouses
  TDBGrid *dbgStok = nullptr;
  QToolButton *btnCetakLabel = nullptr;  // barcode labels of the selected items
};

void ShowDataBarang();
// Deletes the item and its price, conversion and storage rows in one transaction. Refused with
// "Data sudah digunakan, jadi tidak bisa dihapus" (nothing deleted) while a document line or a
// stock-card row uses the item.
void HapusBarang(const QString &kode);
