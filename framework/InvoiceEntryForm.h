#pragma once
// The invoice entry window (a purchase, a sale): two header boxes side by side, the document's (its
// date, "Karyawan", "Gudang") and the party's (the party, "Alamat", "Termin" with "Jatuh Tempo", the
// due date the term gives from the document date), the lines with their unit column, and the memo
// and totals under them. It edits a TInvoiceDoc; what differs between the sides (names, captions,
// columns, the party's search) is data in a TInvoiceWindowDef, and the side adds its item search.

#include "documents/InvoiceDocument.h"
#include "documents/Termin.h"
#include "framework/DBGrid.h"
#include "framework/EntryForm.h"

#include <QSize>
#include <memory>

class QDateEdit;
class QVBoxLayout;

// A party as its search gives it; id is null when nothing was chosen.
struct TInvoiceParty {
  QVariant id;
  QString nama, alamat, telp;
  QVariant idharga;  // a customer's price level
};

struct TInvoiceWindowDef {
  // "frmJualBarang", "Penjualan", the fixed size, the boxes' "Data Penjualan  " and "Data Pelanggan  ",
  // the date's picker and label ("dtpTglJual", "Tanggal Jual"), the total's colour.
  struct TWindow {
    QString form, caption;
    QSize size;
    QString documentGroup, partyGroup, date, dateLabel, totalColor;
  } window;
  // The party's edit, label and search button ("edtPelanggan", "Pelanggan", "btnCariPelanggan");
  // whether the party's "Telp" shows and whether the party's own note number ("No. Nota") is kept.
  struct TParty {
    QString edit, label, button;
    bool telp = false, note = false;
  } party;
  // A footer under the lines with "Subtotal =" under this column and the subtotal under its own;
  // no footer when empty.
  QString subtotalUnder;
  QVector<TGridColumn> columns;
  QStringList editable;
  int unitColumn = 0;
  std::function<std::unique_ptr<TInvoiceDoc>()> newDocument;
  std::function<TInvoiceParty(const QString &keyword)> searchParty;
  // The searches of "Karyawan", "Gudang" and "Termin", and a new invoice's employee.
  struct TLookups {
    THeaderLookup karyawan, gudang;
    std::function<TDataTermin(const QString &keyword)> termin;
    std::function<THeaderChoice()> userKaryawan;
  } lookups;
};

class TfrmInvoiceEntry : public TfrmEntry {
  Q_OBJECT
public:
  TfrmInvoiceEntry(const TInvoiceWindowDef &def, QObject *owner, QWidget *parent);
  ~TfrmInvoiceEntry() override;

  QVariant PriceLevel;  // the customer's idharga
  TInvoiceDoc &Invoice() { return *m_doc; }

  // A stored un-posted invoice by its number (raises "Data tidak ditemukan" when there is none), else
  // a new one by the user's employee.
  void Open(const QString &number);
  // Fills the window from a stored invoice; raises "Data tidak ditemukan" when there is none.
  void LoadInvoice(const QString &number);
  void SetPihak(const TInvoiceParty &party);
  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudang(const QVariant &id, const QString &asalgudang);
  // The term and the due date it gives from the document date.
  void SetTermin(const TDataTermin &termin);
  // Subtotal, document discounts and total from the lines and the discount controls.
  void HitungTotal() override;

protected:
  // The header's lookups, for the sides; tests find them by their object names.
  THeaderField edtPihak, edtKaryawan, edtPenyimpanan, edtTermin;
  // The header and the totals, for the sides; tests find them by their object names.
  QDateEdit *dtpTanggal, *dtpTglJatuhTempo;
  QLineEdit *edtNoNota = nullptr;  // the party's own note number, where it is kept
  QLineEdit *edtAlamat, *edtTelp = nullptr;
  QPlainTextEdit *Memo = nullptr;
  TNumberEdit *edtSubTotal = nullptr, *edtDiskPersen = nullptr, *edtDiskNominal = nullptr, *edtDiskNilai = nullptr,
              *edtTotal = nullptr;
  TGridFooter *ftrTemp = nullptr;  // the subtotal under the lines, where it stands

  // Party, employee and term, then a side's own checks (CheckMore).
  void CheckHeader() override;
  virtual void CheckMore() {}
  void DocumentToHeader() override;
  void HeaderToDocument() override;

private:
  void createControls();
  QLineEdit *addPartyText(QFormLayout *form, const QString &name, const QString &label);
  // The lines' unit column: a chosen unit goes to the document, whose notice is shown.
  void setUnitColumn(int column);

  TInvoiceWindowDef m_def;
  std::unique_ptr<TInvoiceDoc> m_doc;
};
