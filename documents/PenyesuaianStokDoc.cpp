/*
 * Keeps a stock count's lines in the temporary table stoktaking_detailtemp. Each line holds three
 * figures: the counted quantity (qty), the system stock it was counted against (qtyada) and their
 * difference (qtyadj). Every stock figure comes from StokBeforeSQL at stockMoment, which is the
 * header's date and time plus the document's number and kind. SetItem, LineChanged and SetJam keep
 * qty, qtyada and qtyadj consistent, using dihitung to separate typed counts from lines that
 * follow the stock. Load rebuilds the lines from stoktaking_detail, and WriteLines stores qtyadj
 * back as the quantity.
 */
#include "documents/PenyesuaianStokDoc.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/StokSaldo.h"

namespace {

// `dihitung`: the count was typed (or loaded); an untyped line's count follows its stock.
const char *const Columns =
  "   `nourut` int(11) NOT NULL AUTO_INCREMENT,"
  "   `kodebarang` varchar(20) NOT NULL,"
  "   `idgudang` int(11) NOT NULL,"
  "   `asalgudang` varchar(20) DEFAULT NULL,"
  "   `namabarang` varchar(50) DEFAULT NULL,"
  "   `qty` decimal(19,4) DEFAULT NULL,"
  "   `idsatuan` int(11) DEFAULT NULL,"
  "   `satuan` varchar(30) DEFAULT NULL,"
  "   `harga` decimal(19,4) DEFAULT NULL,"
  "   `memo` varchar(50) DEFAULT NULL,"
  "   `qtyada` decimal(19,4) DEFAULT NULL,"
  "   `qtyadj` decimal(19,4) DEFAULT NULL,"
  "   `dihitung` tinyint(1) NOT NULL DEFAULT 0,"
  "   PRIMARY KEY (`nourut`,`kodebarang`,`idgudang`),"
  "   UNIQUE KEY `kodebarang` (`kodebarang`,`idgudang`)";

// A null value, or text that is only spaces, counts as not given; a zero key such as 0 gives "0"
// and is not blank.
bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

}  // namespace

TPenyesuaianStokDoc::TPenyesuaianStokDoc(TOvDB *db)
  : TDocument(DocPenyesuaian, db),
    m_lines("stoktaking_detailtemp", "nourut", Columns, "(kodebarang, idgudang) values ('', 0)", Connection()) {
  m_lines.Create();
}

void TPenyesuaianStokDoc::ResetHeader(const QDate &today) {
  // The header is rebuilt first, so every other field returns to its default; the time is cut to
  // whole seconds, the precision HeaderRow stores it with.
  Header = TPenyesuaianStokHeader();
  Header.tanggal = today;
  // The server's clock, which also times the stock card's rows.
  const QTime now = Connection()->GetServerTime().time();
  Header.jam = QTime(now.hour(), now.minute(), now.second());
}

TStockMoment TPenyesuaianStokDoc::stockMoment() const {
  // Number is part of the moment, so a stored document's own stock-card rows can be left out of
  // its stock before.
  return {Header.tanggal, Header.jam, Number, Def().stockKind};
}

QString TPenyesuaianStokDoc::StokBeforeSQL(const QString &kodebarang, const QString &idgudang) const {
  return StockAtSQL(stockMoment(), kodebarang, idgudang);
}

