#pragma once
// What the kinds of document (documents/DocumentKinds.h) name, gathered from their entries for the
// places that must know every kind: the masters a kind's rows keep in use, an item's activity tab,
// the stock-card procedures, and the tables emptied and the stock-card kinds seeded with a new or
// emptied database. A kind added to the table is in these lists with nothing else to edit.

#include <QString>
#include <QStringList>
#include <QVector>

// The masters a document's rows name.
enum class NKindMaster { kmGudang, kmKaryawan, kmSatuan, kmTermin, kmPelanggan, kmSupplier, kmBarang };

struct TTableColumn {
  QString table;
  QString column;
  bool operator==(const TTableColumn &) const = default;
};

// The columns of the kinds' headers and lines that name the master, each table and column once, in
// the kinds' order. A warehouse's are the activities' warehouse columns.
QVector<TTableColumn> KindColumns(NKindMaster master);

// One select of an item's activity tab: its label, the kind's number column, line and header tables and
// the warehouse column ("h.idgudang_asal").
struct TKindActivityRow {
  QString label, number, detail, header, gudang;
};
// The activities of every kind, in the kinds' order.
QVector<TKindActivityRow> KindActivities();

// The stock-card procedures that book the kinds, each once, in the kinds' order.
QStringList KindProcedures();

// The kinds' header and line tables, each once, in the kinds' order.
QStringList KindTables();

// A row of the table `jenistransaksi`: a stock-card kind.
struct TStockKindRow {
  int id;
  QString name;
};
// The stock-card kinds the kinds book, each once, by id.
QVector<TStockKindRow> StockKinds();
