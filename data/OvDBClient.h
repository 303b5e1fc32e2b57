#pragma once
// What every connection of the data module shares with the client library: how a handle is set up,
// and how a result's columns and rows become the program's fields and rows. For the data module's
// own units; nothing above data/ includes it.

#include "data/FetchedRows.h"

#include <mysql.h>

// Options of every connection of the program: character set, TCP, the session's SQL mode and
// isolation level (applied again by the client library on every reconnect of the handle).
// readTimeout: seconds a statement may go without an answer (or a write without progress).
MYSQL *NewConnectionHandle(unsigned readTimeout, unsigned connectTimeout = 5);

QVector<TFieldDef> ReadFields(MYSQL_RES *res);
TFetchedRows ReadResult(MYSQL_RES *res);
TPackedRows ReadPacked(MYSQL_RES *res);
