#pragma once
// A return of goods from one posted document (its parent: a sale, a purchase). Each line may send
// back at most what the parent's line holds minus what the parent's other returns already took
// (documents/ReturnLimit.h); the line keeps that limit in a column of its own. The limit is checked when
// a quantity is typed and again inside the save and on posting (documents/DocumentChecks.h), against
// what other workstations stored meanwhile, with the parent locked and still posted; the save then
// marks the parent returned. The header is the same for every kind; a kind loads, lists and picks
// its lines.

#include "documents/Document.h"
#include "documents/LineTable.h"

#include <QDate>
#include <QVariant>

class TOvDataSet;

struct TReturnHeader {
  QString parent;        // the number of the document returned from
  QDate tanggalParent;   // its date
  QDate tanggal;
  // idgudang: where the goods come back into (a sale's return) or leave from (a purchase's own).
  QVariant idkaryawan, idgudang;
  // What the window shows beside the keys; pihak is the parent's customer or supplier.
  QString karyawan, asalgudang, pihak, alamat;
  QString memo;
  int iduser = 0;
};

class TReturnDoc : public TDocument {
public:
  TReturnHeader Header;

  TLineTable &Lines() override { return m_lines; }

  // The stored return; raises "Data tidak ditemukan" when there is none.
  virtual void Load(const QString &number) = 0;
  // The document returned from, with its date and party; raises "Data tidak ditemukan" when there is
  // none, and refuses one that is not posted. Another document than the current one empties the
  // lines.
  virtual void SetParent(const QString &number) = 0;
  // The line takes the parent's item in the parent line's unit, quantity 0, with what may still go
  // back as its limit; false (nothing changed) when the parent has no such item.
  virtual bool SetItem(const QVariant &lineKey, const QString &kodebarang) = 0;
  // Whether the parent gives the warehouse (a purchase's goods leave from where they came in).
  virtual bool WarehouseOfParent() const { return false; }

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
  // gudangColumn: the header's warehouse column.
  TReturnDoc(const TDocumentDef &def, const TDocumentDef &parent, const QString &linesTable, const char *columns,
             const QString &limitColumn, const char *gudangColumn, TOvDB *db);

  // Before the header takes parent parentNumber: the lines go when it is another document than the
  // current one (their items and limits are the old one's). Returns whether the parent changes.
  bool ChangeParent(const QString &parentNumber);
  // The header of a stored return from its row: its own columns, the parent's date as
  // "tanggalparent", the party's name as "pihak", the names "namakaryawan" and "asalgudang".
  void ReadHeader(const TOvDataSet &row);

  // What the line of parent `parentNumber` for item `kodebarang` may still send back, for a return
  // numbered `ownNumber` (SQL expressions of the outer query).
  QString LimitSQL(const QString &parentNumber, const QString &kodebarang, const QString &ownNumber) const;

  void ResetHeader(const QDate &today) override;
  void Validate() const override;
  THeaderRow HeaderRow() const override;
  // Marks the parent returned.
  void AfterBook(TOvDB *db, const QString &number) const override;

  TLineTable m_lines;

private:
  const TDocumentDef &m_parent;
  QString m_limitColumn;
  const char *m_gudangColumn;
};
