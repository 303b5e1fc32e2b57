#pragma once
// The lines of a sale being rung up at the till or written on a sales invoice: one table definition
// for both, each document in its own table, so that opening one never clears the other's lines.
// Quantities and prices are in the line's unit; `nourut` is the line's key and its number on the
// stored sale.

#include "documents/LineTable.h"

class TSaleLines : public TLineTable {
public:
  static const char *const TillTable;     // "jualdetailtemp"
  static const char *const InvoiceTable;  // "jualnotatemp"

  explicit TSaleLines(const QString &name, TOvDB *db = nullptr);
  // Copies the lines with an item into `jualdetail` under the sale's number, on db.
  void WriteTo(TOvDB *db, const QString &nonota) const;
  // The statement WriteTo runs, for a save that sends it with others.
  QString WriteToSQL(const QString &nonota) const;

  // What a scan of the item meets on the sale, read in one round trip: its first line (null when
  // none), the base units on all its lines, and the base units in one unit of what the scan adds
  // (the line's unit when the item has a line, else newUnit).
  struct TItemOnSale {
    QVariant line;
    double baseQty = 0;
    double factor = 1;
  };
  TItemOnSale ItemOnSale(const QString &kodebarang, const QVariant &newUnit) const;
  // The statement that reads the same three values, into the variables named when into is given
  // ("@a, @b, @c"): a statement that changes the line on what it finds then follows in one round trip.
  QString ItemOnSaleSQL(const QString &kodebarang, const QVariant &newUnit, const QString &into = {}) const;
  // Base units (the item's own unit) in one unit idsatuan of the item: 12 for a box of 12.
  double Factor(const QString &kodebarang, const QVariant &idsatuan) const;
  // The base units of the item on every line but the one with key `except`.
  double BaseQty(const QString &kodebarang, const QVariant &except = {}) const;

  // An item on a sale in the unit of its line, as a key of the till's page warmer.
  static QString WarmingKey(const QString &kodebarang, const QVariant &idsatuan);
  // The query that reads the index pages the save of a sale of these items in warehouse idgudang
  // will write beside: where each item's stock card ends, by each of the card's keys, and where its
  // sale lines in that unit end.
  static QString SaveWarmingSQL(const QStringList &keys, const QVariant &idgudang);
};

// After a sale was booked, inside its transaction: refuses (EOvError "Stok <item> tidak
// mencukupi...") when an item of the sale now has less than nothing in the sale's warehouse, as
// when another workstation sold it since the lines were typed.
void CheckSaleStock(TOvDB *db, const QString &nonota);
