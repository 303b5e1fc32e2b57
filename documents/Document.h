#pragma once
// A document being edited, apart from any window: its kind, its number (empty while it is new),
// and the one writer every kind saves through. A kind's class holds its header and lines and
// applies its rules; the window only binds widgets to it and shows what it raises (EOvError).

#include "documents/DocumentKinds.h"

#include <QString>
#include <QVariant>
#include <QVector>

class TLineTable;
class TOvDB;
class QDate;

// A column of a document's header and the value its save writes there, as SQL text ("null" bare).
// Each column stands beside its value, so that the two cannot drift apart.
struct THeaderColumn {
  QString field;
  QString value;
};
// A header as saved: its columns without the number, in the order they are written.
using THeaderRow = QVector<THeaderColumn>;

class TDocument {
public:
  explicit TDocument(const TDocumentDef &def, TOvDB *db = nullptr);
  virtual ~TDocument() = default;

  const TDocumentDef &Def() const { return m_def; }
  TOvDB *Connection() const { return m_db; }
  // The stored document's number; empty for a new one.
  QString Number;
  bool IsNew() const { return Number.isEmpty(); }
  // The lines being edited.
  virtual TLineTable &Lines() = 0;
  // A new document dated today, without lines.
  void Reset(const QDate &today);

  // Validates, then as one unit of work: a new number and header (new), or the stored header
  // rewritten with its lines and stock-card rows removed (stored); the lines; the kind's checks of
  // the written document (TDocumentDef::checkWritten), the stock card and the checks after booking
  // (checkBooked); what the kind marks elsewhere. Returns the number. On any
  // failure nothing is stored and Number stays as it was.
  QString Save();
  // A new document saved as a draft: stored un-posted, its stock card not booked (a purchase
  // suggested by the reorder list, checked and posted later from its list).
  bool Draft = false;

  // After field of the line with this key was typed: the line recomputed by the kind's rules.
  // Returns a notice for the user (a quantity cut back, say), else empty.
  virtual QString LineChanged(const QVariant & /*lineKey*/, const QString & /*field*/) { return {}; }

protected:
  // The header of a new document dated today.
  virtual void ResetHeader(const QDate & /*today*/) {}
  // Refuses (EOvError) a document that must not be saved.
  virtual void Validate() const {}
  // The header as the save writes it.
  virtual THeaderRow HeaderRow() const = 0;
  // Writes the lines into the kind's detail table under number, on db.
  virtual void WriteLines(TOvDB *db, const QString &number) const = 0;
  // First in the save of a new document: locks the rows of other tables the save will change, so
  // that waiting for another workstation happens before the number is drawn and no save waits
  // while holding the numbering row.
  virtual void LockRows(TOvDB * /*db*/) const {}
  // After booking: flags on other documents (a return marks its sale).
  virtual void AfterBook(TOvDB * /*db*/, const QString & /*number*/) const {}
  // The number a new document is stored under, drawn inside its save's transaction; empty when the
  // kind has no numbering row. A till's sale rung up offline brings the number it was printed with.
  virtual QString DrawNumber(TOvDB *db) const;
  // After booking the stock card, inside the transaction: the kind's checks of the booked document.
  virtual void CheckBooked(TOvDB *db, const QString &number) const;
  // The refusal when the kind has no numbering row.
  virtual QString NoNumberingMessage() const;

private:
  const TDocumentDef &m_def;
  TOvDB *m_db;
};
