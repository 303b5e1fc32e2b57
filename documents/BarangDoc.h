#pragma once
// The item being edited ("Data Produk"): its own fields, its selling price per price level, its
// unit conversions and the warehouses that store it. The rows live in scratch tables of the
// connection (barang_hargatemp, barang_satuantemp, barang_stoktemp) until Save writes the item and
// all its rows in one transaction. The editor window binds its grids to those tables and shows
// what this raises; this shows nothing itself. Refusals raise EOvError with the text the user sees.

#include <QString>
#include <QVariant>

class TOvDB;

// The item's own row in barang.
struct TBarangHeader {
  QString kodebarang;
  QString barcode;
  QString nama;
  QString memo;
  QString tipe;         // "Barang" or "Jasa"
  QVariant idkategori;
  QVariant idsatuan;    // the base unit
  double hargapokok = 0;
  bool berpajak = false;
  bool multisatuan = false;
  bool konsinyasi = false;
  bool tutup = false;
  int iduser = 0;
};

class TBarangDoc {
public:
  // The scratch rows as the editor's grids show them.
  static const char *const HargaSQL;
  static const char *const SatuanSQL;
  static const char *const StokSQL;
  static constexpr int HargaLevels = 16;

  // Creates the scratch tables on db (the shared connection when null) when missing and empties them.
  explicit TBarangDoc(TOvDB *db = nullptr);

  // A new item: no rows.
  void New();
  // The stored item kode: its row and its price, conversion and warehouse rows (with their stock).
  void Load(const QString &kode);
  bool IsNew() const { return m_isNew; }
  // The stored code of a loaded item.
  const QString &OldKode() const { return m_oldKode; }
  // The fields as loaded or last saved.
  const TBarangHeader &Header() const { return m_header; }

  // Adds the price levels 1..HargaLevels that have no row yet.
  void AddHargaLevels();
  // The level's selling price; a null value leaves the level without a price (not saved).
  void SetHargaJual(int idharga, const QVariant &hargajual);
  // The level's price is per unit idsatuan; a level without a price gets 0.
  void SetHargaSatuan(int idharga, const QVariant &idsatuan, const QString &satuan);

  // A conversion of unit idsatuan to the base unit, one to one until SetJumlahAsli; it replaces the
  // conversion of unit replaced when that is not null. A unit already converted keeps its numbers.
  void SetKonversi(const QVariant &replaced, const QVariant &idsatuan, const QString &satuan,
                   const QVariant &idsatuanAsli, const QString &satuanAsli);
  // How many base units one idsatuanKonv holds.
  void SetJumlahAsli(const QVariant &idsatuanKonv, double jumlahasli);
  // Refuses conversions that hold no base units.
  void CheckKonversi() const;

  // True when the item has stock in the warehouse: that warehouse keeps its row.
  bool GudangBerstok(const QVariant &idgudang) const;
  // Stores the item in warehouse idgudang, instead of warehouse replaced when that is not null.
  void SetGudang(const QVariant &replaced, const QVariant &idgudang, const QString &asalgudang);

  // Checks the fields and the conversions (when multisatuan), refuses a barcode another item has
  // (naming that item), then writes the item and all its rows in one transaction, or nothing. A stored item's code changes only while nothing uses it.
  void Save(const TBarangHeader &header);

  // A barcode for an item without one: an EAN-13 of the shop's own range (prefix 2) with a valid
  // check digit, after the highest one in use (unique once saved: Save refuses duplicates).
  static QString NewInStoreBarcode(TOvDB *db = nullptr);
  // Empty, or the warning for a 13-digit barcode whose check digit does not fit (likely a misread).
  static QString BarcodeCheckWarning(const QString &barcode);

  // The item's movements over all document kinds, by date.
  static QString AktifitasSQL(const QString &kode);

private:
  void empty();
  TOvDB *m_db;
  bool m_isNew = true;
  QString m_oldKode;
  TBarangHeader m_header;
};

// True when a document line or the stock card uses the item; inside a transaction on db the rows
// found stay locked against deletion until it ends.
bool BarangDipakai(const QString &kode, TOvDB *db);
