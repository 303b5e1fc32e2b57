#include "documents/DocumentKinds.h"

#include "documents/DocumentChecks.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/PurchasePrices.h"
#include "documents/SaleLines.h"
#include "data/UserRights.h"

namespace {

// The payments of a sale as printed: the methods with their references and the amounts, one per
// line, the change out of the cash and what is still owed. Empty for a sale stored without
// payments, as every invoice is; the invoice and the till's receipt read the same columns.
#define SALE_PAYMENT_COLUMNS \
  "coalesce((select group_concat(concat(b.metode, if(b.referensi<>'', concat(' ', b.referensi), '')) order by b.nourut separator '\n') from jual_bayar b where b.nonota=j.nonota), '') pembayaran, " \
  "coalesce((select group_concat(format(b.jumlah, 0, 'id_ID') order by b.nourut separator '\n') from jual_bayar b where b.nonota=j.nonota), '') jumlahbayar, " \
  "greatest(0, (select coalesce(sum(if(b.metode='Tunai', b.jumlah, 0)), 0) from jual_bayar b where b.nonota=j.nonota) - greatest(0, j.subtotal*(1-j.diskpersen/100)-j.disknilai - (select coalesce(sum(if(b.metode<>'Tunai', b.jumlah, 0)), 0) from jual_bayar b where b.nonota=j.nonota))) kembali, " \
  "greatest(0, j.subtotal*(1-j.diskpersen/100)-j.disknilai - (select coalesce(sum(b.jumlah), 0) from jual_bayar b where b.nonota=j.nonota)) kurang "

const TDocumentDef Kinds[DocumentKindCount] = {
  // A sale printed as an invoice, with its payment term and due date.
  {.kind = dkJual, .numbering = "Jual", .prefix = "JL", .headerTable = "jual",
   .detailTable = "jualdetail", .numberColumn = "nonota", .procedure = "sp_kartu_stok_jual",
   .stockKind = 1, .nota = "NotaPenjualan.fr3",
   .notaSQL =
       "select j.nonota, j.idpelanggan, j.tanggal, jd.*, s.satuan, @subtotal:= (select sum((jd.hargajual*(1-jd.diskpersen/100)   -jd.disknilai)*jd.qty)   FROM jualdetail jd where jd.nonota=j.nonota) subtotal1, j.diskpersen, ((j.diskpersen/100)*@subtotal) disknominal, j.disknilai,(j.disknilai+((j.diskpersen/100)*@subtotal)) disktotal, ((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) subtotal,   coalesce((@subtotal-(j.diskpersen/100*@subtotal)   -j.disknilai),0) total, p.nama namapelanggan,p.alamat,k.nama namakaryawan, j.posting,j.penerimaan,j.retur, t.termin namatermin, j.jatuhtempo, " SALE_PAYMENT_COLUMNS
       "from jual j left join jualdetail jd on jd.nonota=j.nonota left join pelanggan p on p.idpelanggan=j.idpelanggan left join satuan s on s.idsatuan=jd.idsatuan left join karyawan k on k.idkaryawan=j.idkaryawan left join termin t on t.idtermin=j.idtermin where j.nonota=",
   .idMenu = mnPenjualanBarang, .menuCaption = "Penjualan Barang", .menuAction = "_PenjualanBarang",
   .employeeColumn = "idkaryawan", .termColumn = "idtermin", .customerColumn = "idpelanggan",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   .activities = {{"Penjualan", "h.idgudang"}},
   .periodLinesSQL =
       "select j.nonota, j.idpelanggan, j.tanggal, jd.*, s.satuan, @subtotal:= (select "
       "sum((jd.hargajual*(1-jd.diskpersen/100)   -jd.disknilai)*jd.qty)   FROM jualdetail jd where "
       "jd.nonota=j.nonota) subtotal1, j.diskpersen, ((j.diskpersen/100)*@subtotal) disknominal, "
       "j.disknilai,(j.disknilai+((j.diskpersen/100)*@subtotal)) disktotal, "
       "((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) subtotal,   "
       "coalesce((@subtotal-(j.diskpersen/100*@subtotal)   -j.disknilai),0) total, p.nama namapelanggan,p.alamat,"
       "k.nama namakaryawan, j.posting,j.penerimaan,j.retur from jual j left join jualdetail jd on "
       "jd.nonota=j.nonota left join pelanggan p on p.idpelanggan=j.idpelanggan left join satuan s on "
       "s.idsatuan=jd.idsatuan left join karyawan k on k.idkaryawan=j.idkaryawan where",
   .checkBooked = CheckSaleStock},
  {.kind = dkBeli, .numbering = "Beli", .prefix = "BL", .headerTable = "beli",
   .detailTable = "belidetail", .numberColumn = "nofaktur", .procedure = "sp_kartu_stok_beli",
   .stockKind = 2, .nota = "NotaPembelian.fr3",
   .notaSQL =
       "select b.nofaktur, b.idsupplier, b.tanggal, b.diskpersen, ((b.diskpersen/100)*b.subtotal) disknominal, b.disknilai,(b.disknilai+((b.diskpersen/100)*b.subtotal)) disktotal, coalesce((b.subtotal-(b.diskpersen/100*b.subtotal)-b.disknilai),0) total, s.nama namasupplier, s.alamat , b.posting, b.pembayaran, b.retur, b.idgudang, g.asalgudang namagudang, bd.*, st.satuan from beli b left join belidetail bd on bd.nofaktur=b.nofaktur left join supplier s on s.idsupplier=b.idsupplier left join gudang g on g.idgudang=b.idgudang left join satuan st on st.idsatuan=bd.idsatuan where b.nofaktur=",
   .idMenu = mnPembelianBarang, .menuCaption = "Pembelian Barang", .menuAction = "_PembelianBarang",
   .employeeColumn = "idkaryawan", .termColumn = "idtermin", .supplierColumn = "idsupplier",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   .activities = {{"Pembelian", "h.idgudang"}},
   .unbook = RestorePurchasePrices},
  {.kind = dkPenyesuaian, .numbering = "Penyesuaian", .prefix = "ST", .headerTable = "stoktaking",
   .detailTable = "stoktaking_detail", .numberColumn = "nostoktaking", .procedure = "sp_kartu_stok_taking",
   .stockKind = 4, .nota = "NotaPenyesuaianStok.fr3",
   .notaSQL =
       "select st.*, tp.tipe,  sd.*, g.asalgudang, s.satuan from stoktaking st left join stoktaking_detail sd on sd.nostoktaking=st.nostoktaking left join stoktaking_tipe tp on tp.id=st.idtipe left join gudang g on g.idgudang=sd.idgudang left join satuan s on s.idsatuan=sd.idsatuan where st.nostoktaking=",
   .idMenu = mnPenyesuaianStok, .menuCaption = "Penyesuaian Stok", .menuAction = "_PenyesuaianStok",
   .employeeColumn = "idkaryawan",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   .activities = {{"Penyesuaian", "d.idgudang"}},
   .periodLinesSQL =
       "select sd.*, g.asalgudang, s.satuan, st.*, tp.tipe, (select sum(sd.qty*sd.harga)    from stoktaking_detail sd "
       "   where sd.nostoktaking=st.nostoktaking) total1 from stoktaking st left join stoktaking_detail sd on "
       "sd.nostoktaking=st.nostoktaking left join gudang g on g.idgudang=sd.idgudang left join satuan s on "
       "s.idsatuan=sd.idsatuan left join stoktaking_tipe tp on tp.id=st.idtipe where"},
  {.kind = dkMutasi, .numbering = "Mutasi", .prefix = "MT", .headerTable = "mutasistok",
   .detailTable = "mutasistok_detail", .numberColumn = "nomutasistok", .procedure = "sp_kartu_stok_mutasi",
   .stockKind = 3, .nota = "NotaMutasiStok.fr3",
   .notaSQL =
       "select m.*, g1.asalgudang gudangasal,g2.asalgudang gudangtujuan, k.nama namakaryawan, md.*, b.nama namabarang,s.satuan from mutasistok m left join mutasistok_detail md on md.nomutasistok=m.nomutasistok left join gudang g1 on g1.idgudang=m.idgudang_asal left join gudang g2 on g2.idgudang=m.idgudang_tujuan left join karyawan k on k.idkaryawan=m.idkaryawan left join barang b on b.kodebarang=md.kodebarang left join satuan s on s.idsatuan=md.idsatuan where m.nomutasistok=",
   .idMenu = mnMutasiStok, .menuCaption = "Mutasi Stok", .menuAction = "_MutasiStok",
   .employeeColumn = "idkaryawan",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   .activities = {{"Mutasi Asal", "h.idgudang_asal"}, {"Mutasi Tujuan", "h.idgudang_tujuan"}},
   .checkWritten = CheckTransferStock},
  {.kind = dkReturJual, .numbering = "ReturJual", .prefix = "RJ", .headerTable = "returjual",
   .detailTable = "returjual_detail", .numberColumn = "noreturjual", .procedure = "sp_kartu_stok_returjual",
   .stockKind = 6, .nota = "NotaReturJual.fr3",
   .notaSQL =
       // What the customer paid for one unit of the returned line: the sale line's price after its own
       // discounts and its share of the note's discounts.
       "select rj.*,k.nama namakaryawan,g.asalgudang, j.tanggal tanggaljual,p.nama namapelanggan,p.alamat, rjd.noreturjual, rjd.kodebarang,b.nama namabarang,rjd.qty, rjd.idsatuan,s.satuan, "
       "coalesce((jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)*(1-(coalesce(j.diskpersen,0)/100+coalesce(j.disknilai/nullif(j.subtotal,0),0))),0) harga, "
       "rjd.qty*coalesce((jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)*(1-(coalesce(j.diskpersen,0)/100+coalesce(j.disknilai/nullif(j.subtotal,0),0))),0) jumlah "
       "from returjual rj left join returjual_detail rjd on rjd.noreturjual=rj.noreturjual left join karyawan k on k.idkaryawan=rj.idkaryawan left join gudang g on g.idgudang=rj.idgudangretur left join jual j on j.nonota=rj.nonota left join pelanggan p on p.idpelanggan=j.idpelanggan left join barang b on b.kodebarang=rjd.kodebarang left join satuan s on s.idsatuan=rjd.idsatuan "
       "left join jualdetail jd on jd.nonota=rj.nonota and jd.kodebarang=rjd.kodebarang and jd.nourut=(select min(f.nourut) from jualdetail f where f.nonota=rj.nonota and f.kodebarang=rjd.kodebarang) "
       "where rj.noreturjual=",
   .idMenu = mnReturJual, .menuCaption = "Retur Jual", .menuAction = "_ReturJual",
   .employeeColumn = "idkaryawan",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   .activities = {{"Retur Jual", "h.idgudangretur"}},
   .periodLinesSQL =
       "select rj.*,k.nama namakaryawan,g.asalgudang, j.tanggal tanggaljual,p.nama namapelanggan,p.alamat, "
       "rjd.noreturjual, rjd.kodebarang,b.nama namabarang,rjd.qty, rjd.idsatuan,s.satuan from returjual rj left join "
       "returjual_detail rjd on rjd.noreturjual=rj.noreturjual left join karyawan k on k.idkaryawan=rj.idkaryawan "
       "left join gudang g on g.idgudang=rj.idgudangretur left join jual j on j.nonota=rj.nonota left join pelanggan "
       "p on p.idpelanggan=j.idpelanggan left join barang b on b.kodebarang=rjd.kodebarang left join satuan s on "
       "s.idsatuan=rjd.idsatuan where",
   .parentColumn = "nonota", .parentTable = "jual", .parentKey = "nonota", .parentFlag = "retur",
   .checkWritten = CheckSalesReturn},
  {.kind = dkReturBeli, .numbering = "ReturBeli", .prefix = "RB", .headerTable = "returbeli",
   .detailTable = "returbeli_detail", .numberColumn = "noreturbeli", .procedure = "sp_kartu_stok_returbeli",
   .stockKind = 5, .nota = "NotaReturBeli.fr3",
   .notaSQL =
       "select rb.*,k.nama namakaryawan,g.asalgudang, b.tanggal tanggalbeli,sp.nama namasupplier,sp.alamat, rbd.noreturbeli, rbd.kodebarang,bg.nama namabarang,rbd.qty, rbd.idsatuan,s.satuan from returbeli rb left join returbeli_detail rbd on rbd.noreturbeli=rb.noreturbeli left join karyawan k on k.idkaryawan=rb.idkaryawan left join gudang g on g.idgudang=rb.idgudang left join beli b on b.nofaktur=rb.nofaktur left join supplier sp on sp.idsupplier=b.idsupplier left join barang bg on bg.kodebarang=rbd.kodebarang left join satuan s on s.idsatuan=rbd.idsatuan where rb.noreturbeli=",
   .idMenu = mnReturBeli, .menuCaption = "Retur Beli", .menuAction = "_ReturBeli",
   .employeeColumn = "idkaryawan",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   .activities = {{"Retur Beli", "h.idgudang"}},
   .parentColumn = "nofaktur", .parentTable = "beli", .parentKey = "nofaktur", .parentFlag = "retur",
   .checkWritten = CheckPurchaseReturn},
  // A sale rung up at the till: a sale of its own numbering, printed as a receipt with the time of the
  // sale and the cashier (the user when no employee is linked).
  {.kind = dkPenjualanPOS, .numbering = "PenjualanPOS", .prefix = "JP", .headerTable = "jual",
   .detailTable = "jualdetail", .numberColumn = "nonota", .procedure = "sp_kartu_stok_jual",
   .stockKind = 1, .nota = "NotaPenjualanPOS.fr3",
   .notaSQL =
       "select j.nonota, j.idpelanggan, timestamp(j.tanggal, time(j.tgledit)) tanggal, jd.*, s.satuan, @subtotal:= (select sum((jd.hargajual*(1-jd.diskpersen/100)   -jd.disknilai)*jd.qty)   FROM jualdetail jd where jd.nonota=j.nonota) subtotal1, j.diskpersen, ((j.diskpersen/100)*@subtotal) disknominal, j.disknilai,(j.disknilai+((j.diskpersen/100)*@subtotal)) disktotal, ((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) subtotal,   coalesce((@subtotal-(j.diskpersen/100*@subtotal)   -j.disknilai),0) total, p.nama namapelanggan,p.alamat,coalesce(k.nama, u.nama) namakaryawan, j.posting,j.penerimaan,j.retur, t.termin namatermin, j.jatuhtempo, " SALE_PAYMENT_COLUMNS
       "from jual j left join jualdetail jd on jd.nonota=j.nonota left join pelanggan p on p.idpelanggan=j.idpelanggan left join satuan s on s.idsatuan=jd.idsatuan left join karyawan k on k.idkaryawan=j.idkaryawan left join termin t on t.idtermin=j.idtermin left join `user` u on u.iduser=j.iduser where j.nonota=",
   .idMenu = mnPenjualanPOS, .menuCaption = "Penjualan POS", .menuAction = "_PenjualanPOS",
   .employeeColumn = "idkaryawan", .termColumn = "idtermin", .customerColumn = "idpelanggan",
   .itemColumn = "kodebarang", .unitColumn = "idsatuan",
   // No activities of its own: its rows are in the sales' tables, shown as "Penjualan".
   .checkBooked = CheckSaleStock},
};
#undef SALE_PAYMENT_COLUMNS

TOvDB *connection(TOvDB *db) { return db ? db : OvDB; }

}  // namespace

