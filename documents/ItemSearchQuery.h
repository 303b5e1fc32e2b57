#pragma once
// Finding items without a window: the direct read by code or barcode that scanners and entry
// screens use, and the query behind the item search for what a screen or a document wants listed.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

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
// line "where true".
QString BarangSearchSQL();

// The item whose code or barcode equals the text exactly (first row the server returns).
TDataBarang GetBarang(const QString &kodeOrBarcode);
// The same, preferring the row of the given warehouse and price level: the till sells from one
// warehouse at one price level. The item is found even when it has no row there (no stock then).
class TOvDB;
TDataBarang GetBarang(const QString &kodeOrBarcode, int idGudang, int idHarga, TOvDB *db = nullptr);

class TOvDataSet;
// Copies the current row of a search query into the record.
TDataBarang DataBarangFromRow(const TOvDataSet &row);

// The moment a stock document sees the stock at: its date and time, without its own stock-card
// rows once it is stored.
struct TStockMoment {
  QDate tanggal;
  QTime jam;
  QString kodetransaksi;  // the document's number; empty while it is new
  int jenis = 0;          // its kind of stock-card row
};
// The stock of the item in the warehouse at the moment (both arguments are SQL expressions).
QString StockAtSQL(const TStockMoment &moment, const QString &kodebarang, const QString &idgudang);

// What the item search lists. Each field that is set narrows the rows; the search writes the values
// into its query itself (numbers as numbers, texts and times quoted).
struct TItemSearchFilter {
  // The rows of this warehouse only.
  std::optional<int> idgudang = std::nullopt;
  // The rows of this price level only.
  std::optional<int> idharga = std::nullopt;
  // The rows with stock above zero only.
  bool inStock = false;
  // One row per item, with its price of level idharga (1 when not set); an item without a price at
  // all is listed too. Buying needs the item, not the warehouses it is kept in.
  bool onePerItem = false;
  // Instead of the items: the lines of this purchase invoice, with the price paid and the quantity
  // bought in the price and stock columns (a purchase return takes back only what was bought). The
  // other fields do not apply.
  std::optional<QString> nofakturBeli = std::nullopt;
  // One row per item and warehouse where it is kept (barang_stok), at its cost as level 1, instead
  // of the price levels: what stock documents move and count (idharga and onePerItem do not apply).
  bool keptAtCost = false;
  // With keptAtCost: the stock at a document's moment instead of the kept balance.
  std::optional<TStockMoment> stockAt = std::nullopt;
};

// The item search's query for the filter.
QString ItemSearchSQL(const TItemSearchFilter &filter);
