#pragma once
// The reports' reads of the figures the stock card's triggers keep per day and per month
// (schema/sql/laporan.sql, upgrade step 009), and the pieces of a report's filter every query uses.

#include <QDate>
#include <QString>
#include <QVector>
#include <utility>

struct TLapFilter;

// A day as an SQL date.
QString LapDay(const QDate &d);
// " and <column>=<id>" for the filter's warehouse, or category; nothing when it asks for all.
QString LapGudangOf(const TLapFilter &f, const QString &column);
QString LapKategoriOf(const TLapFilter &f, const QString &column);

// The sales kept per item and warehouse over a period (from, to) in the filter's warehouse and
// category, summed by `keys` into `sums` (expression and name pairs over the kept row h): whole
// months from the months' table (jual_bulanan), the days before and after them from the days'
// table (jual_harian), each part summed on its own before the caller adds the parts up, so that a
// year reads about twelve rows an item. With `netting`, a month only partly in the period is read
// as the month less its days outside the period when fewer of those can hold sales (days after
// today hold none yet) than are in it: the 30 days up to today read two months and half a month of
// days instead of thirty days. An item whose figures then come to nothing gives a row of zeros,
// which the caller leaves out.
QString KeptSalesSQL(const TLapFilter &f, const QDate &from, const QDate &to, const QString &keys,
                     const QVector<std::pair<QString, QString>> &sums, bool netting = false);

// What each item moved in each warehouse after the filter's day (`sampai`), and its cost at the
// first movement after it (what the card recorded before that movement): rows (kodebarang,
// idgudang, gerak, hpp), none for an item that has not moved since.
QString StockMovedAfterSQL(const TLapFilter &f);
