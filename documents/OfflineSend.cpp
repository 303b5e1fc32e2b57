#include "documents/OfflineSend.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/Document.h"
#include "documents/PendingStore.h"
#include "documents/SaleLines.h"

namespace {

const char *const LinesTable = "jualofflinetemp";

class TQueuedSaleDoc : public TDocument {
public:
  TQueuedSaleDoc(TOvDB *db, const TQueuedSale &sale, const QString &workstation)
    : TDocument(DocPenjualanPOS, db), m_sale(sale), m_workstation(workstation), m_lines(LinesTable, db) {
    m_lines.Recreate();
    QStringList rows;
    for (const QVariantList &line : sale.lines) {
      QStringList values;
      for (const QVariant &v : line) values << TOvDB::SqlLiteral(v);
      rows << "(" + values.join(", ") + ")";
      const QString item = line[TPendingStore::TillLineColumns.indexOf("kodebarang")].toString();
      if (!m_items.contains(item)) m_items << item;
      m_subtotal += line[TPendingStore::TillLineColumns.indexOf("subtotal")].toDouble();
    }
    if (!rows.isEmpty())
      db->Execute(QString("insert into ") + LinesTable + " (" + TPendingStore::TillLineColumns.join(", ") + ") values " +
                  rows.join(", "));
  }
  TSaleLines &Lines() override { return m_lines; }
  mutable QString Negative;

protected:
  THeaderRow HeaderRow() const override { return TillSaleHeaderRow(m_sale.header, m_subtotal); }
  void LockRows(TOvDB *db) const override { LockTillItems(db, m_sale.header.idgudang, m_items); }
  QString DrawNumber(TOvDB *) const override { return m_sale.nonota; }
  void WriteLines(TOvDB *db, const QString &number) const override {
    // The sale belongs to the shift it was rung up in, even one closed meanwhile: its money was taken.
    TPosHeader header = m_sale.header;
    header.idshift = 0;
    WriteTillSale(db, number, m_sale.ref, m_lines, header);
    if (m_sale.header.idshift != 0)
      db->Execute("insert into shift_jual (nonota, idshift) select " + QuoteText(number) +
                  ", idshift from shift_kasir where idshift=" + QString::number(m_sale.header.idshift));
  }
  // The stock went where it went: nothing is refused; the goods (not services) that went below
  // nothing are named.
  void CheckBooked(TOvDB *, const QString &) const override {}
  void AfterBook(TOvDB *db, const QString &number) const override {
    Negative = db->GetSQLValue(
      "select group_concat(distinct coalesce(b.nama, jd.kodebarang) order by jd.nourut separator ', ') from jualdetail jd "
      "join kartu_stok_saldo s on s.kodebarang=jd.kodebarang and s.idgudang=" + TOvDB::SqlLiteral(m_sale.header.idgudang) +
      " left join barang b on b.kodebarang=jd.kodebarang where jd.nonota=" + QuoteText(number) + " and s.stok<0 and coalesce(b.tipe, '')<>'Jasa'").toString();
    db->Execute("insert into jual_offline (nonota, komputer, waktu_jual, waktu_kirim, stok_minus) values (" +
                QuoteText(number) + ", " + QuoteText(m_workstation.left(64)) + ", " +
                QuoteText(m_sale.waktu.toString("yyyy-MM-dd HH:mm:ss")) + ", now(), " +
                (Negative.isEmpty() ? QString("null") : QuoteText(Negative)) + ")");
  }

private:
  const TQueuedSale &m_sale;
  QString m_workstation;
  mutable TSaleLines m_lines;
  QStringList m_items;
  double m_subtotal = 0;
};

// The number the sale's reference is stored under; empty when it is not stored. A reference without
// a number is what a till that learnt a save did not go through left to stop it: it goes.
QString storedUnder(TOvDB *db, const QString &ref) {
  const QVariant nonota = db->GetSQLValue("select nonota from jual_ref where ref=" + QuoteText(ref));
  if (!nonota.isNull()) return nonota.toString();
  db->Execute("delete from jual_ref where ref=" + QuoteText(ref) + " and nonota is null");
  return {};
}

// A save begun online before the connection died had stored the sale under other: it stays stored
// once, and the number its offline receipt carries is recorded as unused.
void recordStoredElsewhere(TOvDB *db, const TQueuedSale &sale, const QString &workstation, const QString &other) {
  TDbTransaction transaction(db);
  db->Execute("insert ignore into nomor_tidak_terpakai (nomor, idblok, dicatat) values (" + QuoteText(sale.nonota) +
              ", " + QString::number(sale.idblok) + ", now())");
  db->Execute("insert ignore into jual_offline (nonota, komputer, waktu_jual, waktu_kirim, tersimpan_sebagai) values (" +
              QuoteText(sale.nonota) + ", " + QuoteText(workstation.left(64)) + ", " +
              QuoteText(sale.waktu.toString("yyyy-MM-dd HH:mm:ss")) + ", now(), " + QuoteText(other) + ")");
  transaction.Commit();
}

}  // namespace

TSentSale SendQueuedSale(TOvDB *db, const TQueuedSale &sale, const QString &workstation) {
  QString stored = storedUnder(db, sale.ref);
  if (stored.isEmpty()) {
    TQueuedSaleDoc doc(db, sale, workstation);
    try {
      return {doc.Save(), false, doc.Negative};
    } catch (const EDatabaseError &e) {
      // Another send of it committed first (the answer to an earlier one was lost).
      if (e.code() != 1062 || !e.sql().contains("jual_ref")) throw;
    }
    stored = storedUnder(db, sale.ref);
    if (stored.isEmpty()) RaiseError("Referensi penjualan " + sale.ref + " ditolak server.");
  }
  if (stored != sale.nonota) recordStoredElsewhere(db, sale, workstation, stored);
  return {stored, true, {}};
}
