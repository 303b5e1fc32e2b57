/*
 * Builds SQL text for stock balances and for the kept-item search. Arguments are pasted in
 * unchanged, so callers pass ready SQL expressions or quoted literals.
 */
#include "documents/StokSaldo.h"

QString StokGudangSQL(const QString &kodebarang, const QString &idgudang) {
  return "COALESCE((select ss.stok from kartu_stok_saldo ss where ss.kodebarang=" + kodebarang +
         " and ss.idgudang=" + idgudang + "),0)";
}

QString StokTotalSQL(const QString &kodebarang) {
  return "COALESCE((select sum(ss.stok) from kartu_stok_saldo ss where ss.kodebarang=" + kodebarang + "),0)";
}

QString StokSampaiSQL(const QString &kodebarang, const QString &idgudang, const QString &saat,
                      const QString &kodetransaksi, int jenis) {
  const QString card = "from kartu_stok ks where ks.kodebarang=" + kodebarang + " and ks.idgudang=" + idgudang;
  // Example: the kept balance is 50 and the rows after saat net -8, giving 58 at saat. If the
  // document's own earlier rows net -5 (a sale of 5), the result is 63.
  QString sql = "(" + StokGudangSQL(kodebarang, idgudang) + " - COALESCE((select sum(ks.stok_in-ks.stok_out) " + card +
                " and ks.tanggal>" + saat + "),0)";
  // Only with a document given is that document's own movement up to saat added back.
  if (!kodetransaksi.isEmpty())
    sql += " - COALESCE((select sum(ks.stok_in-ks.stok_out) " + card + " and ks.kodetransaksi=" + kodetransaksi +
           " and ks.jenistransaksi=" + QString::number(jenis) + " and ks.tanggal<=" + saat + "),0)";
  return sql + ")";
}

QString KeptItemsSearchSQL(const QString &stok, const QString &joins) {
  return "select b.*, s.satuan, k.kategori, bs.idgudang, 1 idharga, g.asalgudang, b.hargapokok hargajual, " + stok +
         " totalstok from barang b join barang_stok bs on bs.kodebarang=b.kodebarang" + joins +
         " left join gudang g on g.idgudang=bs.idgudang"
         " left join satuan s on s.idsatuan=b.idsatuan"
         " left join kategori k on k.idkategori=b.idkategori where true";
}
