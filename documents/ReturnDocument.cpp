#include "documents/ReturnDocument.h"

#include "documents/DocumentChecks.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/ReturnLimit.h"

TReturnDoc::TReturnDoc(const TDocumentDef &def, const TDocumentDef &parent, const QString &linesTable,
                       const char *columns, const QString &limitColumn, TOvDB *db)
  : TDocument(def, db), m_lines(linesTable, "kodebarang", columns, "(kodebarang) values ('')", Connection()),
    m_parent(parent), m_limitColumn(limitColumn) {}

QString TReturnDoc::LimitSQL(const QString &parentNumber, const QString &kodebarang, const QString &ownNumber) const {
  return ReturnLimitSQL(Def(), m_parent, parentNumber, kodebarang, ownNumber);
}

QString TReturnDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  if (field != "qty") return {};
  const double qty = m_lines.Value(lineKey, "qty").toDouble();
  const double limit = m_lines.Value(lineKey, m_limitColumn).toDouble();
  if (qty > limit) {
    m_lines.Update(lineKey, {"qty"}, {limit});
    return ReturnOverLimitMessage(Def());
  }
  if (qty < 0) {
    m_lines.Update(lineKey, {"qty"}, {0});
    return "Qty retur tidak boleh negatif";
  }
  return {};
}

bool TReturnDoc::HasLines() const { return m_lines.Count("qty>0") > 0; }

bool TReturnDoc::HasEnteredLines() const { return m_lines.Count("qty<>0 or coalesce(memo,'')<>''") > 0; }

bool TReturnDoc::ChangeParent(const QString &parentNumber) {
  if (parentNumber == ParentNumber()) return false;
  m_lines.Clear();
  return true;
}

void TReturnDoc::Validate() const {
  if (!HasLines()) RaiseError("Detail barang yang diretur harus diisi");
}

void TReturnDoc::AfterBook(TOvDB *db, const QString &) const {
  UpdateData(Def().parentTable, {Def().parentFlag}, {"1"}, {Def().parentKey}, {ParentNumber()}, true, db);
}
