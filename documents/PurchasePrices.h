#pragma once
// What a posted purchase sets besides its stock card: each item's cost (`barang.hargapokok`, per base
// unit) and its level-1 selling price. Un-posting or deleting the purchase gives them back to what
// the latest other posted purchase of the item set, so that a mistyped price does not outlive its
// document. A line of quantity 0 (stored by an older version) bought nothing and set nothing.

#include <QString>

class TOvDB;

// A purchase line's unit in base units, for the line `alias` of `belidetail`: what one unit of
// barang_satuan's conversion holds (a box of 12: 12), 1 in the base unit or without a conversion.
QString BaseUnitFactorSQL(const QString &alias);
// The line's cost per base unit: price less line discount plus tax, divided by the unit's factor.
QString BaseUnitCostSQL(const QString &alias);

// Runs inside the un-posting or deleting transaction of purchase nofaktur, after its stock-card rows
// are gone. For each item of its lines whose cost or level-1 price is still the one this purchase
// set, that value becomes the one of the item's latest other posted purchase (by date, then
// number). Items without another posted purchase keep their values; the returned notice says how
// many (empty when none).
QString RestorePurchasePrices(TOvDB *db, const QString &nofaktur);
