/*
 * A return document whose lines may not take back more than the parent document still has to give.
 * LineChanged clamps a typed qty while the user edits. CheckWritten checks again on the server,
 * against the lines as written, with the parent row locked. AfterBook then marks the parent.
 */
#include "data/ReturnDocument.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/ReturnLimit.h"

// The working lines are keyed by kodebarang. A new blank line starts with an empty kodebarang.
TReturnDoc::TReturnDoc(const TDocumentDef &def, const TDocumentDef &parent, const QString &linesTable,
                       const char *columns, const QString &limitColumn, TOvDB *db)
  : TDocument(def, db), m_lines(linesTable, "kodebarang", columns, "(kodebarang) values ('')", Connection()),
    m_parent(parent), m_limitColumn(limitColumn) {}

QString TReturnDoc::LimitSQL(const QString &parentNumber, const QString &kodebarang, const QString &ownNumber) const {
  return ReturnLimitSQL(Def(), m_parent, parentNumber, kodebarang, ownNumber);
}

// Only qty edits are checked. The limit is applied before the sign: with a limit of 3, typing 5
// stores 3 and returns the over-limit message, and typing -2 stores 0.
QString TReturnDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  if (field != "qty") return {};
  const double qty = m_lines.Value(lineKey, "qty").toDouble();
  const double limit = m_lines.Value(lineKey, m_limitColumn).toDouble();
  if (qty > limit) {
    m_lines.Update(lineKey, {"qty"}, {limit});
    return OverLimitMessage();
  }
  if (qty < 0) {
    m_lines.Update(lineKey, {"qty"}, {0});
    return "Qty retur tidak boleh negatif";
  }
  return {};
}

// Lines left at qty 0 do not count, so a return whose lines are all zero fails Validate.
bool TReturnDoc::HasLines() const { return m_lines.Count("qty>0") > 0; }

void TReturnDoc::Validate() const {
  if (!HasLines()) RaiseError("Detail barang yang diretur harus diisi");
}

void TReturnDoc::CheckWritten(TOvDB *db, const QString &number) const {
  const TDocumentDef &d = Def();
  const QString parentNumber = ParentNumber();
  // The parent is locked until the commit: it cannot be un-posted while its goods go back.
  const QVariant posting = db->GetSQLValue(QString("select coalesce(posting,0) from ") + d.parentTable + " where " +
                                           d.parentKey + "=" + QuoteText(parentNumber) + " for update");
  if (posting.isNull()) RaiseError(ParentGoneMessage());
  if (posting.toInt() != 1) RaiseError(NotPostedMessage(parentNumber));
  // Another workstation may have returned the same goods since the lines were typed.
  const QString num = d.numberColumn;
  // Counts this return's written lines whose qty exceeds what remains, excluding its own lines
  // through ownNumber. Coalescing to 0 makes an item the parent never held count as over the
  // limit.
  const qlonglong over =
      db->GetSQLValue(QString("select count(*) from ") + d.detailTable + " r join " + d.headerTable + " rh on rh." +
                      num + "=r." + num + " where r." + num + "=" + QuoteText(number) + " and r.qty > coalesce(" +
                      LimitSQL(QString("rh.") + d.parentColumn, "r.kodebarang", "r." + num) + ",0)",
                      NFieldKind::fkInteger)
          .toLongLong();
  if (over > 0) RaiseError(OverLimitMessage());
}

// Sets the parent's flag column to 1 on the same connection, db.
void TReturnDoc::AfterBook(TOvDB *db, const QString &) const {
  UpdateData(Def().parentTable, {Def().parentFlag}, {"1"}, {Def().parentKey}, {ParentNumber()}, true, db);
}
