/*
 * Keeps the till sale's lines in a temporary table on the document's connection and edits them
 * with SQL through TSaleLines. Each change is checked against a stock figure in base units.
 * AddLine merges a repeated item into its existing line, while ChangeUnit and UpdateLine rewrite
 * one line along with its subtotal. Save stores the header and lets TDocument::Save do the booking
 * through the overrides: Validate, HeaderFields with the matching HeaderValues, WriteLines and
 * AfterBook. Number is cleared on both sides of every save.
 */
#include "pos/PosSale.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"

#include <cmath>

// The same table name that TSaleLines uses for the till.
const char *const TPosSale::TempTable = TSaleLines::TillTable;

// The lines use the document's own connection, so the temporary table is visible to the document's
// queries.
TPosSale::TPosSale(TOvDB *db) : TDocument(DocPenjualanPOS, db), m_lines(TSaleLines::TillTable, Connection()) {}

void TPosSale::CreateTempTable() { m_lines.Recreate(); }

void TPosSale::Reset() {
  // Clearing Number as well makes the next save book a new sale.
  m_lines.Clear();
  Number.clear();
}

bool TPosSale::AddLine(const TPosLine &l) {
  // The item already has a line: it grows, keeping its own price, discount and unit.
  const TSaleLines::TItemOnSale onSale = m_lines.ItemOnSale(l.kodebarang, l.idsatuan);
  const QVariant existing = onSale.line;
  // The comparison is in base units: the base quantity already on the sale plus the new quantity
  // times the unit's factor. Example: with 10 on the sale, scanning 2 of a 12-piece unit against
  // stok 30 gives 10+24=34, which is refused.
  if (onSale.baseQty + l.qty * onSale.factor > l.stok)
    RaiseError("Jumlah Barang melebihi dari jumlah barang yang tersedia!");
  if (!existing.isNull()) {
    Connection()->Execute(QString("update ") + TempTable + " set qty=qty+" + FloatToText(l.qty) +
                          ", subtotal=(qty)*(hargajual-disknilai)" + m_lines.Where(existing));
    return true;
  }
  // A new line's subtotal is (price − discount) × qty, for example (3700 − 200) × 2 = 7000.
  InsertData(TempTable, {"kodebarang", "namabarang", "qty", "idsatuan", "satuan", "hargajual", "disknilai", "subtotal"},
             {l.kodebarang, l.namabarang, FloatToText(l.qty), KeyValue(l.idsatuan),
              l.satuan, FloatToText(l.hargajual), FloatToText(l.disknilai),
              FloatToText((l.hargajual - l.disknilai) * l.qty)},
             true, Connection());
  // False means a new line was inserted rather than merged.
  return false;
}

double TPosSale::SubTotal() const { return m_lines.Sum("subtotal"); }

int TPosSale::LineCount() const { return m_lines.Count(); }

bool TPosSale::ChangeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                          double jumlahasli, double basePrice, double stock) {
  // The line is found by item code alone; its present quantity stays as it is and is counted in
  // the new unit.
  const double qty = Connection()->GetSQLValue(QString("select qty from ") + TempTable + " where kodebarang=" +
                                               QuoteText(kodebarang), NFieldKind::fkFloat).toDouble();
  // The unit's base count is truncated to a whole number: 12.0 gives 12, and 1.5 gives 1.
  const double factor = std::trunc(jumlahasli);
  if (qty * factor > stock) return false;
  // Example: a base price of 3000 and a factor of 12 give 36000; a qty of 2 needs 24 base units,
  // which is refused when stock is 20.
  const double price = factor * basePrice;
  Connection()->Execute(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + " ,idsatuan=" +
                        TOvDB::SqlLiteral(idsatuan) + " ,satuan=" + QuoteText(satuan) + " ,hargajual=" +
                        FloatToText(price) + ", subtotal=qty*(" + FloatToText(price) + "-disknilai) where kodebarang=" +
                        QuoteText(kodebarang));
  return true;
}

void TPosSale::DeleteLine(const QString &kodebarang) {
  Connection()->Execute(QString("delete from ") + TempTable + " where kodebarang=" + QuoteText(kodebarang));
}

bool TPosSale::UpdateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock) {
  const TSaleLines::TItemOnSale onSale = m_lines.ItemOnSale(kodebarang, {});
  const QVariant line = onSale.line;
  // An item with no line is not an error: the result is true and nothing is written.
  if (line.isNull()) return true;
  // The quantity is in the line's unit, so it is scaled by the unit's factor before being compared
  // with stock.
  if (qty * onSale.factor > stock) return false;
  Connection()->Execute(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + ", hargajual=" +
                        FloatToText(hargajual) + ", disknilai=" + FloatToText(disknilai) + ", subtotal=" +
                        FloatToText(qty * (hargajual - disknilai)) + m_lines.Where(line));
  return true;
}

void TPosSale::Validate() const {
  // An empty sale is refused first.
  if (LineCount() == 0) RaiseError("Detail barang yang dijual harus diisi");
  // The header's warehouse must exist; the till's default is 1.
  if (Connection()->GetSQLValue("select count(*) from gudang where idgudang=" + TOvDB::SqlLiteral(m_header.idgudang),
                                NFieldKind::fkInteger).toLongLong() == 0)
    RaiseError("Penjualan tidak dapat disimpan: gudang toko (kode 1) belum ada.\r\n"
               "Tambahkan gudang pada menu Master > Gudang.");
}

QStringList TPosSale::HeaderFields() const {
  return {"tanggal", "idkaryawan", "idpelanggan", "idtermin", "jatuhtempo", "subtotal", "diskpersen",
          "disknilai", "iduser", "idgudang", "posting"};
}

QStringList TPosSale::HeaderValues() const {
  const TPosHeader &h = m_header;
  const QString tanggal = FormatDate("yyyy-mm-dd", h.tanggal);
  // The sale date also fills jatuhtempo, the percent discount is fixed at 0 and posting at 1; the
  // values must stay in HeaderFields' order.
  return {tanggal, KeyValue(h.idkaryawan), KeyValue(h.idpelanggan), KeyValue(h.idtermin), tanggal,
          FloatToText(SubTotal()), "0", FloatToText(h.diskonNota), QString::number(h.iduser), KeyValue(h.idgudang), "1"};
}

void TPosSale::WriteLines(TOvDB *db, const QString &number) const { m_lines.WriteTo(db, number); }

// After booking, CheckSaleStock checks the stock of the sale's items.
void TPosSale::AfterBook(TOvDB *db, const QString &number) const { CheckSaleStock(db, number); }

QString TPosSale::NoNumberingMessage() const {
  return "Penjualan tidak dapat disimpan: penomoran \"PenjualanPOS\" belum tersedia di database.";
}

QString TPosSale::Save(const TPosHeader &header) {
  m_header = header;
  Number.clear();  // the till only rings up new sales
  const QString nonota = TDocument::Save();
  // Cleared again so no number stays on the object between customers.
  Number.clear();
  return nonota;
}