void TPenyesuaianStokDoc::Load(const QString &nostoktaking) {
  auto h = OpenQuery("select s.nostoktaking, s.tanggal, time_format(s.jam, '%H:%i:%s') jam, s.idtipe, st.tipe, "
                     "s.memo, s.total, s.idkaryawan, k.nama namakaryawan from stoktaking s left join stoktaking_tipe st "
                     "on st.id=s.idtipe left join karyawan k on k.idkaryawan=s.idkaryawan where s.nostoktaking=" +
                         QuoteText(nostoktaking), Connection());
  // The lines are emptied before the lookup, so a number that is not found leaves no lines, while
  // Header and Number keep their previous values.
  m_lines.Clear();
  if (h->IsEmpty()) RaiseError("Data tidak ditemukan");
  Number = h->AsString("nostoktaking");
  TPenyesuaianStokHeader &d = Header;
  d = TPenyesuaianStokHeader();
  d.tanggal = h->Value("tanggal").toDate();
  // A count stored without its time was measured to the end of its day.
  d.jam = h->IsNull("jam") ? QTime(23, 59, 59) : QTime::fromString(h->AsString("jam"), "HH:mm:ss");
  d.idtipe = h->Value("idtipe");
  d.tipe = h->AsString("tipe");
  d.idkaryawan = h->Value("idkaryawan");
  d.karyawan = h->AsString("namakaryawan");
  d.memo = h->AsString("memo");
  // The count shown is the stock it was counted against plus the stored adjustment.
  Connection()->Execute(
      "insert into " + m_lines.Name() +
      " (nourut,kodebarang,idgudang,asalgudang,namabarang,qty,idsatuan,satuan,harga,memo,qtyada,qtyadj,dihitung)"
      " select x.nourut,x.kodebarang,x.idgudang,x.asalgudang,x.namabarang,x.qtyada+x.qtyadj,x.idsatuan,x.satuan,"
      "x.harga,x.memo,x.qtyada,x.qtyadj,1 from (select sd.nourut,sd.kodebarang,sd.idgudang,g.asalgudang,"
      "coalesce(b.nama,sd.namabarang) namabarang,sd.idsatuan,s.satuan,sd.harga,sd.memo,sd.qty qtyadj,coalesce(sd.qtyada," +
      StokBeforeSQL("sd.kodebarang", "sd.idgudang") +
      ") qtyada from stoktaking_detail sd left join barang b on b.kodebarang=sd.kodebarang left join gudang g on "
      "g.idgudang=sd.idgudang left join satuan s on s.idsatuan=sd.idsatuan where sd.nostoktaking=" +
      QuoteText(nostoktaking) + " order by sd.nourut) x");
}

// A blank argument keeps the line's own item or warehouse. The result is false when the line is
// missing, no item code is left, or the code is not in barang. When a warehouse is given, its
// asalgudang is read from gudang.
bool TPenyesuaianStokDoc::SetItem(const QVariant &lineKey, const QVariant &kodebarang, const QVariant &idgudang) {
  auto line = OpenQuery("select kodebarang, idgudang, asalgudang, qty, dihitung from " + m_lines.Name() +
                        m_lines.Where(lineKey), Connection());
  if (line->IsEmpty()) return false;
  const QString kode = blank(kodebarang) ? line->AsString("kodebarang") : kodebarang.toString().trimmed();
  const QVariant gudang = blank(idgudang) ? line->Value("idgudang") : idgudang;
  if (kode.isEmpty()) return false;
  auto b = OpenQuery("select b.kodebarang, b.nama, b.idsatuan, s.satuan, b.hargapokok from barang b left join satuan s "
                     "on s.idsatuan=b.idsatuan where b.kodebarang=" + QuoteText(kode), Connection());
  if (b->IsEmpty()) return false;
  const QString asalgudang =
      blank(idgudang) ? line->AsString("asalgudang")
                      : Connection()->GetSQLValue("select asalgudang from gudang where idgudang=" + KeyLiteral(gudang)).toString();
  // The same item may not appear twice in one warehouse, ignoring this line itself; lines whose
  // warehouse is still 0 are not checked.
  if (gudang.toInt() != 0 &&
      m_lines.Count("kodebarang=" + QuoteText(b->AsString("kodebarang")) + " and idgudang=" + KeyLiteral(gudang) +
                    " and nourut<>" + KeyLiteral(lineKey)) > 0)
    RaiseError("Barang " + b->AsString("kodebarang") + " sudah ada di penyimpanan " + asalgudang + ".");
  const double qtyada =
      Connection()->GetSQLValue("select " + StokBeforeSQL(QuoteText(b->AsString("kodebarang")), KeyLiteral(gudang.toInt())),
                                NFieldKind::fkFloat).toDouble();
  // A line not counted yet is counted at the system stock: saving it untyped writes nothing off.
  const double qty = line->AsInteger("dihitung") ? line->AsFloat("qty") : qtyada;
  m_lines.Update(lineKey,
                 {"kodebarang", "namabarang", "idsatuan", "satuan", "harga", "idgudang", "asalgudang", "qty", "qtyada",
                  "qtyadj"},
                 {b->Value("kodebarang"), b->Value("nama"), b->Value("idsatuan"), b->Value("satuan"),
                  b->AsFloat("hargapokok"), gudang.toInt(), asalgudang.isEmpty() ? QVariant() : QVariant(asalgudang),
                  qty, qtyada, qty - qtyada});
  return true;
}

