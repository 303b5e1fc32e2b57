#pragma once
// Finding items: the direct read by code or barcode that scanners and entry screens use, and the
// search query behind the item search window.

#include <QString>
#include <QVariant>

// An item as the searches return it, with the warehouse, the price level's selling price per base
// unit and the stock in that warehouse. kodebarang is empty when nothing was found or chosen.
struct TDataBarang {
  QString kodebarang;
  QString barcode;
  QString nama;
  QString memo;
  QString tipe;
  QString satuan;
  QString asalgudang;
  QVariant idkategori;
  QVariant idgudang;
  QVariant idsatuan;
  QVariant berpajak, multisatuan, konsinyasi, tutup;
  double hargapokok = 0;
  double hargajual = 0;
  double totalstok = 0;
};

// The item search query: one row per item, warehouse of the item and price level, ending with the
// line "where true" so that callers can append their conditions.
QString BarangSearchSQL();

// The item whose code or barcode equals the text exactly (first row the server returns).
TDataBarang GetBarang(const QString &kodeOrBarcode);
// The same, preferring the row of the given warehouse and price level: the till sells from one
// warehouse at one price level. The item is found even when it has no row there (no stock then).
TDataBarang GetBarang(const QString &kodeOrBarcode, int idGudang, int idHarga);

class TOvDataSet;
// Copies the current row of a search query into the record.
TDataBarang DataBarangFromRow(const TOvDataSet &row);

#include "framework/DataForm.h"

// The item search window ("Cari Produk"), used only as a lookup.
class TfrmCariBarang : public TfrmData {
  Q_OBJECT
public:
  explicit TfrmCariBarang(QObject *owner = nullptr);
};

// The item the user picks in the search window opened on keyword; extraSQL is appended to the
// search query after a line break (conditions beginning with " and ", grouping, having). kodebarang
// is empty when nothing was picked.
TDataBarang CariBarang(const QString &keyword, const QString &extraSQL = {});
// The same over a query of the caller's own with the columns of the search query.
TDataBarang CariBarangSQL(const QString &keyword, const QString &searchSQL);
