#pragma once
// The base of the invoice entry windows (a purchase, a sale): two header boxes side by side, the
// document's (its date, "Karyawan", "Gudang") and the party's (the party, "Alamat", "Termin" with
// "Jatuh Tempo", the due date the term gives from the document date), the lines with their unit
// column, and the memo and totals under them. It binds the shared header fields to a TInvoiceDoc;
// the descendant adds its party, its own fields and columns, and its item search.

#include "documents/InvoiceDocument.h"
#include "documents/Termin.h"
#include "framework/EntryForm.h"

class QDateEdit;
class QVBoxLayout;

class TfrmInvoiceEntry : public TfrmEntry {
  Q_OBJECT
public:
  using TfrmEntry::TfrmEntry;

  QDateEdit *dtpTglJatuhTempo = nullptr;
  THeaderField edtKaryawan, edtPenyimpanan, edtTermin;
  QLineEdit *edtAlamat = nullptr;
  QPlainTextEdit *Memo = nullptr;
  TNumberEdit *edtSubTotal = nullptr, *edtDiskPersen = nullptr, *edtDiskNominal = nullptr, *edtDiskNilai = nullptr,
              *edtTotal = nullptr;

  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudang(const QVariant &id, const QString &asalgudang);
  // The term and the due date it gives from the document date.
  void SetTermin(const TDataTermin &termin);
  // Subtotal, document discounts and total from the lines and the discount controls.
  void HitungTotal() override;

protected:
  using TTerminLookup = std::function<TDataTermin(const QString &keyword)>;

  // The window edits this invoice (owned by the descendant); called once by its constructor.
  void BindInvoice(TInvoiceDoc &document);
  // The document box's date, from which the due date counts.
  QDateEdit *AddDateRow(QFormLayout *form, const QString &name, const QString &label);
  // "Karyawan" and "Gudang", each with its search button.
  void AddKaryawanGudang(QFormLayout *form);
  // A read-only text of the party ("Alamat", "Telp").
  QLineEdit *AddPartyText(QFormLayout *form, const QString &name, const QString &label);
  // "Termin" with its search button, and "Jatuh Tempo".
  void AddTerminRows(QFormLayout *form);
  // The two header boxes over the lines; returns the window's layout, for what goes under them.
  QVBoxLayout *AddInvoiceBody(QGroupBox *document, QGroupBox *party);
  // The memo and the totals (AddTotals) under the lines.
  void AddInvoiceTotals(QBoxLayout *body, const QString &totalColor);
  // The lines' unit column: a chosen unit goes to the document, whose notice is shown.
  void SetUnitColumn(int column);
  // The searches of "Karyawan", "Gudang" and "Termin"; each starts from its edit's text and changes
  // nothing when cancelled.
  void OnHeaderLookups(THeaderLookup karyawan, THeaderLookup gudang, TTerminLookup termin);
  // The shared header fields; a descendant binds its own fields and calls these too (showing its
  // own first: the discounts, shown last here, write the controls back into the document).
  void DocumentToHeader() override;
  void HeaderToDocument() override;

private:
  TInvoiceDoc *m_invoice = nullptr;
  QDateEdit *m_date = nullptr;
};
