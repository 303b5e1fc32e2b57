/*
 * Runs a long query on its own TLongQuery behind a wait dialog that polls it for completion and
 * can cancel it, then returns the query's rows.
 */
#include "framework/LongRead.h"

#include "data/LongQuery.h"
#include "data/OvDBModule.h"
#include "ui/BackgroundWait.h"

TPackedRows ReadLongRows(QWidget *parent, const QString &caption, const QString &sql) {
  TLongQuery query(*OvDB, sql);
  query.Start();
  WaitInBackground(parent, {.title = "Laporan",
                            .caption = caption,
                            .objectName = "dlgMembaca",
                            .done = [&] { return query.Finished(); },
                            .cancel = [&] { query.Cancel(); }});
  return query.TakeRows();
}
