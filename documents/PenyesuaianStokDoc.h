#pragma once
// A stock adjustment being written (a stock count): for items in chosen warehouses the counted
// quantity against the system stock at the moment of the count, its date and time ("Qty Before").
// A line stores the difference and the stock it was counted against; saving writes the document and
// books the differences on the stock card, at the count's time, as one unit of work.

#include "documents/Document.h"
#include "documents/LineTable.h"
#include "documents/ItemSearchQuery.h"

#include <QDate>
#include <QTime>
#include <QList>
#include <utility>
#include <QVariant>

struct TPenyesuaianStokHeader {
  QDate tanggal;
  QTime jam;  // when the shelves were counted; what moved later that day is not in "Qty Before"
  QVariant idtipe, idkaryawan;
  // What the window shows beside the keys.
  QString tipe, karyawan;
  QString memo;
  int iduser = 0;
};

class TPenyesuaianStokDoc : public TDocument {
public:
  explicit TPenyesuaianStokDoc(TOvDB *db = nullptr);

  TPenyesuaianStokHeader Header;
  TLineTable &Lines() override { return m_lines; }

  // The stored adjustment as it was typed: each line's stock before as stored and its count, that
  // stock plus the stored adjustment, so saving it untouched stores the same adjustments (a line
  // stored without its stock reads it from the card). Raises "Data tidak ditemukan" when there is none.
  void Load(const QString &nostoktaking);
  // The line takes the item in the warehouse (either may be null to keep the line's own): name,
  // unit, cost price and the stock before. A line not counted yet starts counted at that stock;
  // a counted one keeps its count against the new stock. False when the item does not exist.
  bool SetItem(const QVariant &lineKey, const QVariant &kodebarang, const QVariant &idgudang);
  // After the count was typed: the line counts as counted and its adjustment follows. Returns a
  // notice when the count was corrected (below zero), else empty.
  QString LineChanged(const QVariant &lineKey, const QString &field) override;
  // A new date: the stock before of every line depends on it, so the lines go.
  void SetTanggal(const QDate &tanggal);
  // A new time of the same day: every line reads its stock before again; counts typed stay.
  void SetJam(const QTime &jam);
  // Lines whose count was never typed.
  int UncountedLines() const;
  // The value of the counted stock at the lines' prices.
  double Total() const;
  // The stock of the item in the warehouse at the count's date and time, without this document's
  // own stock-card rows; both arguments are SQL expressions.
  QString StokBeforeSQL(const QString &kodebarang, const QString &idgudang) const;
  // The adjustment types (`stoktaking_tipe`): id and name.
  QList<std::pair<QVariant, QString>> Tipes() const;
  // What the item search lists: one row per item and warehouse where it is kept, with the cost
  // price as its price and the stock before as its stock.
  TItemSearchFilter SearchFilter() const;

protected:
  void ResetHeader(const QDate &today) override;
  void Validate() const override;
  THeaderRow HeaderRow() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;

private:
  // The date and time of the count, and the document once stored: what its stock before is read at.
  TStockMoment stockMoment() const;
  TLineTable m_lines;
};
