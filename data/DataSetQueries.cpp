/*
 * Opens data sets on SQL through the shared connection or a given one; blank SQL leaves the set
 * unopened. RefreshData notes a bookmark or a first-field value, refreshes or opens the set, then
 * puts the cursor back by it.
 */
#include "data/DataSetQueries.h"

#include "data/OvDBModule.h"

std::unique_ptr<TOvDataSet> OpenQuery(const QString &sql, TOvDB *db) {
  auto ds = std::make_unique<TOvDataSet>(db ? db : OvDB);
  ds->SetSQL(sql);
  if (!sql.trimmed().isEmpty()) ds->Open();
  return ds;
}

std::unique_ptr<TOvDataSet> OpenReadOnlyQuery(const QString &sql) {
  auto ds = std::make_unique<TOvDataSet>(OvDB);
  ds->SetReadOnly(true);
  ds->SetSQL(sql);
  if (!sql.trimmed().isEmpty()) ds->Open();
  return ds;
}

void RefreshData(TOvDataSet *ds, int mode) {
  TOvDataSet::TBookmark mark = -1;
  QVariant first;
  const bool wasOpen = ds->Active();
  // Taken before the refresh because Refresh or Open may move the cursor; a closed or empty set
  // leaves mode 1 no value to locate.
  if (wasOpen && !ds->IsEmpty()) {
    if (mode == 0) mark = ds->GetBookmark();
    if (mode == 1 && ds->FieldCount() > 0) first = ds->Value(0);
  }
  if (wasOpen) ds->Refresh();
  else ds->Open();
  if (mode == 0 && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
  else if (mode == 1 && !first.isNull() && ds->FieldCount() > 0) ds->Locate(ds->Field(0).name, first);
  else if (mode == 2) ds->First();
}

void SortData(TOvDataSet *ds, const QString &fieldName) {
  // A new field sorts ascending, as list users expect; the same field again reverses the order.
  if (ds->SortFields().compare(fieldName, Qt::CaseInsensitive) != 0) ds->Sort(fieldName, false);
  else ds->Sort(fieldName, !ds->SortDescending());
}
