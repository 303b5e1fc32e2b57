/*
 * Describes the sales list that the sale picker shows: a period query with each sale's discounts
 * and total, its line query, the grid columns and the printed list, all wrapped in an invoice list
 * definition. CariJual opens that list as a modal picker and maps the chosen row to a TDataJual
 * through readJual.
 */
#include "sales/CariJualUnit.h"

#include "data/OvDataSet.h"
#include "data/UserRights.h"
#include "documents/DocumentKinds.h"

namespace {

// Copies the picked row into a TDataJual. idpelanggan keeps the raw column value, null included.
TDataJual readJual(const TOvDataSet &row) {
  TDataJual j;
  j.tanggal = row.Value("tanggal").toDateTime();
  j.idpelanggan = row.Value("idpelanggan");
  j.nonota = row.AsString("nonota");
  j.namapelanggan = row.AsString("namapelanggan");
  j.alamat = row.AsString("alamat");
  j.total = row.AsFloat("total");
  return j;
}

}  // namespace

TInvoiceListDef JualListDef() {
  TInvoiceListDef def(TPeriodListDef(DocJual, "Data Penjualan",
                                     "j.tanggal", "DataPenjualanBarang.fr3", "PenjualanBarang"));
  TPeriodListDef &d = def.list.list;
  d.listSQL = DataJualSQL();
  // The query is left open after jd.nonota= so that a sale number completes it.
  d.linesSQL = DataJualLinesSQL() + " and jd.nonota=";
  d.reportLinesSQL = PeriodLinesSQL(DocJual);
  d.columns = {{"nonota", "No.Nota", 100}, {"tanggal", "Tanggal", 120}, {"namapelanggan", "Pelanggan", 200},
               {"disktotal", "Disk Total", 100}, {"total", "Total", 110}, {"pembayaran", "Pembayaran", 150},
               {"posting", "Posting", 55, {}, true, true}, {"retur", "Retur", 50, {}, true, true}};
  d.lineColumns = {{"nourut", "No.", 35},         {"kodebarang", "Kode", 90},     {"namabarang", "Produk", 200},
                   {"qty", "Qty", 60},            {"satuan", "Satuan", 60},       {"hargajual", "Harga Jual", 90},
                   {"diskpersen", "Disk%", 50},   {"disknilai", "Disk Nilai", 80}, {"subtotal", "Subtotal", 100},
                   {"memo", "Memo", 120}};
  TDocumentListDef &l = def.list;
  l.names = {"frmDataJual", "_Jual", "PEN&JUALAN", "btnJual", "btnUbahJual", "btnHapusJual"};
  l.dateFormat = "dd mmmm yyyy";
  def.returnMenu = mnReturJual;
  def.totalCaptionField = "disktotal";
  return def;
}

QString DataJualSQL() {
  // @subtotal is assigned in the subtotal1 column and read by the later columns of the same row.
  // Worked: one line priced 10000 with 10% and 500 off at qty 2 gives (9000-500)*2 = 17000. A 5%
  // header discount and 200 off then give disktotal 1050 and total 15950. coalesce makes the total
  // 0 for a sale with no lines.
  return "select j.nonota, j.idpelanggan, j.tanggal,\n"
         "@subtotal:= (select sum((jd.hargajual*(1-jd.diskpersen/100)\n"
         "\t-jd.disknilai)*jd.qty)\n"
         "    FROM jualdetail jd where jd.nonota=j.nonota) subtotal1,\n"
         "j.diskpersen, ((j.diskpersen/100)*@subtotal) disknominal,\n"
         "j.disknilai,(j.disknilai+((j.diskpersen/100)*@subtotal)) disktotal,\n"
         "\tcoalesce((@subtotal-(j.diskpersen/100*@subtotal)\n"
         "    -j.disknilai),0) total,\n"
         "\tp.nama namapelanggan,p.alamat,\n"
         "j.posting,j.penerimaan,j.retur,\n"
         "(select group_concat(b.metode order by b.nourut separator ', ') from jual_bayar b where b.nonota=j.nonota) pembayaran\n"
         "from jual j\n"
         "left join pelanggan p on p.idpelanggan=j.idpelanggan";
}

QString DataJualLinesSQL() {
  // "where true" lets callers append conditions starting with "and". Each line's subtotal uses the
  // same formula as the list's subtotal.
  return "select jd.*, s.satuan,\n"
         "((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) subtotal\n"
         "from jualdetail jd\n"
         "left join satuan s on s.idsatuan=jd.idsatuan\n"
         "where true";
}

TDataJual CariJual(const QString &keyword) {
  // Builds a new TfrmInvoiceList over JualListDef for each call and reads the picked row with
  // readJual.
  return RunDocumentPicker(new TfrmInvoiceList(JualListDef()), keyword, readJual);
}
