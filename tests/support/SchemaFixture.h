#pragma once
// A fresh, seeded database of the program for tests that need the real schema.

class TOvDB;

// Connects db (the shared OvDB when null) to the test server and builds this program's scratch
// database anew, as the database settings dialog creates it; db stays connected to it.
void CreateTestDatabase(TOvDB *db = nullptr);
// Connects another connection to the scratch database CreateTestDatabase built.
void ConnectToTestDatabase(TOvDB *db);
// The number of (item, warehouse) pairs whose kept stock balance differs from the sum of their
// stock card on db's current database; 0 when the balance is right.
long long StokSaldoMismatches(TOvDB *db = nullptr);

#include <QString>
// Everything a restore could change in a database, read through the shared connection: each
// table's rows (CHECKSUM TABLE), the routines and the triggers.
QString DatabaseFingerprint(const QString &database);
