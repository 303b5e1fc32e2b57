#pragma once
// The scripts that install the program's database and the runner that sends them to the server
// statement by statement. The database settings dialog drives these; nothing here shows a window.

#include <QString>
#include <QStringList>
#include <functional>

class TOvDB;

// The scripts carried by the program (resources ":/schema/sql/<file>").
enum class NSchemaScript {
  ssCreate,            // the tables
  ssKeys,              // the first version's secondary indexes; may run again on an existing database
  ssVersions,          // the table of upgrade steps applied and the upgrade claim; may run again
  ssProcedures,        // the stock-card procedures and sp_kode, each replacing its older version; delimiter "$$"
  ssStokSaldo,         // the stock balance per item and warehouse and its triggers; delimiter "$$"
  ssVersiKatalog,      // the triggers of the catalogue's change counter on the items' tables; delimiter "$$"
  ssTruncateSeed,      // empties the data tables and inserts the fixed rows
  ssRights,            // the rights of the seeded levels
  ssLaporan,           // what the reports need: the cost on the stock card, the card's date index,
                       // remembered filters, the report menus' rights; delimiter "$$"
  ssSampleMaster,
  ssSampleTransaksi
};
QString SchemaScript(NSchemaScript script);
// The routines of the procedure script: the stock-card procedures of the document kinds and those tied
// to none (adding stock, sp_kode, fn_konversi).
QStringList SchemaRoutines();

// Told about a statement the server refused: the server's message and the statement's text.
using TScriptErrorReport = std::function<void(const QString &message, const QString &statement)>;

// Splits a script at the delimiter, leaving delimiters inside quotes and comments alone.
// Pieces holding nothing but blanks and comments are dropped; a comment travels with the
// statement after it.
QStringList SplitScript(const QString &script, const QString &delimiter);

// Sends each statement of a script in order. The first refused statement is reported and its
// EDatabaseError propagates; nothing after it runs.
class TScriptRunner {
public:
  explicit TScriptRunner(TOvDB *db, TScriptErrorReport report = {});
  QString Delimiter = ";";
  void Run(const QString &script);
private:
  TOvDB *m_db;
  TScriptErrorReport m_report;
};

// Creates the database on the server db is connected to and makes it db's current database:
// tables, indexes, procedures, seed rows, rights and every numbering row. On a database that
// already has tables it stops at the first CREATE TABLE.
void CreateDatabase(TOvDB *db, const QString &database, const TScriptErrorReport &report = {});
// Empties the data of db's current database back to the seed rows, then restores the rights of
// the seeded levels and every numbering row, so that both seeded users can work again.
void EmptyDatabase(TOvDB *db, const TScriptErrorReport &report = {});
// Runs the master sample script.
void FillMasterSample(TOvDB *db, const TScriptErrorReport &report = {});
// Brings db's current database up to this version, as every connect does: the upgrade steps it
// lacks (UpgradeSchema, refusing a database newer than the program), then the stock balance when its
// triggers are missing and the procedures once when they are not all of this version. Does nothing
// when it holds no stock card (not a database of this program).
void ApplyKeys(TOvDB *db, const TScriptErrorReport &report = {});
// Brings a database just restored from a backup up to this version: the upgrade steps, the procedures, and
// the stock balance recounted under triggers, all made anew by the current account (a backup
// carries them with the account they were made by, which the restoring server may not have).
void PrepareRestoredDatabase(TOvDB *db, const TScriptErrorReport &report = {});
// (Re)creates the stock-card procedures and sp_kode for the current account.
void InstallProcedures(TOvDB *db, const TScriptErrorReport &report = {});
// (Re)creates the stock balance table and its triggers and fills the table from the stock card,
// in one transaction that holds off writers of the card until the balance agrees with it.
void InstallStokSaldo(TOvDB *db, const TScriptErrorReport &report = {});
// (Re)creates the triggers that stamp the items' tables with the catalogue's change counter, on a
// database that has its columns (upgrade step 008); on an older one it does nothing.
void InstallVersiKatalog(TOvDB *db, const TScriptErrorReport &report = {});
// The tables the create script makes.
QStringList ProgramTables();
// What database on db's server lacks to be a complete database of this program: its tables, the
// stock-card procedures and sp_kode, the rights of the user levels and the numbering rows. Empty
// when nothing is missing.
QStringList MissingProgramParts(TOvDB *db, const QString &database);
// What TOvDB::RestoreDB checks a restored database with (MissingProgramParts; the restored tables
// brought up to this version and a fresh database made by CreateDatabase to compare them with) and
// repairs the live one with (ApplyKeys).
struct TRestoreSchema;
TRestoreSchema RestoreSchema();
// Removes the triggers of the stock card (the balance, the cost written with each row, the daily
// sales), for a bulk load of the card; the next ApplyKeys puts them back and recounts the balance
// and the daily sales.
void DropStokSaldoTriggers(TOvDB *db);
// Counts anew from the card the daily sales and sales returns per item and warehouse (jual_harian),
// per hour and user (jual_kasir), and the daily movement of every item and warehouse (stok_harian),
// and the months of both (jual_bulanan, stok_bulanan), on a connection of its own beside db that
// waits as long as the counting takes.
void RebuildJualHarian(TOvDB *db);
