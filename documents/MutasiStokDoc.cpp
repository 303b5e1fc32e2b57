/*
 * A stock transfer from one warehouse to another. The header is held in Header, and the lines are
 * held in the temporary table mutasistok_detailtemp, keyed by item code. Each line's qtyada holds
 * the stock the source warehouse can give, and SetItem and LineChanged keep qty between 0 and that
 * amount. Load rebuilds the header and the lines of a saved transfer. Validate checks the
 * document, and HeaderRow, WriteLines and AfterBook supply what saving writes.
 */
#include "documents/MutasiStokDoc.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/StokSaldo.h"

namespace {

// The key is kodebarang, so each item appears on only one line and the blank line's '' is unique.
// satuan is NOT NULL, which is why the blank line supplies ''.
const char *const Columns =
  "   `kodebarang` varchar(20) NOT NULL,"
  "   `namabarang` varchar(50) DEFAULT NULL,"
  "   `qty` decimal(19,4) DEFAULT NULL,"
  "   `qtyada` decimal(19,4) DEFAULT NULL,"
  "   `idsatuan` int(11) DEFAULT NULL,"
  "   `satuan` varchar(30) NOT NULL,"
  "   PRIMARY KEY (`kodebarang`)";

// A null value, or one that is empty after trimming, counts as not chosen.
bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

}  // namespace

TMutasiStokDoc::TMutasiStokDoc(TOvDB *db)
  : TDocument(DocMutasi, db),
    m_lines("mutasistok_detailtemp", "kodebarang", Columns, "(kodebarang, satuan) values ('', '')", Connection()) {
  m_lines.Create();
}

void TMutasiStokDoc::ResetHeader(const QDate &today) {
  Header = TMutasiStokHeader();
  Header.tanggal = today;
}

// Builds an SQL expression for the source warehouse's stock of kodebarang, which is a column
// expression and is not quoted. For a saved transfer, the stock this document already moved counts
// as available again. Example: a kept balance of 10 and this document's card rows giving
// stok_in-stok_out = -4 yields 10 - (-4) = 14.
QString TMutasiStokDoc::stokAsalSQL(const QString &kodebarang) const {
  const QString asal = KeyLiteral(Header.idgudang_asal);
  QString sql = StokGudangSQL(kodebarang, asal);
  if (!IsNew())
    sql = "(" + sql + " - COALESCE((select sum(ks.stok_in-ks.stok_out) from kartu_stok ks where ks.kodetransaksi=" +
          QuoteText(Number) + " and ks.jenistransaksi=" + QString::number(Def().stockKind) +
          " and ks.kodebarang=" + kodebarang + " and ks.idgudang=" + asal + "),0))";
  return sql;
}

void TMutasiStokDoc::Load(const QString &nomutasistok) {
  auto h = OpenQuery("select m.*,k.nama namakaryawan, g1.asalgudang gudangasal,g2.asalgudang gudangtujuan from "
                     "mutasistok m left join karyawan k on k.idkaryawan=m.idkaryawan left join gudang g1 on "
                     "g1.idgudang=m.idgudang_asal left join gudang g2 on g2.idgudang=m.idgudang_tujuan where "
                     "m.nomutasistok=" + QuoteText(nomutasistok), Connection());
  // The lines are cleared before the not-found check, so a failed Load leaves no lines from an
  // earlier document.
  m_lines.Clear();
  if (h->IsEmpty()) RaiseError("Data tidak ditemukan");
  Number = h->AsString("nomutasistok");
  TMutasiStokHeader &d = Header;
  d = TMutasiStokHeader();
  d.tanggal = h->Value("tanggal").toDate();
  d.idkaryawan = h->Value("idkaryawan");
  d.karyawan = h->AsString("namakaryawan");
  d.idgudang_asal = h->Value("idgudang_asal");
  d.gudangasal = h->AsString("gudangasal");
  d.idgudang_tujuan = h->Value("idgudang_tujuan");
  d.gudangtujuan = h->AsString("gudangtujuan");
  d.memo = h->AsString("memo");
  // Each loaded line gets its qtyada from stokAsalSQL, so an edit is limited by the same rule as a
  // new line.
  Connection()->Execute(" insert into " + m_lines.Name() + " (kodebarang,namabarang,qty,qtyada, idsatuan,satuan)" +
                        " select md.kodebarang,b.nama namabarang,md.qty," + stokAsalSQL("md.kodebarang") +
                        ", md.idsatuan,coalesce(s.satuan,'') from mutasistok_detail md"
                        " left join barang b on b.kodebarang=md.kodebarang"
                        " left join satuan s on s.idsatuan=md.idsatuan"
                        " where md.nomutasistok=" + QuoteText(nomutasistok));
}

// Returns true when lines were dropped. Choosing the same warehouse again, compared as literals,
// or having no item lines keeps them.
bool TMutasiStokDoc::SetGudangAsal(const QVariant &idgudang, const QString &asalgudang) {
  // The lines' limits belong to the old source.
  const bool cleared = KeyLiteral(idgudang) != KeyLiteral(Header.idgudang_asal) && m_lines.Count() > 0;
  if (cleared) m_lines.Clear();
  Header.idgudang_asal = idgudang;
  Header.gudangasal = asalgudang;
  return cleared;
}

