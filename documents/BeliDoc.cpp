/*
 * Keeps the lines of a purchase invoice in the temporary table belidetailtemp through a TLineTable
 * created at construction and filled by LoadLines from belidetail. SetItem, LineChanged and
 * SetLineUnit keep each line's per-unit discount, tax and subtotal consistent while it is edited.
 * Validate refuses a purchase without bought lines or with an item on two lines, and WriteLines
 * copies the lines with quantity above 0 into belidetail under the invoice number. Header,
 * numbering and posting come from TInvoiceDoc with the Supplier side.
 */
#include "documents/BeliDoc.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/PurchasePrices.h"

const char *const TBeliDoc::LinesTable = "belidetailtemp";

namespace {

// Zero defaults: a line stored before its discount or tax was typed stores 0, not null.
const char *const Columns =
  "`nourut` int(11) NOT NULL AUTO_INCREMENT,"
  "`kodebarang` varchar(20) NOT NULL,"
  "`namabarang` varchar(50) DEFAULT NULL,"
  "`qty` decimal(19,4) DEFAULT '0.0000',"
  "`idsatuan` int(11) DEFAULT NULL,"
  "`satuan` varchar(30) NOT NULL,"
  "`hargabeli` decimal(19,4) DEFAULT '0.0000',"
  "`diskpersen` decimal(19,4) DEFAULT '0.0000',"
  "`disknominal` decimal(19,4) DEFAULT '0.0000',"
  "`pajakpersen` decimal(19,4) DEFAULT '0.0000',"
  "`pajaknominal` decimal(19,4) DEFAULT '0.0000',"
  "`hargajual` decimal(19,4) DEFAULT '0.0000',"
  "`subtotal` decimal(19,4) DEFAULT '0.0000',"
  "`memo` varchar(50) DEFAULT NULL,"
  "`hargajual_lama` decimal(19,4) DEFAULT '0.0000',"
  "PRIMARY KEY (`nourut`),"
  "KEY `kodebarang` (`kodebarang`)";

// The supplier, whose own note number the purchase keeps.
const TInvoiceSide Supplier = {"supplier", "idsupplier", "", "nonota"};

}  // namespace

// The insert text fills kodebarang and satuan, the only NOT NULL columns without a default, with
// empty strings; Validate and WriteLines pass over lines whose kodebarang is still empty.
TBeliDoc::TBeliDoc(TOvDB *db)
  : TInvoiceDoc(DocBeli, Supplier, db), m_lines(LinesTable, "nourut", Columns, "(kodebarang, satuan) values ('', '')", Connection()) {
  BindLines(m_lines);
  m_lines.Recreate();
}

// belidetail keeps no subtotal, so it is recomputed: qty 2 at hargabeli 10000, disknominal 1000,
// pajaknominal 900 gives 2 × 9900 = 19800; a missing unit name becomes '' to meet the NOT NULL
// satuan.
void TBeliDoc::LoadLines(const QString &nofaktur) {
  Connection()->Execute(
      " insert into " + m_lines.Name() +
      " (nourut,kodebarang,namabarang,qty,idsatuan,satuan, hargabeli,diskpersen,disknominal,pajakpersen,pajaknominal,"
      " hargajual,subtotal,memo,hargajual_lama)"
      " select bd.nourut, bd.kodebarang, bd.namabarang, bd.qty, bd.idsatuan, coalesce(s.satuan,''),"
      " bd.hargabeli, bd.diskpersen, bd.disknominal, bd.pajakpersen, bd.pajaknominal, bd.hargajual,"
      " bd.qty*((bd.hargabeli-bd.disknominal)+bd.pajaknominal), bd.memo, bd.hargajual_lama"
      " from belidetail bd left join satuan s on s.idsatuan=bd.idsatuan where bd.nofaktur=" + QuoteText(nofaktur));
}

// Matches by code or barcode, and the ordering puts an exact code match first when a code equals
// another item's barcode. A level-1 price of 60000 kept per box whose jumlahasli is 12 gives 5000;
// a factor of 0 becomes null through nullif, so the price falls to 0.
bool TBeliDoc::SetItem(const QVariant &lineKey, const QString &kodeOrBarcode) {
  const QString q = QuoteText(kodeOrBarcode);
  // The level-1 price per base unit, whatever unit it is kept in.
  auto b = OpenQuery("select b.kodebarang, b.nama, b.idsatuan, s.satuan, b.hargapokok, coalesce(if(bh.idsatuan is null "
                     "or bh.idsatuan=b.idsatuan, bh.hargajual, bh.hargajual/nullif(bt.jumlahasli,0)),0) hargajual "
                     "from barang b left join satuan s on s.idsatuan=b.idsatuan left join barang_harga bh on "
                     "bh.kodebarang=b.kodebarang and bh.idharga=1 left join barang_satuan bt on "
                     "bt.kodebarang=b.kodebarang and bt.idsatuan_konv=bh.idsatuan where b.kodebarang=" + q +
                     " or b.barcode=" + q + " order by b.kodebarang=" + q + " desc limit 1", Connection());
  // No match: returns false before any line is touched.
  if (b->IsEmpty()) return false;
  // The line's own key is excluded, so entering the item it already holds again is allowed.
  const QString kode = b->AsString("kodebarang");
  // One line per item: the stored purchase keys its lines by item.
  if (m_lines.Count("kodebarang=" + QuoteText(kode) + " and nourut<>" + TOvDB::SqlLiteral(lineKey)) > 0)
    RaiseError("Produk " + kode + " sudah ada di baris lain; ubah qty baris itu");
  // The line starts at quantity 1 with no discount or tax, so the subtotal equals the cost.
  const double cost = b->AsFloat("hargapokok"), price = b->AsFloat("hargajual");
  m_lines.Update(lineKey,
                 {"kodebarang", "namabarang", "idsatuan", "satuan", "hargabeli", "qty", "diskpersen", "disknominal",
                  "pajakpersen", "pajaknominal", "hargajual", "hargajual_lama", "subtotal"},
                 {kode, b->Value("nama"), b->Value("idsatuan"), b->AsString("satuan"), cost, 1, 0, 0, 0, 0, price, price,
                  cost});
  return true;
}

