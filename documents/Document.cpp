#include "documents/Document.h"

#include "documents/DocumentOps.h"
#include "documents/DocumentSave.h"
#include "documents/LineTable.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"

TDocument::TDocument(const TDocumentDef &def, TOvDB *db) : m_def(def), m_db(db ? db : OvDB) {}

void TDocument::Reset(const QDate &today) {
  Number.clear();
  Lines().Clear();
  ResetHeader(today);
}

QString TDocument::NoNumberingMessage() const {
  return QString("Penomoran \"%1\" belum tersedia di database.").arg(m_def.numbering);
}

QString TDocument::DrawNumber(TOvDB *db) const { return NewDocumentNumber(m_def.kind, db); }

void TDocument::CheckBooked(TOvDB *db, const QString &number) const {
  if (m_def.checkBooked) m_def.checkBooked(db, number);
}

QString TDocument::Save() {
  Validate();
  // Taken once, before the first attempt: a save retried after a deadlock writes the same header.
  QStringList fields, values;
  for (const THeaderColumn &column : HeaderRow()) {
    fields << column.field;
    values << column.value;
  }
  const QString stored = Number;
  QString number;
  SaveDocument([&](TOvDB *db) {
    if (!stored.isEmpty()) {
      number = stored;
      // The card rows go while the header and lines they were booked from are still as they were:
      // the card's triggers take the rows' sales back out of the daily sales by them. The header
      // is locked first, as every other change of a document does.
      db->Fetch(QString("select 1 from %1 where %2=%3 for update").arg(m_def.headerTable, m_def.numberColumn,
                                                                      QuoteText(stored)));
      DeleteStockCard(m_def, stored, db);
      UpdateData(m_def.headerTable, fields, values, {m_def.numberColumn}, {stored}, true, db);
      DeleteData(m_def.detailTable, {m_def.numberColumn}, {stored}, true, db);
    } else {
      LockRows(db);
      number = DrawNumber(db);
      if (number.isEmpty()) RaiseError(NoNumberingMessage());
      InsertData(m_def.headerTable, QStringList{m_def.numberColumn} + fields, QStringList{number} + values, true, db);
    }
    WriteLines(db, number);
    if (m_def.checkWritten) m_def.checkWritten(db, number);
    if (Draft) {
      db->Execute(QString("update %1 set posting=0 where %2=%3").arg(m_def.headerTable, m_def.numberColumn,
                                                                  QuoteText(number)));
      return;
    }
    BookStockCard(m_def.procedure, number, db);
    CheckBooked(db, number);
    AfterBook(db, number);
  }, m_db, [this] { return Lines().Carry(); });
  Number = number;
  return number;
}
