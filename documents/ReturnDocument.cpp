/*
 * Holds the header and line rules shared by sales and purchase returns. It reads and writes the
 * header, keeps a typed quantity between 0 and the line's limit, and empties the lines when the
 * parent changes. On booking, it flags the parent as returned. Each kind passes its own limit
 * column and warehouse column, and builds its line limits through ReturnLimitSQL.
 */
#include "documents/ReturnDocument.h"

#include "documents/DocumentChecks.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/ReturnLimit.h"

// Lines keyed by item code; the last text is how the line table inserts a blank line.
TReturnDoc::TReturnDoc(const TDocumentDef &def, const TDocumentDef &parent, const QString &linesTable,
                       const char *columns, const QString &limitColumn, const char *gudangColumn, TOvDB *db)
  : TDocument(def, db), m_lines(linesTable, "kodebarang", columns, "(kodebarang) values ('')", Connection()),
    m_parent(parent), m_limitColumn(limitColumn), m_gudangColumn(gudangColumn) {}

// Both dates start at today.
void TReturnDoc::ResetHeader(const QDate &today) {
  Header = TReturnHeader();
  Header.tanggalParent = today;
  Header.tanggal = today;
}

void TReturnDoc::ReadHeader(const TOvDataSet &row) {
  TReturnHeader &d = Header;
  // Reset first, so fields missing from the row do not keep the previous return's values.
  d = TReturnHeader();
  d.parent = row.AsString(Def().parentColumn);
  d.tanggalParent = row.Value("tanggalparent").toDate();
  d.tanggal = row.Value("tanggal").toDate();
  d.idkaryawan = row.Value("idkaryawan");
  d.karyawan = row.AsString("namakaryawan");
  d.idgudang = row.Value(m_gudangColumn);
  d.asalgudang = row.AsString("asalgudang");
  d.pihak = row.AsString("pihak");
  d.alamat = row.AsString("alamat");
  d.memo = row.AsString("memo");
  d.iduser = row.AsInteger("iduser");
}

// The return is always written posted, with the warehouse stored in the kind's own column.
THeaderRow TReturnDoc::HeaderRow() const {
  const TReturnHeader &h = Header;
  return {{"tanggal", FormatDate("yyyy-mm-dd", h.tanggal)},
          {Def().parentColumn, h.parent},
          {"idkaryawan", KeyValue(h.idkaryawan)},
          {m_gudangColumn, KeyValue(h.idgudang)},
          {"memo", h.memo},
          {"iduser", QString::number(h.iduser)},
          {"posting", "1"}};
}

QString TReturnDoc::LimitSQL(const QString &parentNumber, const QString &kodebarang, const QString &ownNumber) const {
  return ReturnLimitSQL(Def(), m_parent, parentNumber, kodebarang, ownNumber);
}

// Only qty edits are checked. Above the limit the quantity drops to the limit with the kind's
// notice; below 0 it becomes 0. E.g. limit 7 and typed 9 give 7.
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

// A line with only a memo counts too.
bool TReturnDoc::HasEnteredLines() const { return m_lines.Count("qty<>0 or coalesce(memo,'')<>''") > 0; }

bool TReturnDoc::ChangeParent(const QString &parentNumber) {
  // The same number changes nothing, and the typed lines stay.
  if (parentNumber == Header.parent) return false;
  m_lines.Clear();
  return true;
}

void TReturnDoc::Validate() const {
  if (!HasLines()) RaiseError("Detail barang yang diretur harus diisi");
}

void TReturnDoc::AfterBook(TOvDB *db, const QString &) const {
  // Sets the parent's flag column to "1" on the parent's row, through the db of the save.
  UpdateData(Def().parentTable, {Def().parentFlag}, {"1"}, {Def().parentKey}, {Header.parent}, true, db);
}
