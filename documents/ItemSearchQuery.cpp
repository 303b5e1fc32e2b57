/*
 * Builds the SQL text behind item lookups and the item search, and turns a result row into a
 * TDataBarang. selectPart and joins make the base query: each item with its unit, category, kept
 * warehouse rows, price levels, the conversion of the price's unit and the kept stock balance.
 * GetBarang and BarangSearchSQL append their own where clause to that base, and firstRow reads the
 * first row through DataBarangFromRow. ItemSearchQuery picks one of three query shapes: a purchase
 * invoice's lines, the kept-at-cost rows, or the base search narrowed by the filter.
 */
#include "documents/ItemSearchQuery.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "documents/StokSaldo.h"

namespace {

// The stock is the kept balance of the item in the row's warehouse, joined once: a filter on
// totalstok (HAVING) reads the joined value instead of looking the balance up a second time.
QString selectPart() {
  // A price stored in the item's base unit is taken as is; a price in another unit is divided by
  // that unit's jumlahasli, so 12000 per unit of 12 gives 1000. A missing price or conversion row
  // makes the value null, and COALESCE turns that into 0.
  return "select b.*, s.satuan, k.kategori, bs.idgudang, bh.idharga, g.asalgudang,\n"
         "COALESCE(IF(b.idsatuan=bh.idsatuan, bh.hargajual,\n"
         "bh.hargajual/bt.jumlahasli),0) hargajual,\n"
         "COALESCE(ss.stok,0) totalstok\n";
}

// The conditions go into the ON clauses of barang_stok and barang_harga, not into a where clause.
// The item row is then kept even when no warehouse or price row matches. Each condition must start
// with " and ".
QString joins(const QString &stokCondition = {}, const QString &hargaCondition = {}) {
  return "from barang b\n"
         "left join satuan s on s.idsatuan=b.idsatuan\n"
         "left join kategori k on k.idkategori=b.idkategori\n"
         "left join barang_stok bs on bs.kodebarang=b.kodebarang" + stokCondition + "\n"
         "left join barang_harga bh on bh.kodebarang=b.kodebarang" + hargaCondition + "\n"
         "left join gudang g on g.idgudang=bs.idgudang\n"
         "left join barang_satuan bt on bt.kodebarang=b.kodebarang and bt.idsatuan_konv=bh.idsatuan\n"
         "left join kartu_stok_saldo ss on ss.kodebarang=b.kodebarang and ss.idgudang=bs.idgudang\n";
}

// An empty record, with an empty kodebarang, means no match. Otherwise only the first row is read.
TDataBarang firstRow(const QString &sql, TOvDB *db = nullptr) {
  auto q = OpenQuery(sql, db);
  if (q->IsEmpty()) return {};
  return DataBarangFromRow(*q);
}

// The price paid goes into the hargajual column and the quantity bought into totalstok, so
// DataBarangFromRow reads them as price and stock. idharga is fixed at 0.
QString purchaseInvoiceSQL(const QString &nofaktur) {
  return "select b.*, s.satuan, k.kategori, b1.idgudang, 0 idharga, g.asalgudang, bd.hargabeli hargajual,"
         " bd.qty totalstok\n"
         "from belidetail bd\n"
         "left join barang b on b.kodebarang=bd.kodebarang\n"
         "left join beli b1 on b1.nofaktur=bd.nofaktur\n"
         "left join gudang g on g.idgudang=b1.idgudang\n"
         "left join satuan s on s.idsatuan=bd.idsatuan\n"
         "left join kategori k on k.idkategori=b.idkategori\n"
         "where bd.nofaktur=" + QuoteText(nofaktur);
}

QString keptAtCostSQL(const TItemSearchFilter &filter) {
  QString sql;
  // The stock comes from one of three sources: the stock at a document's moment, only the positive
  // kept balances, or the current warehouse stock.
  if (filter.stockAt) {
    sql = KeptItemsSearchSQL(StockAtSQL(*filter.stockAt, "b.kodebarang", "bs.idgudang"));
  } else if (filter.inStock) {
    // Only the balances above zero are joined: the server sends the first rows at once.
    sql = KeptItemsSearchSQL("ss.stok", " join kartu_stok_saldo ss on ss.kodebarang=b.kodebarang and "
                                        "ss.idgudang=bs.idgudang and ss.stok>0");
  } else {
    sql = KeptItemsSearchSQL(StokGudangSQL("b.kodebarang", "bs.idgudang"));
  }
  if (filter.idgudang) sql += " and bs.idgudang=" + QString::number(*filter.idgudang);
  // Stock computed at a moment can only be filtered after the select, through its alias. The
  // positive-balance branch needs no filter, because its inner join already drops rows at zero or
  // below.
  if (filter.inStock && filter.stockAt) sql += "\nhaving totalstok>0";
  return sql;
}

}  // namespace

