#pragma once
// A return of goods from one posted document (its parent: a sale, a purchase). Each line may send
// back at most what the parent's line holds minus what the parent's other returns already took
// (documents/ReturnLimit.h); the line keeps that limit in a column of its own. The limit is checked when
// a quantity is typed and again inside the save and on posting (documents/DocumentChecks.h), against
// what other workstations stored meanwhile, with the parent locked and still posted; the save then
// marks the parent returned. A kind gives its parent's number and its lines' table; it loads, lists
// and picks its lines.

#include "documents/Document.h"
#include "documents/LineTable.h"

class TReturnDoc : public TDocument {
public:
  TLineTable &Lines() override { return m_lines; }

  // After the quantity was typed: kept between 0 and the line's limit. Returns a notice for the
  // user when it was corrected, else empty.
  QString LineChanged(const QVariant &lineKey, const QString &field) override;
  // Whether any line returns a quantity.
  bool HasLines() const;
  // Whether a line holds what the user typed (a quantity or a memo): what another parent would lose.
  bool HasEnteredLines() const;

protected:
  // def: the return's kind, naming its parent's table, key and flag; parent: the parent's kind.
  // The lines are keyed by item code; limitColumn holds what the line may still send back.
  TReturnDoc(const TDocumentDef &def, const TDocumentDef &parent, const QString &linesTable, const char *columns,
             const QString &limitColumn, TOvDB *db);

  // The number of the document returned from, as the header holds it.
  virtual QString ParentNumber() const = 0;
  // Before the header takes parent parentNumber: the lines go when it is another document than the
  // current one (their items and limits are the old one's). Returns whether the parent changes.
  bool ChangeParent(const QString &parentNumber);

  // What the line of parent `parentNumber` for item `kodebarang` may still send back, for a return
  // numbered `ownNumber` (SQL expressions of the outer query).
  QString LimitSQL(const QString &parentNumber, const QString &kodebarang, const QString &ownNumber) const;

  void Validate() const override;
  // Marks the parent returned.
  void AfterBook(TOvDB *db, const QString &number) const override;

  TLineTable m_lines;

private:
  const TDocumentDef &m_parent;
  QString m_limitColumn;
};