// Only these four input fields trigger a recompute. Negative quantity or price is raised to 0 and
// written back; when both are negative the notice names the quantity.
QString TBeliDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  if (field != "qty" && field != "hargabeli" && field != "diskpersen" && field != "pajakpersen") return {};
  auto l = OpenQuery("select qty, hargabeli, diskpersen, pajakpersen from " + m_lines.Name() + m_lines.Where(lineKey),
                     Connection());
  if (l->IsEmpty()) return {};
  QString notice;
  double qty = l->AsFloat("qty"), harga = l->AsFloat("hargabeli");
  if (qty < 0 || harga < 0) {
    notice = qty < 0 ? "Qty tidak boleh negatif" : "Harga beli tidak boleh negatif";
    qty = std::max(qty, 0.0);
    harga = std::max(harga, 0.0);
  }
  // Discount and tax are per unit; the tax is charged on the discounted price.
  const double disknominal = harga * (l->AsFloat("diskpersen") / 100);
  const double pajaknominal = (harga - disknominal) * (l->AsFloat("pajakpersen") / 100);
  m_lines.Update(lineKey, {"qty", "hargabeli", "disknominal", "pajaknominal", "subtotal"},
                 {qty, harga, disknominal, pajaknominal, qty * ((harga - disknominal) + pajaknominal)});
  return notice;
}

// Read from the line's scratch row, so it reflects the unit stored there at the moment of the
// call.
double TBeliDoc::unitFactor(const QVariant &lineKey) const {
  return Connection()->GetSQLValue("select " + BaseUnitFactorSQL("t") + " from " + m_lines.Name() + " t" +
                                       m_lines.Where(lineKey), NFieldKind::fkFloat).toDouble();
}

// The price is scaled by after/before around the unit change: a piece (factor 1) at 5000 switched
// to a box of 12 becomes 5000 / 1 × 12 = 60000, then LineChanged recomputes discount, tax and
// subtotal. A factor of 0 before leaves the price untouched.
QString TBeliDoc::SetLineUnit(const QVariant &lineKey, const QVariant &idsatuan, const QString &satuan) {
  const double before = unitFactor(lineKey);
  m_lines.Update(lineKey, {"idsatuan", "satuan"}, {idsatuan, satuan});
  const double after = unitFactor(lineKey);
  if (before > 0 && after != before) {
    m_lines.Update(lineKey, {"hargabeli"}, {m_lines.Value(lineKey, "hargabeli").toDouble() / before * after});
    LineChanged(lineKey, "hargabeli");
  }
  return {};
}

void TBeliDoc::Validate() const {
  // A line of quantity 0 bought nothing: it is not stored (WriteLines), so it does not count here.
  if (m_lines.Count("qty>0") == 0) RaiseError("Detail barang yang dibeli harus diisi");
  // Lines with an empty code are ignored, but lines of quantity 0 still count as duplicates; the
  // first repeated code found is named.
  const QString twice = Connection()->GetSQLValue("select kodebarang from " + m_lines.Name() +
                                                  " where kodebarang<>'' group by kodebarang having count(*)>1 limit 1")
                            .toString();
  if (!twice.isEmpty()) RaiseError("Produk " + twice + " ada di lebih dari satu baris");
}

// The insert names no target columns, so the select list must follow belidetail's column order;
// subtotal and satuan of the scratch rows are not selected.
void TBeliDoc::WriteLines(TOvDB *db, const QString &number) const {
  // A line of quantity 0 bought nothing and is not stored: its price must not become the item's.
  db->Execute("insert into belidetail select " + QuoteText(number) +
              ",nourut,kodebarang,namabarang,qty,idsatuan,hargabeli,diskpersen,disknominal,pajakpersen,pajaknominal,"
              "hargajual,memo,hargajual_lama from " + m_lines.Name() + " where kodebarang<>'' and qty>0");
}
