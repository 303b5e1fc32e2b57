#include "pos/PosSale.h"

#include "data/DocumentSave.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/TypeUnit.h"

#include <mysqld_error.h>

const char *const TPosSale::TempTable = "jualdetailtemp";

TPosSale::TPosSale(TOvDB *db) : m_db(db ? db : OvDB) {}

void TPosSale::CreateTempTable() {
  // Another screen may have created the table on this connection with another definition; the
  // till relies on its unique key (merging) and zero defaults (stored lines), so it makes its own.
  m_db->Execute(QString("drop temporary table if exists ") + TempTable);
  m_db->Execute(QString(" create temporary table if not exists ") + TempTable + "( "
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
                "UNIQUE KEY `kodebarang` (`kodebarang`)) ");
}

void TPosSale::Reset() { m_db->Execute(QString("TRUNCATE ") + TempTable); }

bool TPosSale::AddLine(const TPosLine &l) {
  try {
    InsertData(TempTable, {"kodebarang", "namabarang", "qty", "idsatuan", "satuan", "hargajual", "disknilai", "subtotal"},
               {l.kodebarang, l.namabarang, FloatToText(l.qty), l.idsatuan.isNull() ? "null" : l.idsatuan.toString(),
                l.satuan, FloatToText(l.hargajual), FloatToText(l.disknilai),
                FloatToText((l.hargajual - l.disknilai) * l.qty)},
               true, m_db);
    return false;
  } catch (const EDatabaseError &e) {
    if (e.code() != ER_DUP_ENTRY) throw;
  }
  // The item already has a line: it grows, keeping its own price, discount and unit.
  m_db->Execute(QString("update ") + TempTable + " set qty=qty+" + FloatToText(l.qty) +
                ", subtotal=(qty)*(hargajual-disknilai) where kodebarang=" + QuoteText(l.kodebarang));
  return true;
}

double TPosSale::SubTotal() const {
  return m_db->GetSQLValue(QString("select sum(subtotal) from ") + TempTable + " where nourut <> '' ",
                           NFieldKind::fkFloat).toDouble();
}

int TPosSale::LineCount() const {
  return int(m_db->GetSQLValue(QString("select count(*) from ") + TempTable, NFieldKind::fkInteger).toLongLong());
}

bool TPosSale::ChangeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                          double jumlahasli, double basePrice, double stock) {
  const double qty = m_db->GetSQLValue(QString("select qty from ") + TempTable + " where kodebarang=" +
                                       QuoteText(kodebarang), NFieldKind::fkFloat).toDouble();
  const double factor = std::trunc(jumlahasli);
  if (qty * factor > stock) return false;
  const double price = factor * basePrice;
  m_db->Execute(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + " ,idsatuan=" +
                TOvDB::SqlLiteral(idsatuan) + " ,satuan=" + QuoteText(satuan) + " ,hargajual=" + FloatToText(price) +
                ", subtotal=qty*(" + FloatToText(price) + "-disknilai) where kodebarang=" + QuoteText(kodebarang));
  return true;
}

void TPosSale::DeleteLine(const QString &kodebarang) {
  m_db->Execute(QString("delete from ") + TempTable + " where kodebarang=" + QuoteText(kodebarang));
}

void TPosSale::UpdateLine(const QString &kodebarang, double qty, double hargajual, double disknilai) {
  m_db->Execute(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + ", hargajual=" +
                FloatToText(hargajual) + ", disknilai=" + FloatToText(disknilai) + ", subtotal=" +
                FloatToText(qty * (hargajual - disknilai)) + " where kodebarang=" + QuoteText(kodebarang));
}

QString TPosSale::Save(const TPosHeader &h) {
  if (LineCount() == 0) RaiseError("Detail barang yang dijual harus diisi");
  const double subtotal = SubTotal();
  const QString tanggal = FormatDate("yyyy-mm-dd", h.tanggal);
  QString nonota;
  SaveDocument([&](TOvDB *db) {
    nonota = NewDocumentNumber(dkPenjualanPOS, db);
    if (nonota.isEmpty())
      RaiseError("Penjualan tidak dapat disimpan: penomoran \"PenjualanPOS\" belum tersedia di database.");
    auto key = [](const QVariant &v) { return v.isNull() ? QString("null") : v.toString(); };
    InsertData("jual",
               {"nonota", "tanggal", "idkaryawan", "idpelanggan", "idtermin", "jatuhtempo", "subtotal", "diskpersen",
                "disknilai", "iduser", "idgudang", "posting"},
               {nonota, tanggal, key(h.idkaryawan), key(h.idpelanggan), key(h.idtermin), tanggal, FloatToText(subtotal),
                "0", FloatToText(h.diskonNota), QString::number(h.iduser), key(h.idgudang), "1"},
               true, db);
    db->Execute("insert into jualdetail select " + QuoteText(nonota) +
                ",nourut,kodebarang,namabarang,qty,idsatuan,hargajual,diskpersen,disknilai,memo "
                "from jualdetailtemp where kodebarang<>''");
    BookStockCard("sp_kartu_stok_jual", nonota, db);
  }, m_db);
  return nonota;
}
