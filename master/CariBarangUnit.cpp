#include "master/CariBarangUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"

namespace {

// The stock is the kept balance of the item in the row's warehouse, joined once: a filter on
// totalstok (HAVING) reads the joined value instead of looking the balance up a second time.
QString selectPart() {
  return "select b.*, s.satuan, k.kategori, bs.idgudang, bh.idharga, g.asalgudang,\n"
         "COALESCE(IF(b.idsatuan=bh.idsatuan, bh.hargajual,\n"
         "bh.hargajual/bt.jumlahasli),0) hargajual,\n"
         "COALESCE(ss.stok,0) totalstok\n";
}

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

TDataBarang firstRow(const QString &sql) {
  auto q = OpenQuery(sql);
  if (q->IsEmpty()) return {};
  return DataBarangFromRow(*q);
}

}  // namespace

QString BarangSearchSQL() { return selectPart() + joins() + "where true"; }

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
  return firstRow(selectPart() + joins() + "where b.kodebarang=" + q + "      or b.barcode=" + q);
}

TDataBarang GetBarang(const QString &kodeOrBarcode, int idGudang, int idHarga) {
  const QString q = QuoteText(kodeOrBarcode);
  return firstRow(selectPart() +
                  joins(" and bs.idgudang=" + QString::number(idGudang), " and bh.idharga=" + QString::number(idHarga)) +
                  "where b.kodebarang=" + q + "      or b.barcode=" + q + "\nlimit 1");
}

TfrmCariBarang::TfrmCariBarang(QObject *owner) : TfrmData(owner) {
  setObjectName("frmCariBarang");
  setWindowTitle("Cari Produk");
  SetTitle(pnlTitle, windowTitle());
  setMinimumSize(600, 400);
  resize(900, 520);
  pnlButton->hide();
  SetListSQL(BarangSearchSQL());
  dbgDaftar->SetColumns({{"kodebarang", "Kode Produk", 110},
                         {"nama", "Nama", 260},
                         {"asalgudang", "Gudang", 120},
                         {"hargajual", "Harga Jual", 100},
                         {"totalstok", "Stok", 70},
                         {"satuan", "Satuan", 70},
                         {"kategori", "Kategori", 120}});
  SetFieldFormats(qryDaftar, {"hargajual", "totalstok"}, {",0.####", ",0.####"});
  // The query sums the stock card for every row: it runs when the window opens (and on F5), and
  // a keyword only narrows the rows it fetched.
  SearchRefetches = false;
}

TDataBarang CariBarang(const QString &keyword, const QString &extraSQL) {
  return CariBarangSQL(keyword, BarangSearchSQL() + "\n" + extraSQL);
}

TDataBarang CariBarangSQL(const QString &keyword, const QString &searchSQL) {
  std::unique_ptr<TfrmCariBarang> form(new TfrmCariBarang(nullptr));
  form->qryDaftar->SetSQL(searchSQL);
  if (form->RunLookup(keyword)) return DataBarangFromRow(*form->qryDaftar);
  return {};
}
