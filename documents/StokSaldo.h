#pragma once
// The stock of items as SQL expressions. Stock is what the stock card adds up to; the expressions
// read the balance the card's triggers keep per item and warehouse (table kartu_stok_saldo), so a
// list of thousands of items does not sum millions of card rows.

#include <QString>

// The stock of the item in the warehouse; both arguments are SQL expressions. 0 when the item
// never moved there.
QString StokGudangSQL(const QString &kodebarang, const QString &idgudang);
// The stock of the item over all warehouses; 0 when it never moved.
QString StokTotalSQL(const QString &kodebarang);
// The stock of the item in the warehouse at the moment `saat` (a quoted 'yyyy-mm-dd hh:mm:ss'
// literal), the rows of that very moment included, leaving out the stock-card rows of document
// `kodetransaksi` of stock kind `jenis` (a quoted literal; empty for none). It is the kept balance
// less the rows after `saat` and less the document's own earlier rows, so it reads only the item's
// rows after the moment (index ix_barang_tanggal) and the document's rows.
QString StokSampaiSQL(const QString &kodebarang, const QString &idgudang, const QString &saat,
                      const QString &kodetransaksi = {}, int jenis = 0);
// Every item in every warehouse where it is kept (barang_stok bs), with the columns of the item
// search: unit, category, warehouse, price level 1, the cost as hargajual and `stok` as totalstok
// (an SQL expression over barang b and bs, or over the tables of `joins`). One select without a
// union or a HAVING, so the server sends its first rows at once. Ends with "where true".
QString KeptItemsSearchSQL(const QString &stok, const QString &joins = {});
