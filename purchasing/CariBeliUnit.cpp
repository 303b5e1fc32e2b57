/*
 * Describes the purchase list: its query with the discount and total computed per invoice, its
 * line query, columns and printed report. It also provides the modal picker CariBeli over that
 * list, limited to posted purchases. The picked row is copied into a TDataBeli by readBeli.
 */
#include "purchasing/CariBeliUnit.h"

#include "data/OvDataSet.h"
#include "data/UserRights.h"
#include "documents/DocumentKinds.h"

namespace {

// The ids stay QVariants, so a supplier or warehouse that the left joins leave null is kept as
// null.
TDataBeli readBeli(const TOvDataSet &row) {
  TDataBeli b;
  b.tanggal = row.Value("tanggal").toDateTime();
  b.idsupplier = row.Value("idsupplier");
  b.idgudang = row.Value("idgudang");
  b.nofaktur = row.AsString("nofaktur");
  b.namagudang = row.AsString("namagudang");
  b.namasupplier = row.AsString("namasupplier");
  b.alamat = row.AsString("alamat");
  b.total = row.AsFloat("total");
  return b;
}

}  // namespace

TInvoiceListDef BeliListDef() {
  TInvoiceListDef def(TPeriodListDef(DocBeli, "Data Beli", "b.tanggal", "DataPembelianBarang.fr3", "PembelianBarang"));
  // def.list.list is the period list nested inside the definition; the fields below fill it in
  // place.
  TPeriodListDef &d = def.list.list;
  d.listSQL = DataBeliSQL();
  // DataBeliLinesSQL ends in "where true", so this condition can be appended with "and". It ends
  // with "=" so the invoice number can follow.
  d.linesSQL = DataBeliLinesSQL() + " and bd.nofaktur=";
  d.reportLinesSQL = PeriodLinesSQL(DocBeli);
  d.columns = {{"nofaktur", "No.Faktur", 100},       {"tanggal", "Tanggal", 120},
               {"namasupplier", "Supplier", 200},     {"disktotal", "Diskon Total", 100},
               {"total", "Total", 110},               {"posting", "Posting", 55, {}, true, true},
               {"pembayaran", "Pembayaran", 70, {}, false, true}, {"retur", "Retur", 50, {}, true, true}};
  d.lineColumns = {{"nourut", "No.", 35},          {"kodebarang", "Kode", 90},
                   {"namabarang", "Produk", 200},  {"qty", "Qty", 60},
                   {"satuan", "Satuan", 60},       {"hargabeli", "Harga Beli", 90},
                   {"diskpersen", "Diskon %", 70}, {"disknominal", "Diskon Nominal", 110},
                   {"pajakpersen", "Pajak %", 65}, {"pajaknominal", "Pajak Nominal", 110},
                   {"memo", "Memo", 120}};
  TDocumentListDef &l = def.list;
  l.names = {"frmDataBeli", "_Beli", "PEM&BELIAN", "btnBeli", "btnUbahBeli", "btnHapusBeli"};
  l.dateFormat = "dd mmmm yyyy";
  def.returnMenu = mnReturBeli;
  def.returnsPostedOnly = true;
  return def;
}

QString DataBeliSQL() {
  // Example: subtotal 1,000,000, diskpersen 10 and disknilai 5,000 give disknominal 100,000,
  // disktotal 105,000 and total 895,000. A null in the total's terms becomes 0 through coalesce.
  // The left joins keep a purchase whose supplier or warehouse row is missing.
  return "select b.nofaktur, b.idsupplier, b.tanggal,\n"
         "b.diskpersen, ((b.diskpersen/100)*b.subtotal) disknominal,\n"
         "b.disknilai,(b.disknilai+((b.diskpersen/100)*b.subtotal)) disktotal,\n"
         "coalesce((b.subtotal-(b.diskpersen/100*b.subtotal)-b.disknilai),0) total,\n"
         "s.nama namasupplier, s.alamat , b.posting, b.pembayaran, b.retur,\n"
         "b.idgudang, g.asalgudang namagudang\n"
         "from beli b\n"
         "left join supplier s on s.idsupplier=b.idsupplier\n"
         "left join gudang g on g.idgudang=b.idgudang";
}

QString DataBeliLinesSQL() {
  return "select bd.*, s.satuan\n"
         "from belidetail bd\n"
         "left join satuan s on s.idsatuan=bd.idsatuan\n"
         "where true";
}

TDataBeli CariBeli(const QString &keyword) {
  auto *form = new TfrmInvoiceList(BeliListDef());
  // The list query has no where clause of its own, so this one is added as the first and the
  // picker lists posted purchases only.
  form->BaseSQL += "\nwhere b.posting=1";
  return RunDocumentPicker(form, keyword, readBeli);
}
