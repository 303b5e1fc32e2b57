/*
 * Walks every document kind from 1 to DocumentKindCount through DocumentDef and gathers the
 * entries each list below needs. Duplicates are dropped as they come, so the first kind naming an
 * entry fixes its place. The functions share no state and can be called in any order. StockKinds
 * is the only one that reorders its result, sorting it by id after the duplicates are removed.
 */
#include "documents/KindLists.h"

#include "documents/DocumentKinds.h"

#include <algorithm>

namespace {

// An empty column means the kind has no such master and adds nothing. A pair already present is
// skipped, so the first kind naming it decides its position in the list.
void addOnce(QVector<TTableColumn> &list, const QString &table, const QString &column) {
  const TTableColumn c{table, column};
  if (!column.isEmpty() && !list.contains(c)) list << c;
}

// The table of an activity's warehouse column: "h." the header, "d." the lines.
QString warehouseTable(const TDocumentDef &d, const QString &gudang) {
  // Only the "d." prefix is tested; any other value, "h." included, maps to the header table.
  return gudang.startsWith("d.") ? d.detailTable : d.headerTable;
}

}  // namespace

QVector<TTableColumn> KindColumns(NKindMaster master) {
  QVector<TTableColumn> list;
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    switch (master) {
    case NKindMaster::kmGudang:
      // Each activity with a warehouse column adds it, and mid(2) drops the two-character prefix:
      // "h.idgudang_asal" becomes the header table with column idgudang_asal.
      for (const TKindActivity &a : d.activities)
        if (a.gudang) addOnce(list, warehouseTable(d, a.gudang), QString(a.gudang).mid(2));
      break;
    case NKindMaster::kmKaryawan: addOnce(list, d.headerTable, d.employeeColumn); break;
    case NKindMaster::kmTermin: addOnce(list, d.headerTable, d.termColumn); break;
    case NKindMaster::kmPelanggan: addOnce(list, d.headerTable, d.customerColumn); break;
    case NKindMaster::kmSupplier: addOnce(list, d.headerTable, d.supplierColumn); break;
    case NKindMaster::kmSatuan: addOnce(list, d.detailTable, d.unitColumn); break;
    case NKindMaster::kmBarang: addOnce(list, d.detailTable, d.itemColumn); break;
    }
  }
  return list;
}

// Activities without a label are left out. The warehouse column keeps its "h." or "d." prefix
// here, unlike in KindColumns.
QVector<TKindActivityRow> KindActivities() {
  QVector<TKindActivityRow> rows;
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    for (const TKindActivity &a : d.activities)
      if (a.label) rows << TKindActivityRow{a.label, d.numberColumn, d.detailTable, d.headerTable, a.gudang};
  }
  return rows;
}

// A procedure shared by several kinds is listed once, at the place of the first kind that uses it.
QStringList KindProcedures() {
  QStringList names;
  for (int k = 1; k <= DocumentKindCount; ++k)
    if (!names.contains(DocumentDef(k).procedure)) names << DocumentDef(k).procedure;
  return names;
}

// For each kind the header table comes before its detail table, and a table shared by several
// kinds appears once.
QStringList KindTables() {
  QStringList tables;
  for (int k = 1; k <= DocumentKindCount; ++k)
    for (const char *table : {DocumentDef(k).headerTable, DocumentDef(k).detailTable})
      if (!tables.contains(table)) tables << table;
  return tables;
}

QVector<TStockKindRow> StockKinds() {
  QVector<TStockKindRow> rows;
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    if (std::none_of(rows.begin(), rows.end(), [&d](const TStockKindRow &r) { return r.id == d.stockKind; }))
      rows << TStockKindRow{d.stockKind, d.stockKindName};
  }
  // Removing duplicates by id before sorting keeps, for each id, the name of the first kind that
  // carries it.
  std::sort(rows.begin(), rows.end(), [](const TStockKindRow &a, const TStockKindRow &b) { return a.id < b.id; });
  return rows;
}
