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
