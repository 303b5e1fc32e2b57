/*
 * A sales invoice built on TInvoiceDoc, with the customer as its side and the customer's price
 * level. Its lines live in a TSaleLines working table that is bound and emptied at construction.
 * LoadLines fills the table from a stored sale. SetItem, LineChanged and SetLineUnit edit the
 * lines and keep each quantity within the warehouse stock. Validate requires at least one line,
 * and WriteLines hands the lines to the table's own writer.
 */
#include "documents/JualDoc.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/StokSaldo.h"

#include <algorithm>

namespace {

// The customer, with the price level the sale's items are priced at.
const TInvoiceSide Customer = {"pelanggan", "idpelanggan", ", p.idharga", nullptr};

}  // namespace

// The base class is built first, so Connection() is already available when the line table is
// created. The table is bound before Recreate empties it.
TJualDoc::TJualDoc(TOvDB *db) : TInvoiceDoc(DocJual, Customer, db), m_lines(TSaleLines::InvoiceTable, Connection()) {
  BindLines(m_lines);
  m_lines.Recreate();
}

void TJualDoc::LoadLines(const QString &nonota) {
  // qtyada is filled with the item's current stock in Header.idgudang, so the header must be
  // loaded before this runs. disktotal and subtotal use the same formula as LineChanged. Example:
  // price 10000, 10% and 500 off, quantity 2 gives disktotal 1500 and subtotal 17000.
  Connection()->Execute(
      " insert into " + m_lines.Name() +
      " (nourut,kodebarang,namabarang,qty,qtyada, idsatuan,satuan,hargajual,diskpersen,disknilai,disktotal,"
      " subtotal,memo) select jd.nourut, jd.kodebarang, jd.namabarang, jd.qty, " +
      StokGudangSQL("jd.kodebarang", QString::number(Header.idgudang.toInt())) +
      ", jd.idsatuan, coalesce(s.satuan,''), jd.hargajual, jd.diskpersen, jd.disknilai,"
      " jd.hargajual*jd.diskpersen/100+jd.disknilai,"
      " (jd.hargajual-(jd.hargajual*jd.diskpersen/100+jd.disknilai))*jd.qty, jd.memo from jualdetail jd"
      " left join satuan s on s.idsatuan=jd.idsatuan where jd.nonota=" + QuoteText(nonota));
}

void TJualDoc::SetItem(const QVariant &lineKey, const TSaleItem &b) {
  // A new line starts at quantity 1 with no discount, so its subtotal equals the price.
  m_lines.Update(lineKey,
                 {"kodebarang", "namabarang", "idsatuan", "satuan", "hargajual", "qty", "qtyada", "diskpersen",
                  "disknilai", "disktotal", "subtotal"},
                 {b.kodebarang, b.nama, b.idsatuan, b.satuan, b.hargajual, 1, b.stok, 0, 0, 0, b.hargajual});
}

QString TJualDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  // Fields other than these are left as typed, with no notice returned.
  if (field != "qty" && field != "hargajual" && field != "diskpersen" && field != "disknilai" && field != "satuan")
    return {};
  auto l = OpenQuery("select kodebarang, idsatuan, qty, qtyada, hargajual, diskpersen, disknilai from " +
                     m_lines.Name() + m_lines.Where(lineKey), Connection());
  if (l->IsEmpty()) return {};
  QString notice;
  double qty = l->AsFloat("qty");
  // A null qtyada means the line has no stock limit.
  if (!l->IsNull("qtyada")) {
    // The stock is in base units; this line counts qty of its own unit, other lines of the item
    // take their share first.
    const QString kode = l->AsString("kodebarang");
    const double factor = m_lines.Factor(kode, l->Value("idsatuan"));
    // Example: 24 base units in stock, other lines of the item already using 12, and a box of 6
    // leaves room for 2 boxes. A typed 3 is cut to 2 with the notice. std::max keeps the room from
    // going negative.
    const double room = std::max(0.0, l->AsFloat("qtyada") - m_lines.BaseQty(kode, lineKey)) / factor;
    if (qty > room) {
      notice = "Qty melebihi stok persediaan";
      qty = room;
    }
  }
  const double harga = l->AsFloat("hargajual");
  const double disktotal = l->AsFloat("diskpersen") / 100 * harga + l->AsFloat("disknilai");
  m_lines.Update(lineKey, {"qty", "disktotal", "subtotal"}, {qty, disktotal, (harga - disktotal) * qty});
  return notice;
}

QString TJualDoc::SetLineUnit(const QVariant &lineKey, const QVariant &idsatuan, const QString &satuan) {
  // The unit is stored first so that LineChanged reads the new idsatuan and rechecks the limit in
  // that unit.
  m_lines.Update(lineKey, {"idsatuan", "satuan"}, {idsatuan, satuan});
  return LineChanged(lineKey, "satuan");
}

void TJualDoc::Validate() const {
  // Having no lines is the only condition checked here.
  if (m_lines.Count() == 0) RaiseError("Detail barang yang dijual harus diisi");
}

void TJualDoc::WriteLines(TOvDB *db, const QString &number) const { m_lines.WriteTo(db, number); }
