#pragma once
// The till's own copy of what it needs to ring up a sale from warehouse 1 without the server: every
// item with its barcode, name, units and their conversions, level-1 price, flags and a snapshot of
// its stock, kept in the workstation's local store (LocalStore.h). The first refresh loads it whole;
// later ones bring over only the items changed since the last, found by the catalogue's change
// counter (fn_versi_data, upgrade step 008).

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

class TOvDB;
class TLocalStore;
class QSqlQuery;

struct TCatalogUnit {
  int idsatuan = 0;
  QString satuan;
  double faktor = 1;  // base units in one of this unit (1 Box = 12 Pcs gives 12)
};

struct TCatalogItem {
  QString kodebarang;
  QString barcode;
  QString nama;
  QString tipe;  // "Barang" or "Jasa"
  TCatalogUnit satuan;            // the base unit, factor 1
  QVector<TCatalogUnit> konversi; // the other units of a multi-unit item
  QVariant harga;                 // level-1 selling price; null when the item has none
  QVariant idsatuanHarga;         // the unit that price is for (null: the base unit)
  bool berpajak = false;
  bool multisatuan = false;
  bool konsinyasi = false;
  bool tutup = false;
  double stok = 0;  // in warehouse 1, base units, as it was at the last refresh
};

// What a refresh did.
struct TCatalogRefresh {
  bool full = false;   // loaded whole (first time, another database, or a counter gone back)
  int items = 0;       // items written or removed in the copy
  qint64 versi = 0;    // the server's counter the copy now stands at
};

class TTillCatalog {
public:
  static constexpr int Gudang = 1;
  // db: the connection refreshes read through (best one of its own, so that a refresh does not hold
  // up the till's own statements).
  explicit TTillCatalog(TOvDB *db, const QString &fileName);
  ~TTillCatalog();
  TTillCatalog(const TTillCatalog &) = delete;
  TTillCatalog &operator=(const TTillCatalog &) = delete;

  // Brings the copy up to date with db's database, in one consistent read on the server and one
  // transaction in the store. Raises EDatabaseError when the server cannot be read; the copy then
  // stays as it was.
  TCatalogRefresh Refresh();
  // The item with this code, else the one with this barcode; none when the copy has neither.
  std::optional<TCatalogItem> Find(const QString &codeOrBarcode) const;
  // Items in the copy, and the counter it stands at (-1 before the first refresh).
  int Count() const;
  qint64 Versi() const;

private:
  void load(const QStringList &codes, bool all);
  void writeItems(const QString &where);
  void writeUnits(const QString &where);
  QString meta(const QString &key) const;
  void setMeta(const QString &key, const QString &value) const;
  TOvDB *m_db;
  std::unique_ptr<TLocalStore> m_store;
  std::unique_ptr<QSqlQuery> m_byCode, m_byBarcode, m_units;
};
