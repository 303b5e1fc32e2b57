/*
 * Each function returns a scalar subquery wrapped in COALESCE, so an item with no balance row
 * gives 0 instead of null.
 */
#include "data/StokSaldo.h"

QString StokGudangSQL(const QString &kodebarang, const QString &idgudang) {
  return "COALESCE((select ss.stok from kartu_stok_saldo ss where ss.kodebarang=" + kodebarang +
         " and ss.idgudang=" + idgudang + "),0)";
}

QString StokTotalSQL(const QString &kodebarang) {
  return "COALESCE((select sum(ss.stok) from kartu_stok_saldo ss where ss.kodebarang=" + kodebarang + "),0)";
}
