/*
 * Keeps the lines of a sale in a working table and moves them into the stored sale. The
 * constructor gives the table its columns and a blank line, and WriteTo copies the filled lines
 * into jualdetail. The item queries count quantities in base units through the server function
 * fn_konversi. ItemOnSaleSQL can pass its three values to session variables, so that a following
 * statement in the same round trip can act on them. CheckSaleStock runs once the sale is booked,
 * and the warming functions build one query from WarmingKey rows.
 */
#include "documents/SaleLines.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"

const char *const TSaleLines::TillTable = "jualdetailtemp";
const char *const TSaleLines::InvoiceTable = "jualnotatemp";

namespace {

// Zero defaults: a line stored before its discount was typed stores 0, not null.
const char *const Columns =
  "`nourut` int(11) NOT NULL AUTO_INCREMENT,"
  "`kodebarang` varchar(20) NOT NULL,"
  "`namabarang` varchar(50) DEFAULT NULL,"
  "`qty` decimal(19,4) DEFAULT NULL,"
  "`qtyada` decimal(19,4) DEFAULT NULL,"
  "`idsatuan` int(11) DEFAULT NULL,"
  "`satuan` varchar(30) NOT NULL,"
  "`hargajual` decimal(19,4) DEFAULT '0.0000',"
  "`diskpersen` decimal(19,4) DEFAULT '0.0000',"
  "`disknilai` decimal(19,4) DEFAULT '0.0000',"
  "`disktotal` decimal(19,4) DEFAULT '0.0000',"
  "`subtotal` decimal(19,4) DEFAULT '0.0000',"
  "`memo` varchar(50) DEFAULT NULL,"
  "PRIMARY KEY (`nourut`),"
  "KEY `kodebarang` (`kodebarang`)";

}  // namespace

// The insert suffix adds a blank line: kodebarang and satuan are NOT NULL without a default, so
// the blank line gets empty strings, and WriteToSQL leaves such lines out.
TSaleLines::TSaleLines(const QString &name, TOvDB *db)
  : TLineTable(name, "nourut", Columns, "(kodebarang, satuan) values ('', '')", db) {}

void TSaleLines::WriteTo(TOvDB *db, const QString &nonota) const { db->Execute(WriteToSQL(nonota)); }

QString TSaleLines::WriteToSQL(const QString &nonota) const {
  // An insert without a column list, so the select's ten values must match jualdetail's columns in
  // count and order; qtyada, satuan, disktotal and subtotal are not copied.
  return "insert into jualdetail select " + QuoteText(nonota) +
         ",nourut,kodebarang,namabarang,qty,idsatuan,hargajual,diskpersen,disknilai,memo "
         "from " + Name() + " where kodebarang<>''";
}

QString TSaleLines::ItemOnSaleSQL(const QString &kodebarang, const QVariant &newUnit, const QString &into) const {
  const QString item = QuoteText(kodebarang);
  const QString first = " from " + Name() + " where kodebarang=" + item + " order by nourut limit 1)";
  // A select without a from always yields exactly one row. Example: lines of 2 boxes (fn_konversi
  // gives 12) and then 3 pieces give the box line's nourut, 27 and 12. When the item has no line,
  // they give null, 0 and the factor of newUnit.
  return "select (select nourut" + first + ", coalesce((select sum(qty*fn_konversi(kodebarang, idsatuan)) from " +
         Name() + " where kodebarang=" + item + "),0), fn_konversi(" + item + ", if(exists(select 1 from " + Name() +
         " where kodebarang=" + item + "), (select idsatuan" + first + ", " + TOvDB::SqlLiteral(newUnit) + "))" +
         (into.isEmpty() ? QString() : " into " + into);
}

TSaleLines::TItemOnSale TSaleLines::ItemOnSale(const QString &kodebarang, const QVariant &newUnit) const {
  const TFetchedRows r = Connection()->Fetch(ItemOnSaleSQL(kodebarang, newUnit));
  const QVariantList &row = r.rows.front();
  return {row[0], row[1].toDouble(), row[2].toDouble()};
}

double TSaleLines::Factor(const QString &kodebarang, const QVariant &idsatuan) const {
  return Connection()->GetSQLValue("select fn_konversi(" + QuoteText(kodebarang) + ", " + TOvDB::SqlLiteral(idsatuan) +
                                   ")", NFieldKind::fkFloat).toDouble();
}

double TSaleLines::BaseQty(const QString &kodebarang, const QVariant &except) const {
  // With except set, the line being edited is left out, so its new quantity can be added to the
  // rest.
  return Connection()->GetSQLValue("select sum(qty*fn_konversi(kodebarang, idsatuan)) from " + Name() +
                                   " where kodebarang=" + QuoteText(kodebarang) +
                                   (except.isNull() ? QString() : " and nourut<>" + TOvDB::SqlLiteral(except)),
                                   NFieldKind::fkFloat).toDouble();
}

void CheckSaleStock(TOvDB *db, const QString &nonota) {
  // Takes the first line, by nourut, whose item's kept balance in the sale's warehouse is below
  // zero; the item's name comes from a left join on barang.
  const QVariant item = db->GetSQLValue(
      "select b.nama from jualdetail jd join jual j on j.nonota=jd.nonota join kartu_stok_saldo s on "
      "s.kodebarang=jd.kodebarang and s.idgudang=j.idgudang left join barang b on b.kodebarang=jd.kodebarang "
      "where jd.nonota=" + QuoteText(nonota) + " and s.stok<0 order by jd.nourut limit 1");
  if (!item.isNull())
    RaiseError("Stok " + item.toString() + " tidak mencukupi untuk penjualan ini.");
}

QString TSaleLines::WarmingKey(const QString &kodebarang, const QVariant &idsatuan) {
  return "select " + QuoteText(kodebarang) + " kodebarang, " + KeyLiteral(idsatuan) + " idsatuan";
}

QString TSaleLines::SaveWarmingSQL(const QStringList &keys, const QVariant &idgudang) {
  // Each a dive to the last entry, however long the item's card.
  const QString card = "from kartu_stok k %1 where %2k.kodebarang=x.kodebarang and k.idgudang=" +
                       TOvDB::SqlLiteral(idgudang) + " order by %3 desc limit 1)";
  // One row per key: the item's last card row by number, by date and among sales, and its newest
  // stored sale in that unit. The <=> operator also matches a null unit to a null unit.
  return "select x.kodebarang, (select k.nourut " + card.arg("", "", "k.nourut") +
         ", (select k.tanggal " + card.arg("force index (ix_barang_tanggal)", "", "k.tanggal") +
         // A sale's card rows are of kind 1.
         ", (select k.nourut " + card.arg("force index (jenistransaksi)", "k.jenistransaksi=1 and ", "k.nourut") +
         ", (select d.nonota from jualdetail d force index (kodebarang_2) where d.kodebarang=x.kodebarang "
         "and d.idsatuan<=>x.idsatuan order by d.nonota desc limit 1) from (" + keys.join(" union all ") + ") x";
}
