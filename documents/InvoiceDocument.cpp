/*
 * Implements the part shared by sales and purchase invoices: totals from the bound line table, a
 * header reset, loading a stored invoice with its party, term, employee and warehouse names joined
 * in, and building the header row to write. The side supplies the party table, key, extra columns
 * and optional note column, so one query and one row builder serve both sides. A kind binds its
 * line table with BindLines before totals or Load are used, and supplies LoadLines.
 */
#include "documents/InvoiceDocument.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/DocumentKinds.h"
#include "documents/LineTable.h"

TInvoiceDoc::TInvoiceDoc(const TDocumentDef &def, const TInvoiceSide &side, TOvDB *db)
  : TDocument(def, db), m_side(side) {}

double TInvoiceDoc::SubTotal() const { return m_invoiceLines->Sum("subtotal"); }

// diskpersen is a percent of the current subtotal, e.g. 10 on 500 gives 50.
double TInvoiceDoc::DiskNominal() const { return Header.diskpersen / 100 * SubTotal(); }

// E.g. subtotal 500, 10 percent (50) and disknilai 20 give 430.
double TInvoiceDoc::Total() const { return SubTotal() - (DiskNominal() + Header.disknilai); }

void TInvoiceDoc::ResetHeader(const QDate &today) {
  Header = TInvoiceHeader();
  Header.tanggal = today;
  // The due date starts equal to the document date.
  Header.jatuhtempo = today;
}

void TInvoiceDoc::Load(const QString &number) {
  const QString key = m_side.partyKey;
  // Left joins let the header load even when its party, term, employee or warehouse row is
  // missing; their names then come back empty.
  auto h = OpenQuery("select h.*, t.termin, k.nama karyawan, p.nama pihak, p.alamat, p.telp" +
                     QString(m_side.partyColumns) + ", g.asalgudang from " + Def().headerTable + " h left join " +
                     m_side.partyTable + " p on p." + key + "=h." + key +
                     " left join termin t on t.idtermin=h.idtermin left join karyawan k on k.idkaryawan=h.idkaryawan"
                     " left join gudang g on g.idgudang=h.idgudang where h." + Def().numberColumn + "=" +
                     QuoteText(number), Connection());
  // The lines are emptied before the not-found check, so a failed load leaves no earlier invoice's
  // lines behind.
  m_invoiceLines->Clear();
  if (h->IsEmpty()) RaiseError("Data tidak ditemukan");
  Number = h->AsString(Def().numberColumn);
  TInvoiceHeader &d = Header;
  d = TInvoiceHeader();
  d.tanggal = h->Value("tanggal").toDate();
  d.jatuhtempo = h->Value("jatuhtempo").toDate();
  d.idkaryawan = h->Value("idkaryawan");
  d.karyawan = h->AsString("karyawan");
  d.idgudang = h->Value("idgudang");
  d.asalgudang = h->AsString("asalgudang");
  d.idtermin = h->Value("idtermin");
  d.termin = h->AsString("termin");
  d.idpihak = h->Value(key);
  d.pihak = h->AsString("pihak");
  d.alamat = h->AsString("alamat");
  d.telp = h->AsString("telp");
  // idharga comes from h.* or from the side's extra columns; when neither has it, it stays null.
  if (h->FieldIndex("idharga") >= 0) d.idharga = h->Value("idharga");
  if (m_side.noteColumn) d.nonota = h->AsString(m_side.noteColumn);
  // Every stored field comes back, so that a re-save keeps the document discounts and memo.
  d.diskpersen = h->AsFloat("diskpersen");
  d.disknilai = h->AsFloat("disknilai");
  d.memo = h->AsString("memo");
  d.iduser = h->AsInteger("iduser");
  LoadLines(number);
}

THeaderRow TInvoiceDoc::HeaderRow() const {
  const TInvoiceHeader &h = Header;
  THeaderRow row;
  if (m_side.noteColumn) row << THeaderColumn{m_side.noteColumn, h.nonota};
  // Subtotal is recomputed from the lines rather than copied. Every header written this way
  // carries posting 1.
  row << THeaderRow{{"tanggal", FormatDate("yyyy-mm-dd", h.tanggal)},
                    {m_side.partyKey, KeyValue(h.idpihak)},
                    {"idkaryawan", KeyValue(h.idkaryawan)},
                    {"idgudang", KeyValue(h.idgudang)},
                    {"idtermin", KeyValue(h.idtermin)},
                    {"jatuhtempo", FormatDate("yyyy-mm-dd", h.jatuhtempo)},
                    {"subtotal", FloatToText(SubTotal())},
                    {"diskpersen", FloatToText(h.diskpersen)},
                    {"disknilai", FloatToText(h.disknilai)},
                    {"memo", h.memo},
                    {"iduser", QString::number(h.iduser)},
                    {"posting", "1"}};
  return row;
}