// The trailing "where true" lets callers append " and ..." conditions without checking whether a
// where clause exists yet.
QString BarangSearchSQL() { return selectPart() + joins() + "where true"; }

// The ids and flags stay QVariant, so a null column stays null instead of becoming 0.
TDataBarang DataBarangFromRow(const TOvDataSet &q) {
  TDataBarang d;
  d.kodebarang = q.AsString("kodebarang");
  d.barcode = q.AsString("barcode");
  d.nama = q.AsString("nama");
  d.memo = q.AsString("memo");
  d.tipe = q.AsString("tipe");
  d.satuan = q.AsString("satuan");
  d.asalgudang = q.AsString("asalgudang");
  d.idkategori = q.Value("idkategori");
  d.idgudang = q.Value("idgudang");
  d.idsatuan = q.Value("idsatuan");
  d.berpajak = q.Value("berpajak");
  d.multisatuan = q.Value("multisatuan");
  d.konsinyasi = q.Value("konsinyasi");
  d.tutup = q.Value("tutup");
  d.hargapokok = q.AsFloat("hargapokok");
  d.hargajual = q.AsFloat("hargajual");
  d.totalstok = q.AsFloat("totalstok");
  return d;
}

TDataBarang GetBarang(const QString &kodeOrBarcode) {
  const QString q = QuoteText(kodeOrBarcode);
  // There is no limit here, and an item kept in several warehouses or priced at several levels
  // yields several rows. Only the first one is used.
  return firstRow(selectPart() + joins() + "where b.kodebarang=" + q + "      or b.barcode=" + q);
}

TDataBarang GetBarang(const QString &kodeOrBarcode, int idGudang, int idHarga, TOvDB *db) {
  const QString q = QuoteText(kodeOrBarcode);
  // Because the warehouse and level are placed in the joins, an item with no row there is still
  // found, with its price and stock at 0 through COALESCE.
  return firstRow(selectPart() +
                  joins(" and bs.idgudang=" + QString::number(idGudang), " and bh.idharga=" + QString::number(idHarga)) +
                  "where b.kodebarang=" + q + "      or b.barcode=" + q + "\nlimit 1", db);
}

QString StockAtSQL(const TStockMoment &moment, const QString &kodebarang, const QString &idgudang) {
  const QString saat = moment.tanggal.toString("yyyy-MM-dd") + " " + moment.jam.toString("HH:mm:ss");
  // A new document, which has no number yet, passes an empty string rather than a quoted empty
  // text.
  return StokSampaiSQL(kodebarang, idgudang, QuoteText(saat),
                       moment.kodetransaksi.isEmpty() ? QString() : QuoteText(moment.kodetransaksi), moment.jenis);
}

QString ItemSearchSQL(const TItemSearchFilter &filter) {
  // The purchase invoice wins over keptAtCost, and keptAtCost wins over the plain search.
  if (filter.nofakturBeli) return purchaseInvoiceSQL(*filter.nofakturBeli);
  if (filter.keptAtCost) return keptAtCostSQL(filter);
  QString sql = BarangSearchSQL();
  if (filter.idgudang) sql += " and bs.idgudang=" + QString::number(*filter.idgudang);
  if (filter.onePerItem) {
    const QString level = QString::number(filter.idharga.value_or(1));
    // Rows without any price have a null idharga, so coalesce keeps them alongside the rows of the
    // chosen level. group by then leaves one row per item. Example: at level 2, an item priced at
    // levels 1 and 2 keeps only its level-2 rows, and an unpriced item keeps its null row.
    sql += " and coalesce(bh.idharga," + level + ")=" + level + "\ngroup by b.kodebarang";
  } else if (filter.idharga) {
    sql += " and bh.idharga=" + QString::number(*filter.idharga);
  }
  // having filters on the computed totalstok alias.
  if (filter.inStock) sql += "\nhaving totalstok>0";
  return sql;
}
