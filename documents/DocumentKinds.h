#pragma once
// The seven kinds of document, in one table used by numbering, saving, posting, deleting and
// printing alike: where each kind is stored, how it is numbered, which stock-card procedure books
// it, which template prints it, which menu's rights cover it, and the document a return refers to.

#include <QString>

class TOvDB;

// The kinds, indexed 1 to 7; the same index selects the printed document (CetakNota).
enum NDocumentKind {
  dkJual = 1, dkBeli, dkPenyesuaian, dkMutasi, dkReturJual, dkReturBeli, dkPenjualanPOS
};
constexpr int DocumentKindCount = 7;

struct TDocumentDef {
  NDocumentKind kind;
  const char *numbering;     // the numbering row's name in `tempnomor`, argument of sp_kode ("Jual")
  const char *prefix;        // of its numbers ("JL")
  const char *headerTable;   // "jual"
  const char *detailTable;   // "jualdetail"
  const char *numberColumn;  // "nonota", also the detail table's link column
  const char *procedure;     // the stock-card procedure, "sp_kartu_stok_jual"
  int stockKind;             // `jenistransaksi` of its stock-card rows
  const char *nota;          // the printed document's template in the report folder
  const char *notaSQL;       // the printed document's rows; the quoted number is appended
  int idMenu;                // the menu whose rights cover the kind's commands
  // A document that marks another (a sales return marks its sale `retur`): the column of this
  // header naming the other, the other's table, its key column and the flag column.
  const char *parentColumn = nullptr;
  const char *parentTable = nullptr;
  const char *parentKey = nullptr;
  const char *parentFlag = nullptr;
  // What posting set outside the stock card and un-posting or deleting gives back, run inside their
  // transaction once the document's stock-card rows are gone (a purchase: items' cost and level-1
  // price). Returns a notice for the user, or empty.
  QString (*unbook)(TOvDB *db, const QString &number) = nullptr;
  // The checks of the written document (documents/DocumentChecks.h) that its save runs and posting it
  // runs again, in the same transaction: before its stock card is booked (a transfer's stock in the
  // source, a return's parent and limits) and after (a sale leaves no stock below zero).
  void (*checkWritten)(TOvDB *db, const QString &number) = nullptr;
  void (*checkBooked)(TOvDB *db, const QString &number) = nullptr;
};

// The kind with index 1..7.
const TDocumentDef &DocumentDef(int kind);
// The kind with this index, null outside 1..7.
const TDocumentDef *FindDocumentDef(int kind);

extern const TDocumentDef &DocJual, &DocBeli, &DocPenyesuaian, &DocMutasi, &DocReturJual, &DocReturBeli,
    &DocPenjualanPOS;

// Makes sure `tempnomor` has the row of every kind; existing counters are kept.
// db: the connection to use, the shared one when null.
void InitTempNomor(TOvDB *db = nullptr);
// Issues the next number of a kind through sp_kode, e.g. "JL0000001"; empty when the kind has no
// numbering row. db: the connection to use, the shared one when null.
QString NewDocumentNumber(int kind, TOvDB *db = nullptr);
