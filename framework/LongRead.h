#pragma once
// Rows that may take long to read (a report over a big shop): read on a connection and a thread of
// their own, the screen alive, with a "Batal" that stops the read on the server.

#include "data/FetchedRows.h"

#include <QString>

class QWidget;

// The rows of sql, read like the shared connection would. Raises EAbort (nothing said) when the
// user cancelled, and the read's EDatabaseError when it failed.
TPackedRows ReadLongRows(QWidget *parent, const QString &caption, const QString &sql);
