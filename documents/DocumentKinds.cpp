/*
 * Builds the constant table of kinds from DocumentKinds.def and checks at compile time that each
 * entry sits at its index. It exposes entries by name and index, and derives a kind's period SQL
 * from its print SQL when it has none of its own. It also seeds the numbering rows and draws new
 * numbers through sp_kode.
 */
#include "documents/DocumentKinds.h"

#include "documents/DocumentChecks.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/PurchasePrices.h"
#include "documents/SaleLines.h"
#include "data/UserRights.h"

namespace {

// Each KIND line of the .def file contributes its initializer, so array position follows the
// file's order.
constexpr TDocumentDef Kinds[DocumentKindCount] = {
#define KIND(name, index, ...) __VA_ARGS__,
#include "documents/DocumentKinds.def"
#undef KIND
};

TOvDB *connection(TOvDB *db) { return db ? db : OvDB; }

// Each entry is in its index's place: an entry put before another, or two entries of one index, fail
// to build.
constexpr bool entriesInOrder() {
  for (int k = 0; k < DocumentKindCount; ++k)
    if (Kinds[k].kind != k + 1) return false;
  return true;
}
static_assert(entriesInOrder());

}  // namespace

// Binds each Doc<name> reference to the entry at index - 1.
#define KIND(name, index, ...) const TDocumentDef &Doc##name = Kinds[index - 1];
#include "documents/DocumentKinds.def"
#undef KIND

const TDocumentDef *FindDocumentDef(int kind) {
  // dkNone (0), negatives and indexes above DocumentKindCount give nullptr.
  return kind >= 1 && kind <= DocumentKindCount ? &Kinds[kind - 1] : nullptr;
}

const TDocumentDef &DocumentDef(int kind) {
  Q_ASSERT(FindDocumentDef(kind));
  return Kinds[kind - 1];
}

QString PeriodLinesSQL(const TDocumentDef &kind) {
  if (kind.periodLinesSQL) return kind.periodLinesSQL;
  // The printed document's rows end in "where <alias>.<number column>=": the period takes its place.
  QString sql = kind.notaSQL;
  // lastIndexOf finds the final " where ". For "... where h.nonota=" the truncate keeps everything
  // up to and including "where", dropping " h.nonota=".
  const int where = sql.lastIndexOf(" where ");
  Q_ASSERT(where >= 0 && sql.endsWith(QString(kind.numberColumn) + '='));
  sql.truncate(where + int(qstrlen(" where")));
  return sql;
}

void InitTempNomor(TOvDB *db) {
  TOvSQL sql;
  sql.TableName = "tempnomor";
  sql.SetFields({"idnomor", "noakhir", "prefix", "tabel"});
  sql.SetKeyFields({"idnomor", "noakhir", "prefix"});
  sql.InsertMode = NInsertMode::imUpdate;
  sql.Quote = false;
  for (const TDocumentDef &d : Kinds)
    sql.AddValues({QString::number(d.kind), "0", QuoteText(d.prefix), QuoteText(d.numbering)});
  connection(db)->Execute(sql.GetInsertSQL());
}

QString NewDocumentNumber(int kind, TOvDB *db) {
  TOvStoredProc &proc = *connection(db)->FProc;
  // The connection's shared procedure object is closed first to clear the previous call. Only the
  // numbering name is passed, and the new number is read back from parameter 1.
  proc.Close();
  proc.ProcedureName = "sp_kode";
  proc.Params = {QString(DocumentDef(kind).numbering)};
  proc.ExecProc();
  return proc.Param(1).toString();
}
