#pragma once
// What a purchase and a sales invoice share: a dated document of one warehouse, written by an
// employee, with a payment term and its due date, a percent and an amount discount on the whole,
// and a memo; its lines carry their own subtotals. The kind adds its party (supplier, customer),
// its lines' rules and how it is stored.

#include "documents/Document.h"

#include <QDate>
#include <QVariant>

class TOvDataSet;

struct TInvoiceHeader {
  QDate tanggal;
  QDate jatuhtempo;
  QVariant idkaryawan, idgudang, idtermin;
  // What the window shows beside the keys.
  QString karyawan, asalgudang, termin;
  double diskpersen = 0;
  double disknilai = 0;
  QString memo;
  int iduser = 0;
};

class TInvoiceDoc : public TDocument {
public:
  TInvoiceDoc(const TInvoiceDoc &) = delete;
  TInvoiceDoc &operator=(const TInvoiceDoc &) = delete;

  // The shared part of the kind's header.
  TInvoiceHeader &InvoiceHeader() { return *m_header; }
  // The line's unit; returns a notice for the user when the line was corrected, else empty.
  virtual QString SetLineUnit(const QVariant &lineKey, const QVariant &idsatuan, const QString &satuan) = 0;

  // The sum of the lines' subtotals.
  double SubTotal() const;
  // The percent discount as an amount of the current lines.
  double DiskNominal() const;
  // What is due: the subtotal less both discounts.
  double Total() const;

protected:
  using TDocument::TDocument;
  // The kind's own header and lines; called once by the kind's constructor.
  void BindInvoice(TInvoiceHeader &header, const TLineTable &lines) {
    m_header = &header;
    m_invoiceLines = &lines;
  }
  // The shared fields of a stored header, as the kind's query names them (its "karyawan",
  // "asalgudang" and "termin" joined to the keys).
  static void ReadInvoiceHeader(const TOvDataSet &row, TInvoiceHeader &h);

private:
  TInvoiceHeader *m_header = nullptr;
  const TLineTable *m_invoiceLines = nullptr;
};
