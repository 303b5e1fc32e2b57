#include "documents/InvoiceDocument.h"

#include "documents/LineTable.h"
#include "data/OvDataSet.h"

double TInvoiceDoc::SubTotal() const { return m_invoiceLines->Sum("subtotal"); }

double TInvoiceDoc::DiskNominal() const { return m_header->diskpersen / 100 * SubTotal(); }

double TInvoiceDoc::Total() const { return SubTotal() - (DiskNominal() + m_header->disknilai); }

void TInvoiceDoc::ReadInvoiceHeader(const TOvDataSet &row, TInvoiceHeader &h) {
  h.tanggal = row.Value("tanggal").toDate();
  h.jatuhtempo = row.Value("jatuhtempo").toDate();
  h.idkaryawan = row.Value("idkaryawan");
  h.karyawan = row.AsString("karyawan");
  h.idgudang = row.Value("idgudang");
  h.asalgudang = row.AsString("asalgudang");
  h.idtermin = row.Value("idtermin");
  h.termin = row.AsString("termin");
  // Every stored field comes back, so that a re-save keeps the document discounts and memo.
  h.diskpersen = row.AsFloat("diskpersen");
  h.disknilai = row.AsFloat("disknilai");
  h.memo = row.AsString("memo");
}
