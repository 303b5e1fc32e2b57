#pragma once
// The kinds of document, in one table (documents/DocumentKinds.def) used by numbering, saving,
// posting, deleting and printing alike: where each kind is stored, how it is numbered, which
// stock-card procedure books it, which template prints it, which menu's rights cover it and its
// button on the ribbon, and the document a return refers to. Every list that must know all kinds is
// made from it (documents/KindLists.h, the menus, the ribbon, the installed routines, the windows
// registered per kind in framework/KindWindows.h): a kind is added there, not in those lists.

#include <QString>

class TOvDB;

// The kinds, indexed from 1 in the order of the table; the same index selects the printed document
// (CetakNota).
enum NDocumentKind {
  dkNone,
#define KIND(name, index, ...) dk##name = index,
#include "documents/DocumentKinds.def"
#undef KIND
  dkEnd
};
constexpr int DocumentKindCount = dkEnd - 1;

// A row of an item's activity tab: its label ("Mutasi Asal") and its warehouse column ("h.idgudang_asal").
struct TKindActivity {
  const char *label = nullptr;
  const char *gudang = nullptr;
};

// A kind's button on the ribbon, opening its list: its caption, the category of its action, the page
// and the group it sits in, its glyph and the colour of its tile.
struct TKindButton {
  const char *caption = nullptr;   // "Penjualan"
  const char *category = nullptr;  // "4. Transaksi"
  const char *page = nullptr;      // "Transaksi"
  const char *group = nullptr;     // "Transaksi"
  const char *glyph = nullptr;     // "✍"
  unsigned tile = 0;               // 0x2E7D32
};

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
  int idMenu;                // the menu whose rights cover the kind's commands, stored in `user_hakakses`
  // That menu as the rights matrix names it, the main window's action opening the kind's list and
  // that action's button.
  const char *menuCaption = nullptr;  // "Penjualan Barang"
  const char *menuAction = nullptr;   // "_PenjualanBarang"
  TKindButton button;
  // The name of its stock-card kind (stockKind) in the table `jenistransaksi`: "Penjualan".
  const char *stockKindName = nullptr;
  // The masters the kind's rows name, by column; null where it names none. A master in use is not
  // deleted, and these columns are where it is looked for. In the header:
  const char *employeeColumn = nullptr;  // "idkaryawan"
  const char *termColumn = nullptr;      // "idtermin"
  const char *customerColumn = nullptr;  // "idpelanggan"
  const char *supplierColumn = nullptr;  // "idsupplier"
  // In the lines:
  const char *itemColumn = nullptr;      // "kodebarang"
  const char *unitColumn = nullptr;      // "idsatuan"
  // The rows the kind adds to an item's activity tab, one per warehouse its lines move stock in: the
  // label and the warehouse column, "h." in the header, "d." in the lines. The warehouse columns are
  // also where a warehouse is in use.
  TKindActivity activities[2] = {};
  // The lines of every document of a period joined to their header, as the period list prints them,
  // ending in "where"; null when they are the printed document's rows (notaSQL) without its number.
  const char *periodLinesSQL = nullptr;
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

// The kind with index 1..DocumentKindCount.
const TDocumentDef &DocumentDef(int kind);
// The kind with this index, null outside 1..DocumentKindCount.
const TDocumentDef *FindDocumentDef(int kind);

// Each kind's entry by its name: DocJual, DocBeli...
#define KIND(name, ...) extern const TDocumentDef &Doc##name;
#include "documents/DocumentKinds.def"
#undef KIND

// The lines of every document of the kind in a period, joined to their header, ending in "where";
// the period condition is appended (TDocumentDef::periodLinesSQL).
QString PeriodLinesSQL(const TDocumentDef &kind);

// Makes sure `tempnomor` has the row of every kind; existing counters are kept.
// db: the connection to use, the shared one when null.
void InitTempNomor(TOvDB *db = nullptr);
// Issues the next number of a kind through sp_kode, e.g. "JL0000001"; empty when the kind has no
// numbering row. db: the connection to use, the shared one when null.
QString NewDocumentNumber(int kind, TOvDB *db = nullptr);
