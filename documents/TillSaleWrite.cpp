#include "documents/TillSaleWrite.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/SaleLines.h"
#include "documents/ShiftLinks.h"

THeaderRow TillSaleHeaderRow(const TPosHeader &h, double subtotal) {
  // A till sale is due the day it is made and its discount is an amount, never a percentage.
  const QString tanggal = FormatDate("yyyy-mm-dd", h.tanggal);
  return {{"tanggal", tanggal},
          {"idkaryawan", KeyValue(h.idkaryawan)},
          {"idpelanggan", KeyValue(h.idpelanggan)},
          {"idtermin", KeyValue(h.idtermin)},
          {"jatuhtempo", tanggal},
          {"subtotal", FloatToText(subtotal)},
          {"diskpersen", "0"},
          {"disknilai", FloatToText(h.diskonNota)},
          {"iduser", QString::number(h.iduser)},
          {"idgudang", KeyValue(h.idgudang)},
          {"posting", "1"}};
}

void WriteTillSale(TOvDB *db, const QString &number, const QString &ref, const TSaleLines &lines,
                   const TPosHeader &header) {
  // One statement per round trip, never as one batch: in a cluster, a transaction aborted by another
  // server's commit while its batch runs lets the batch's later statements commit on their own,
  // which stored lines under a number that a later sale then took.
  QStringList statements{"insert into jual_ref (ref, nonota) values (" + QuoteText(ref) + ", " + QuoteText(number) + ")",
                         lines.WriteToSQL(number)};
  const QString payments = PaymentsSQL(number, header.payments);
  if (!payments.isEmpty()) statements << payments;
  for (const QString &statement : statements) db->Execute(statement);
  if (header.idshift != 0) LinkSaleToShift(db, number, header.idshift);
}

void LockTillItems(TOvDB *db, const QVariant &idgudang, const QStringList &items) {
  // By key: a scan would also wait for rows of items that are not on this sale.
  if (items.isEmpty()) return;
  QStringList codes;
  for (const QString &code : items) codes << QuoteText(code);
  const QString in = " and kodebarang in (" + codes.join(", ") + ")";
  const QString gudang = TOvDB::SqlLiteral(idgudang);
  db->Execute("select count(*) from barang_stok where idgudang=" + gudang + in + " for update; "
              "select count(*) from kartu_stok_saldo where idgudang=" + gudang + in + " for update");
}