void TMutasiStokDoc::SetGudangTujuan(const QVariant &idgudang, const QString &asalgudang) {
  Header.idgudang_tujuan = idgudang;
  Header.gudangtujuan = asalgudang;
}

bool TMutasiStokDoc::SameWarehouses() const {
  // The two warehouses are compared as integers. An empty source never counts as the same.
  return !blank(Header.idgudang_asal) && Header.idgudang_asal.toInt() == Header.idgudang_tujuan.toInt();
}

bool TMutasiStokDoc::SetItem(const QVariant &lineKey, const QString &kodebarang) {
  // The input matches either the code or the barcode, and the first match is taken.
  auto b = OpenQuery("select b.kodebarang, b.nama, b.idsatuan, s.satuan, " + stokAsalSQL("b.kodebarang") +
                     " stok from barang b left join satuan s on s.idsatuan=b.idsatuan where b.kodebarang=" +
                     QuoteText(kodebarang) + " or b.barcode=" + QuoteText(kodebarang) + " limit 1", Connection());
  // An unknown item, or an item with no positive stock in the source, leaves the line unchanged
  // and returns false.
  if (b->IsEmpty() || b->AsFloat("stok") <= 0) return false;
  // The check is skipped when the line already holds this item, so picking the item again on its
  // own line is allowed.
  if (b->AsString("kodebarang") != lineKey.toString() && m_lines.Count("kodebarang=" + QuoteText(b->AsString("kodebarang"))) > 0)
    RaiseError("Barang " + b->AsString("kodebarang") + " sudah ada di daftar.");
  // Writing kodebarang changes the line's key to the item's code. qty starts at 0.
  m_lines.Update(lineKey, {"kodebarang", "namabarang", "idsatuan", "satuan", "qty", "qtyada"},
                 {b->Value("kodebarang"), b->Value("nama"), b->Value("idsatuan"), b->AsString("satuan"), 0,
                  b->AsFloat("stok")});
  return true;
}

// Only qty edits are checked. The function returns a message for the user, or an empty one when
// qty is fine. Example: qty 7 with qtyada 5 becomes 5; qty -2 becomes 0.
QString TMutasiStokDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  if (field != "qty") return {};
  const double qty = m_lines.Value(lineKey, "qty").toDouble();
  const double qtyada = m_lines.Value(lineKey, "qtyada").toDouble();
  if (qty > qtyada) {
    m_lines.Update(lineKey, {"qty"}, {qtyada});
    return "Qty melebihi stok persediaan";
  }
  if (qty < 0) {
    m_lines.Update(lineKey, {"qty"}, {0});
    return "Qty tidak boleh minus.";
  }
  return {};
}

// Only lines with qty>0 count, which is the same rule WriteLines stores by.
bool TMutasiStokDoc::HasLines() const { return m_lines.Count("qty>0") > 0; }

TItemSearchFilter TMutasiStokDoc::SearchFilter() const {
  // Each item with stock in the source, once: its kept balance there.
  return {.idgudang = Header.idgudang_asal.toInt(), .inStock = true, .keptAtCost = true};
}

// The order of the checks decides which message is shown first.
void TMutasiStokDoc::Validate() const {
  if (blank(Header.idkaryawan)) RaiseError("Karyawan harus diisi");
  if (blank(Header.idgudang_asal)) RaiseError("Gudang Asal harus diisi");
  if (blank(Header.idgudang_tujuan)) RaiseError("Gudang Tujuan harus diisi");
  if (SameWarehouses()) RaiseError("Gudang asal dan gudang tujuan tidak boleh sama.");
  if (!HasLines()) RaiseError("Detail barang yang dimutasi harus diisi");
}

THeaderRow TMutasiStokDoc::HeaderRow() const {
  const TMutasiStokHeader &h = Header;
  // The transfer is always saved as posted.
  return {{"tanggal", FormatDate("yyyy-mm-dd", h.tanggal)},
          {"idgudang_asal", KeyValue(h.idgudang_asal)},
          {"idgudang_tujuan", KeyValue(h.idgudang_tujuan)},
          {"memo", h.memo},
          {"idkaryawan", KeyValue(h.idkaryawan)},
          {"iduser", QString::number(h.iduser)},
          {"posting", "1"}};
}

// The blank line is skipped by kodebarang<>''.
void TMutasiStokDoc::WriteLines(TOvDB *db, const QString &number) const {
  // A line of quantity 0 moves nothing and is not stored.
  db->Execute("insert into mutasistok_detail (nomutasistok,kodebarang,qty,idsatuan) select " + QuoteText(number) +
              ",kodebarang,qty,idsatuan from " + m_lines.Name() + " where kodebarang<>'' and qty>0");
}

// With insert ignore, a row that would repeat a unique key is skipped without raising an error.
void TMutasiStokDoc::AfterBook(TOvDB *db, const QString &number) const {
  // The moved goods are registered in the destination, so searches and the till find them there.
  db->Execute("insert ignore into barang_stok (kodebarang, idgudang) select md.kodebarang, m.idgudang_tujuan from "
              "mutasistok_detail md join mutasistok m on m.nomutasistok=md.nomutasistok where md.nomutasistok=" +
              QuoteText(number));
}
