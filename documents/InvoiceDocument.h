#pragma once
// What a purchase and a sales invoice share: a dated document of one warehouse, written by an
// employee for a party (the customer, the supplier), with a payment term and its due date, a
// percent and an amount discount on the whole, and a memo; its lines carry their own subtotals.
// Loading and saving the header is the same for both; what differs is data of the side (the
// party's table, what is read along with it, the supplier's own note number) and the lines' rules,
// which the kind adds.

#include "documents/Document.h"

#include <QDate>
#include <QVariant>

class TOvDataSet;

struct TInvoiceHeader {
  QDate tanggal;
  QDate jatuhtempo;
  QVariant idkaryawan, idgudang, idtermin;
  QVariant idpihak;  // the party: the customer or the supplier
  QVariant idharga;  // a customer's price level
  QString nonota;    // a supplier's own note number
  // What the window shows beside the keys.
  QString karyawan, asalgudang, termin, pihak, alamat, telp;
  double diskpersen = 0;
  double disknilai = 0;
  QString memo;
  int iduser = 0;
};

// A side's party as its header stores it: the party's table and key column ("pelanggan",
// "idpelanggan"), the party's columns read along (", p.idharga"), and the header's column of the
// party's own note number (null: none).
struct TInvoiceSide {
  const char *partyTable;
  const char *partyKey;
  const char *partyColumns;
  const char *noteColumn;
};

class TInvoiceDoc : public TDocument {
public:
  TInvoiceDoc(const TInvoiceDoc &) = delete;
  TInvoiceDoc &operator=(const TInvoiceDoc &) = delete;

  TInvoiceHeader Header;

  // The stored invoice with every field it keeps; raises "Data tidak ditemukan" when there is none.
  void Load(const QString &number);
  // The line's unit; returns a notice for the user when the line was corrected, else empty.
  virtual QString SetLineUnit(const QVariant &lineKey, const QVariant &idsatuan, const QString &satuan) = 0;

  // The sum of the lines' subtotals.
  double SubTotal() const;
  // The percent discount as an amount of the current lines.
  double DiskNominal() const;
  // What is due: the subtotal less both discounts.
  double Total() const;

protected:
  TInvoiceDoc(const TDocumentDef &def, const TInvoiceSide &side, TOvDB *db);
  // The kind's lines; called once by the kind's constructor.
  void BindLines(TLineTable &lines) { m_invoiceLines = &lines; }
  // The stored lines of invoice `number` into the (emptied) line table, the header read already.
  virtual void LoadLines(const QString &number) = 0;

  void ResetHeader(const QDate &today) override;
  THeaderRow HeaderRow() const override;

private:
  const TInvoiceSide &m_side;
  TLineTable *m_invoiceLines = nullptr;
};
