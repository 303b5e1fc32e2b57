#include "documents/DocumentOps.h"

#include "documents/DocumentSave.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <functional>

namespace {

QString where(const TDocumentDef &d, const QString &number) {
  return QString(" where ") + d.numberColumn + "=" + QuoteText(number);
}

// Sets the posting flag from one state to the other; false when the document was not in `from`.
bool switchPosting(TOvDB *db, const TDocumentDef &d, const QString &number, int from, int to) {
  db->Execute(QString("update ") + d.headerTable + " set posting=" + QString::number(to) + where(d, number) +
              " and coalesce(posting,0)=" + QString::number(from));
  return db->AffectedRows() == 1;
}

// Refuses (EOvError) to un-post or delete a document that a document of another kind refers to
// (a sale with a return): that one's stock card and limits rest on this one.
void refuseWhenReferenced(TOvDB *db, const TDocumentDef &d, const QString &number) {
  for (int kind = 1; kind <= DocumentKindCount; ++kind) {
    const TDocumentDef &child = DocumentDef(kind);
    if (!child.parentTable || QString(child.parentTable) != d.headerTable) continue;
    const QVariant first = db->GetSQLValue(QString("select min(") + child.numberColumn + ") from " + child.headerTable +
                                           " where " + child.parentColumn + "=" + QuoteText(number));
    if (!first.isNull())
      RaiseError("Dokumen " + number + " sudah diretur (" + first.toString() +
                 "), jadi tidak dapat di-unposting atau dihapus.");
  }
}

}  // namespace

void DeleteStockCard(const TDocumentDef &d, const QString &number, TOvDB *db) {
  (db ? db : OvDB)->Execute("delete from kartu_stok where kodetransaksi=" + QuoteText(number) +
                            " and jenistransaksi=" + QString::number(d.stockKind));
}

namespace {

// Switches the posting flag and then does the rest of the change, all in one transaction; nothing
// happens when the document was no longer in `from`.
NDocumentOutcome switchAndRun(const TDocumentDef &d, const QString &number, TOvDB *db, int from, int to,
                              const std::function<void(TOvDB *)> &rest) {
  NDocumentOutcome outcome = NDocumentOutcome::doDone;
  SaveDocument([&](TOvDB *c) {
    outcome = NDocumentOutcome::doChanged;
    if (!switchPosting(c, d, number, from, to)) return;
    rest(c);
    outcome = NDocumentOutcome::doDone;
  }, db);
  return outcome;
}

}  // namespace

NDocumentOutcome PostDocument(const TDocumentDef &d, const QString &number, TOvDB *db) {
  return switchAndRun(d, number, db, 0, 1, [&](TOvDB *c) {
    // What was true when it was saved may not be now (its goods sold elsewhere while it was
    // un-posted): the checks of a save, with their refusals.
    if (d.checkWritten) d.checkWritten(c, number);
    BookStockCard(d.procedure, number, c);
    if (d.checkBooked) d.checkBooked(c, number);
  });
}

namespace {

// The kind's un-booking after its stock-card rows are gone; its notice (of the last attempt) to notice.
void unbook(const TDocumentDef &d, const QString &number, TOvDB *db, QString *notice) {
  if (!d.unbook) return;
  const QString said = d.unbook(db, number);
  if (notice) *notice = said;
}

}  // namespace

NDocumentOutcome UnpostDocument(const TDocumentDef &d, const QString &number, TOvDB *db, QString *notice) {
  return switchAndRun(d, number, db, 1, 0, [&](TOvDB *c) {
    refuseWhenReferenced(c, d, number);
    DeleteStockCard(d, number, c);
    unbook(d, number, c, notice);
  });
}

NDocumentOutcome DeleteDocument(const TDocumentDef &d, const QString &number, TOvDB *db, QString *notice) {
  NDocumentOutcome outcome = NDocumentOutcome::doDone;
  SaveDocument([&](TOvDB *c) {
    outcome = NDocumentOutcome::doChanged;
    // Lock the header; a posted or vanished document is not deleted.
    auto header = c->Fetch(QString("select coalesce(posting,0)") + (d.parentColumn ? QString(", ") + d.parentColumn : QString()) +
                           " from " + d.headerTable + where(d, number) + " for update");
    if (header.rows.empty() || header.rows.front()[0].toInt() != 0) return;
    refuseWhenReferenced(c, d, number);
    DeleteStockCard(d, number, c);
    unbook(d, number, c, notice);  // reads the lines, so before they go
    c->Execute(QString("delete from ") + d.detailTable + where(d, number));
    c->Execute(QString("delete from ") + d.headerTable + where(d, number));
    if (d.parentColumn && !header.rows.front()[1].isNull()) {
      const QString parent = QuoteText(header.rows.front()[1].toString());
      c->Execute(QString("update ") + d.parentTable + " set " + d.parentFlag + "=0 where " + d.parentKey + "=" + parent +
                 " and not exists (select 1 from " + d.headerTable + " where " + d.parentColumn + "=" + parent + ")");
    }
    outcome = NDocumentOutcome::doDone;
  }, db);
  return outcome;
}