const TDocumentDef &DocJual = Kinds[dkJual - 1];
const TDocumentDef &DocBeli = Kinds[dkBeli - 1];
const TDocumentDef &DocPenyesuaian = Kinds[dkPenyesuaian - 1];
const TDocumentDef &DocMutasi = Kinds[dkMutasi - 1];
const TDocumentDef &DocReturJual = Kinds[dkReturJual - 1];
const TDocumentDef &DocReturBeli = Kinds[dkReturBeli - 1];
const TDocumentDef &DocPenjualanPOS = Kinds[dkPenjualanPOS - 1];

const TDocumentDef *FindDocumentDef(int kind) {
  return kind >= 1 && kind <= DocumentKindCount ? &Kinds[kind - 1] : nullptr;
}

const TDocumentDef &DocumentDef(int kind) {
  Q_ASSERT(FindDocumentDef(kind));
  return Kinds[kind - 1];
}

QString PeriodLinesSQL(const TDocumentDef &kind) {
  if (kind.periodLinesSQL) return kind.periodLinesSQL;
  // The printed document's rows end in "where <alias>.<number column>=": the period takes its place.
  QString sql = kind.notaSQL;
  const int where = sql.lastIndexOf(" where ");
  Q_ASSERT(where >= 0 && sql.endsWith(QString(kind.numberColumn) + '='));
  sql.truncate(where + int(qstrlen(" where")));
  return sql;
}

void InitTempNomor(TOvDB *db) {
  TOvSQL sql;
  sql.TableName = "tempnomor";
  sql.SetFields({"idnomor", "noakhir", "prefix", "tabel"});
  sql.SetKeyFields({"idnomor", "noakhir", "prefix"});
  sql.InsertMode = NInsertMode::imUpdate;
  sql.Quote = false;
  for (const TDocumentDef &d : Kinds)
    sql.AddValues({QString::number(d.kind), "0", QuoteText(d.prefix), QuoteText(d.numbering)});
  connection(db)->Execute(sql.GetInsertSQL());
}

QString NewDocumentNumber(int kind, TOvDB *db) {
  TOvStoredProc &proc = *connection(db)->FProc;
  proc.Close();
  proc.ProcedureName = "sp_kode";
  proc.Params = {QString(DocumentDef(kind).numbering)};
  proc.ExecProc();
  return proc.Param(1).toString();
}