QString TPenyesuaianStokDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  // Only a change of qty matters; other fields return an empty notice and change nothing.
  if (field != "qty") return {};
  QString notice;
  if (m_lines.Value(lineKey, "qty").toDouble() < 0) {
    m_lines.Update(lineKey, {"qty"}, {0});
    notice = "Qty tidak boleh minus.";
  }
  // A null count or stock is taken as 0. For example, a typed -5 against a stock of 8 becomes qty
  // 0 and adjustment -8, with the notice.
  Connection()->Execute("update " + m_lines.Name() + " set dihitung=1, qty=coalesce(qty,0), "
                        "qtyadj=coalesce(qty,0)-coalesce(qtyada,0)" + m_lines.Where(lineKey));
  return notice;
}

void TPenyesuaianStokDoc::SetTanggal(const QDate &tanggal) {
  // Setting the same date keeps the lines; any other date drops them all, typed counts included.
  if (tanggal == Header.tanggal) return;
  Header.tanggal = tanggal;
  m_lines.Clear();
}

void TPenyesuaianStokDoc::SetJam(const QTime &jam) {
  if (jam == Header.jam) return;
  Header.jam = jam;
  // A line not counted yet is counted at its stock, as when it was picked.
  Connection()->Execute("update " + m_lines.Name() + " t set t.qtyada=" +
                        StokBeforeSQL("t.kodebarang", "t.idgudang") + " where t.kodebarang<>'' and t.idgudang<>0");
  Connection()->Execute("update " + m_lines.Name() + " set qty=if(dihitung, qty, qtyada), "
                        "qtyadj=if(dihitung, qty, qtyada)-qtyada where kodebarang<>'' and idgudang<>0");
}

// Any line whose dihitung is still 0 counts, whether or not it has an item.
int TPenyesuaianStokDoc::UncountedLines() const { return m_lines.Count("dihitung=0"); }

double TPenyesuaianStokDoc::Total() const { return m_lines.Sum("qty*harga"); }

QList<std::pair<QVariant, QString>> TPenyesuaianStokDoc::Tipes() const {
  QList<std::pair<QVariant, QString>> tipes;
  auto q = OpenQuery("select * from stoktaking_tipe order by id", Connection());
  // Types come in id order, matching the rows read.
  for (int r = 0; r < q->RecordCount(); ++r) tipes.append({q->Value(r, "id"), q->Value(r, "tipe").toString()});
  return tipes;
}

TItemSearchFilter TPenyesuaianStokDoc::SearchFilter() const {
  return {.keptAtCost = true, .stockAt = stockMoment()};
}

// The checks run in this order, and the first one that fails raises its message.
void TPenyesuaianStokDoc::Validate() const {
  if (blank(Header.idtipe)) RaiseError("Tipe harus diisi");
  if (blank(Header.idkaryawan)) RaiseError("Karyawan harus diisi");
  if (m_lines.Count() == 0) RaiseError("Detail barang yang disesuaikan harus diisi");
  // Any line whose warehouse is still 0 stops the save, even one without an item.
  if (m_lines.Count("idgudang=0") > 0) RaiseError("Penyimpanan harus diisi");
}

THeaderRow TPenyesuaianStokDoc::HeaderRow() const {
  const TPenyesuaianStokHeader &h = Header;
  // The total is the value of the counted quantities, not of the adjustments. posting is always
  // written as "1".
  return {{"tanggal", FormatDate("yyyy-mm-dd", h.tanggal)},
          {"jam", h.jam.toString("HH:mm:ss")},
          {"idtipe", KeyValue(h.idtipe)},
          {"memo", h.memo},
          {"total", FloatToText(Total())},
          {"idkaryawan", KeyValue(h.idkaryawan)},
          {"iduser", QString::number(h.iduser)},
          {"posting", "1"}};
}

void TPenyesuaianStokDoc::WriteLines(TOvDB *db, const QString &number) const {
  // The stored quantity is the adjustment; the stock it was counted against goes beside it.
  db->Execute("insert into stoktaking_detail (nostoktaking,nourut,kodebarang,idgudang,namabarang,qty,idsatuan,harga,"
              "memo,qtyada) select " + QuoteText(number) + ",nourut,kodebarang,idgudang,namabarang,qtyadj,idsatuan,"
              "harga,memo,qtyada from " + m_lines.Name() + " where kodebarang<>''");
}
