#pragma once
// The reports of the ribbon page Laporan without any window: what each report asks for (period,
// warehouse, category, item, the numbers N and M), the views it offers, their columns and chart,
// the query of each view, and the totals of a result.
//
// One rule for the cost of goods sold runs through every report: a sale line costs what the stock
// card recorded when the goods left (its base-unit quantity times the card row's `hpp`, the item's
// cost at that moment; the item's current cost for rows older than that column); a sales return
// gives back its base units at the cost its sale recorded, and its value at the net price the sale
// charged (line and note discounts taken off). Only posted sales, till sales and invoices alike, and
// posted returns count. So the profit of the sales summary equals the sum of the items' profits.

#include "data/UserRights.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TOvDataSet;
class TOvDB;

enum class NLaporan { lpRingkasan, lpLabaBarang, lpTerlaris, lpKasir, lpPersediaan, lpKartuStok, lpSaranBeli, lpOffline };
constexpr int LaporanCount = 8;

enum class NLapFormat { lfText, lfQty, lfMoney, lfPercent, lfInt };
// How a column's figure in the total row is made: none, the column's sum, a ratio of two sums
// (num / den, times 100 for a percentage), or the last row's (a closing balance).
enum class NLapTotal { ltNone, ltSum, ltRatio, ltLast };

struct TLapColumn {
  QString field;
  QString caption;
  int width = 90;
  NLapFormat format = NLapFormat::lfMoney;
  NLapTotal total = NLapTotal::ltSum;
  QString num, den;  // ltRatio
  bool visible = true;
};

enum class NLapChart { lcNone, lcBarsAndLine, lcBars, lcHorizontalBars };

struct TLapChart {
  NLapChart kind = NLapChart::lcNone;
  QString label;         // the field naming each point (category axis)
  QStringList bars;      // fields drawn as bars
  QString line;          // a field drawn as a line over the bars (lcBarsAndLine)
  int maxPoints = 0;     // only the first rows (0: all)
};

struct TLapView {
  QString name;  // as the view chooser shows it
  QVector<TLapColumn> columns;
  TLapChart chart;
};

// What the user chose; the fields a report does not ask for are ignored.
struct TLapFilter {
  QDate dari, sampai;
  int idgudang = 0;    // 0: every warehouse
  int idkategori = 0;  // 0: every category
  QString kodebarang;
  int view = 0;        // index into the report's views
  int n = 20;          // top N; days without a sale; days of sales averaged
  int m = 14;          // days of stock to cover

  // The filter as one line of text (what is remembered per user), and back; missing or broken
  // parts keep the defaults.
  QString ToText() const;
  static TLapFilter FromText(const QString &text, const TLapFilter &defaults);
};

// What a report asks the user for.
enum NLapAsk { laPeriod = 1, laAsOf = 2, laGudang = 4, laKategori = 8, laBarang = 16, laN = 32, laM = 64 };

struct TLaporanDef {
  NLaporan id;
  QString key;      // "ringkasan": the remembered filter's name
  QString caption;  // "Ringkasan Penjualan"
  int idMenu;
  int asks;         // NLapAsk bits
  QString nCaption, mCaption;
  int nDefault = 20, mDefault = 14;
  bool openOnToday = false;  // opens on today instead of this month
  QVector<TLapView> views;
};

const TLaporanDef &LaporanDef(NLaporan id);

// The query of the chosen view. Raises EOvError when the report lacks what it needs (no item for
// the stock card).
QString LaporanSQL(const TLaporanDef &def, const TLapFilter &filter);

// The total row of a result, by field (sums and ratios as the columns say; none: absent).
QHash<QString, double> LaporanTotals(const TLapView &view, const TOvDataSet &rows);

// The posted sale lines and return lines of a period, one row each, with the figures every sales
// report adds up: tanggal, dok, jual (1 sale, 0 return), iduser, idgudang, kodebarang, idkategori,
// jam, qty (base units, returns negative), bruto, diskbaris, disknota, retur, hpp (returns negative).
// The reports read the same figures kept per day, item and warehouse (jual_harian) and per day,
// hour, warehouse and user (jual_kasir); this straight reading is what those must always equal.
QString SalesFactsSQL(const TLapFilter &filter);

// The stock card of one item (in one warehouse, or all) around a period: the balance before it
// rebuilt from the card, the movements in it, what the card holds after it, and the balance kept
// per item and warehouse.
struct TKartuStokSaldo {
  double awal = 0;       // sum of the card before the period
  double mutasi = 0;     // in less out within the period
  double sesudah = 0;    // in less out after the period
  double tersimpan = 0;  // kartu_stok_saldo
  QString nama;          // the item's name
  double Akhir() const { return awal + mutasi; }
  // The card agrees with the kept balance.
  bool Cocok() const;
  // The sentence under the stock card.
  QString Keterangan(const QDate &sampai) const;
};
TKartuStokSaldo KartuStokSaldo(const TLapFilter &filter, TOvDB *db = nullptr);

// The stock-card document kind of a card row's jenistransaksi (1 sale ... 6 sales return) as the
// document kinds number them; 0 for none.
int DocumentKindOfCardRow(int jenistransaksi);

// Turns the reorder suggestions of one supplier and warehouse (rows of the Saran Pembelian view
// with their saran quantity) into a new un-posted purchase invoice dated today. Returns its number.
QString BuatPembelianDariSaran(const TOvDataSet &rows, const QVariant &idsupplier, int idgudang, const QDate &today);

// The remembered filter of a report for the logged-in user, and storing it.
QString LoadLaporanFilter(const QString &key);
void SaveLaporanFilter(const QString &key, const QString &text);
