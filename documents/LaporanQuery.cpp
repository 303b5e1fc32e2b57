/*
 * Builds each report's SQL and describes how its results are shown. makeDefs lays out every
 * report's filter inputs, views, columns and charts once, and LaporanDef hands them out by id.
 * LaporanSQL picks the query builder for a definition, and the filter's view field picks among
 * that report's views. Most builders read kept summaries (jual_kasir, kept sales through
 * KeptSalesSQL, kartu_stok_saldo) instead of document lines. LaporanTotals turns a fetched result
 * into footer totals, KartuStokSaldo supplies the stock card's balances, and filters are stored
 * per user as pipe-joined text.
 */
#include "documents/LaporanQuery.h"

#include "documents/DocumentKinds.h"
#include "documents/LaporanKept.h"
#include "documents/LineTable.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "documents/BeliDoc.h"

#include <QMap>
#include <cmath>

namespace {

// The first moment after the day (the card's tanggal is a datetime).
QString dayAfter(const QDate &d) { return LapDay(d.addDays(1)); }

using F = NLapFormat;
using T = NLapTotal;

// Text columns carry no footer total. The two empty braces are the ratio's numerator and
// denominator fields, and the trailing true is the flag that hidden() sets to false.
TLapColumn text(const QString &field, const QString &caption, int width) {
  return {field, caption, width, F::lfText, T::ltNone, {}, {}, true};
}
// Money columns are summed in the footer and default to a width of 105.
TLapColumn money(const QString &field, const QString &caption, int width = 105) {
  return {field, caption, width, F::lfMoney, T::ltSum, {}, {}, true};
}
// The total can be overridden: ltNone for per-row rates and balances that must not add up, ltLast
// for a running balance whose footer is the last row.
TLapColumn qty(const QString &field, const QString &caption, int width = 80, T total = T::ltSum) {
  return {field, caption, width, F::lfQty, total, {}, {}, true};
}
// Integer counts such as the number of notes, summed in the footer.
TLapColumn count(const QString &field, const QString &caption, int width = 70) {
  return {field, caption, width, F::lfInt, T::ltSum, {}, {}, true};
}
// The footer of a ratio column is recomputed from the column sums as sum(num)/sum(den) in
// LaporanTotals, not added up from rows. lfPercent multiplies the result by 100, while lfMoney
// keeps it as an amount.
TLapColumn ratio(const QString &field, const QString &caption, const QString &num, const QString &den,
                 NLapFormat format = F::lfPercent, int width = 70) {
  return {field, caption, width, format, T::ltRatio, num, den, true};
}
// Zero width and a false flag: the query returns this field for the code to read, for example
// idsupplier in BuatPembelianDariSaran, but it is not shown.
TLapColumn hidden(const QString &field) { return {field, field, 0, F::lfInt, T::ltNone, {}, {}, false}; }

// The profit columns every sales report ends with.
QVector<TLapColumn> profitColumns() {
  // Margin is a ratio of laba to bersih, so the footer margin is total laba over total net sales
  // rather than a sum of the row margins.
  return {money("bersih", "Penjualan Bersih", 120), money("hpp", "HPP"), money("laba", "Laba Kotor"),
          ratio("margin", "Margin %", "laba", "bersih")};
}

// LaporanDef indexes this vector with int(id), so reports must be appended in the order of
// NLaporan's values. Within a report, a view's position is the f.view value its SQL builder
// branches on.
QVector<TLaporanDef> makeDefs() {
  QVector<TLaporanDef> defs;
  {
    TLaporanDef d{NLaporan::lpRingkasan, "ringkasan", "Ringkasan Penjualan", mnLapRingkasan,
                  laPeriod | laGudang, {}, {}, 20, 14, false, {}};
    // The chart draws bersih as bars and laba as a line over the periode labels.
    TLapView v{"Ringkasan", {text("periode", "Periode", 120), count("jumlah", "Jml Nota"), money("bruto", "Bruto"),
                             money("diskbaris", "Diskon Baris", 95), money("disknota", "Diskon Nota", 95),
                             money("netto", "Penjualan"), money("retur", "Retur", 95)},
               {NLapChart::lcBarsAndLine, "periode", {"bersih"}, "laba", 0}};
    v.columns += profitColumns();
    // In the footer, rata becomes total netto divided by total notes, shown as money.
    v.columns << ratio("rata", "Rata-rata / Nota", "netto", "jumlah", F::lfMoney, 115);
    d.views << v;
    defs << d;
  }
  {
    TLaporanDef d{NLaporan::lpLabaBarang, "lababarang", "Laba Kotor per Barang", mnLapLabaBarang,
                  laPeriod | laGudang | laKategori, {}, {}, 20, 14, false, {}};
    TLapView items{"Per Barang", {text("kodebarang", "Kode", 90), text("nama", "Nama Barang", 200),
                                  text("kategori", "Kategori", 110), qty("qty", "Qty Dasar", 90)},
                   {NLapChart::lcHorizontalBars, "nama", {"laba"}, {}, 10}};
    items.columns += profitColumns();
    // porsi uses laba as both numerator and denominator. Each row's share comes from the query,
    // and the footer comes to 100 whenever total laba is not zero.
    items.columns << ratio("porsi", "Porsi Laba %", "laba", "laba");
    TLapView cats{"Per Kategori", {hidden("idkategori"), text("kategori", "Kategori", 200), qty("qty", "Qty Dasar", 90)},
                  {NLapChart::lcHorizontalBars, "kategori", {"laba"}, {}, 10}};
    cats.columns += profitColumns();
    cats.columns << ratio("porsi", "Porsi Laba %", "laba", "laba");
    d.views << items << cats;
    defs << d;
  }
  {
    // laN adds the n input, captioned "Jumlah / hari". terlarisSQL uses n as the row limit for the
    // three top views and as a number of days for the unsold view.
    TLaporanDef d{NLaporan::lpTerlaris, "terlaris", "Barang Terlaris / Tidak Laku", mnLapTerlaris,
                  laPeriod | laGudang | laKategori | laN, "Jumlah / hari", {}, 20, 14, false, {}};
    // The three top views differ only in name and charted field. terlarisSQL orders by the same
    // field for f.view 0, 1 and 2.
    auto top = [](const QString &name, const QString &by) {
      TLapView v{name, {text("kodebarang", "Kode", 90), text("nama", "Nama Barang", 220), text("kategori", "Kategori", 110),
                        qty("qty", "Qty Dasar", 90), money("bersih", "Penjualan Bersih"), money("hpp", "HPP"),
                        money("laba", "Laba Kotor"), ratio("margin", "Margin %", "laba", "bersih")},
                 {NLapChart::lcHorizontalBars, "nama", {by}, {}, 10}};
      return v;
    };
    d.views << top("Terlaris menurut Qty", "qty") << top("Terlaris menurut Penjualan", "bersih")
            << top("Terlaris menurut Laba", "laba");
    // This fourth view, at index 3, is served by the f.view == 3 branch of terlarisSQL: items with
    // stock and no sale.
    d.views << TLapView{"Tidak laku N hari", {text("kodebarang", "Kode", 90), text("nama", "Nama Barang", 220),
                                             text("kategori", "Kategori", 110), qty("stok", "Stok", 80),
                                             money("nilai", "Nilai Stok (HPP)")},
                        {NLapChart::lcHorizontalBars, "nama", {"nilai"}, {}, 10}};
    defs << d;
  }
  {
    TLaporanDef d{NLaporan::lpKasir, "kasir", "Penjualan per Kasir / Cara Bayar / Jam", mnLapKasir,
                  laPeriod | laGudang, {}, {}, 20, 14, true, {}};
    // The view order here (per cashier, per payment method, per hour) matches f.view 0, 1 and 2 in
    // kasirSQL.
    d.views << TLapView{"Per Kasir", {text("kasir", "Kasir", 160), count("jumlah", "Jml Nota"), money("netto", "Penjualan"),
                                      money("diskon", "Diskon Diberikan"), money("retur", "Retur"),
                                      money("bersih", "Penjualan Bersih"), money("selisih", "Selisih Kas Shift")},
                        {NLapChart::lcBars, "kasir", {"bersih"}, {}, 0}};
    d.views << TLapView{"Per Cara Bayar", {text("metode", "Cara Bayar", 160), count("jumlah", "Jml Nota"),
                                           money("nilai", "Nilai"), ratio("porsi", "Porsi %", "nilai", "nilai")},
                        {NLapChart::lcBars, "metode", {"nilai"}, {}, 0}};
    d.views << TLapView{"Per Jam", {text("jam", "Jam", 100), count("jumlah", "Jml Nota"), money("netto", "Penjualan"),
                                    ratio("rata", "Rata-rata / Nota", "netto", "jumlah", F::lfMoney, 110)},
                        {NLapChart::lcBars, "jam", {"netto"}, {}, 0}};
    defs << d;
  }
  {
    TLaporanDef d{NLaporan::lpPersediaan, "persediaan", "Nilai Persediaan", mnLapPersediaan,
                  laAsOf | laGudang | laKategori, {}, {}, 20, 14, true, {}};
    // All three views share these value columns. persediaanSQL computes them per item, or summed
    // per category (view 1) or per warehouse (view 2).
    const QVector<TLapColumn> values = {qty("qty", "Qty Dasar", 90), money("nilai", "Nilai (HPP)"),
                                        money("nilaijual", "Nilai Jual"), money("potensi", "Potensi Laba"),
                                        ratio("margin", "Margin %", "potensi", "nilaijual")};
    TLapView items{"Per Barang", {text("gudang", "Gudang", 100), text("kategori", "Kategori", 110),
                                  text("kodebarang", "Kode", 90), text("nama", "Nama Barang", 200)},
                   {NLapChart::lcNone, {}, {}, {}, 0}};
    items.columns += values;
    // ket holds 'STOK MINUS' for rows whose quantity on the day is below zero.
    items.columns << text("ket", "Ket.", 80);
    TLapView cats{"Per Kategori", {text("kategori", "Kategori", 200)}, {NLapChart::lcHorizontalBars, "kategori", {"nilai"}, {}, 10}};
    cats.columns += values;
    TLapView wh{"Per Gudang", {text("gudang", "Gudang", 200)}, {NLapChart::lcBars, "gudang", {"nilai", "nilaijual"}, {}, 0}};
    wh.columns += values;
    d.views << items << cats << wh;
    defs << d;
  }
  {
    TLaporanDef d{NLaporan::lpKartuStok, "kartustok", "Kartu Stok", mnLapKartuStok,
                  laPeriod | laGudang | laBarang, {}, {}, 20, 14, false, {}};
    // saldo is ltLast, so the footer shows the running balance of the final row. The hidden
    // jenistransaksi lets a card row be mapped to its document kind through DocumentKindOfCardRow.
    d.views << TLapView{"Kartu Stok", {text("tgl", "Tanggal", 90), text("nomor", "No. Dokumen", 110),
                                       text("jenis", "Jenis", 110), text("gudang", "Gudang", 100),
                                       qty("masuk", "Masuk"), qty("keluar", "Keluar"),
                                       qty("saldo", "Saldo", 90, T::ltLast),
                                       {"hpp", "HPP / satuan", 100, F::lfMoney, T::ltNone, {}, {}, true},
                                       hidden("jenistransaksi")},
                        {NLapChart::lcNone, {}, {}, {}, 0}};
    defs << d;
  }
  {
    // n is the number of days the daily average is taken over, and m is the number of days the
    // suggested stock should last.
    TLaporanDef d{NLaporan::lpSaranBeli, "saranbeli", "Saran Pembelian", mnLapSaranBeli,
                  laAsOf | laGudang | laKategori | laN | laM, "Rata-rata dari (hari)", "Cukup untuk (hari)",
                  30, 14, true, {}};
    // The hidden idsupplier and idgudang are what BuatPembelianDariSaran matches rows on when it
    // builds a purchase for one supplier and warehouse.
    d.views << TLapView{"Saran Pembelian", {hidden("idsupplier"), hidden("idgudang"), text("supplier", "Supplier", 150),
                                            text("gudang", "Gudang", 90), text("kodebarang", "Kode", 90),
                                            text("nama", "Nama Barang", 190), qty("terjual", "Terjual"),
                                            qty("rata", "Rata-rata / hari", 90, T::ltNone),
                                            qty("stok", "Stok", 70, T::ltNone), qty("sisahari", "Cukup (hari)", 80, T::ltNone),
                                            qty("saran", "Saran Beli"), money("nilai", "Perkiraan Nilai")},
                        {NLapChart::lcNone, {}, {}, {}, 0}};
    defs << d;
  }
  {
    // The till's sales rung up while the server could not be reached, to look at: when each was sold
    // and sent, and the goods that went below nothing by it.
    TLaporanDef d{NLaporan::lpOffline, "offline", "Penjualan Offline", mnLapOffline, laPeriod, {}, {}, 20, 14, true, {}};
    // The time columns come preformatted from offlineSQL as text, so they carry no totals.
    d.views << TLapView{"Penjualan Offline", {text("nonota", "No. Nota", 95), text("komputer", "Kasir (Komputer)", 130),
                                              text("dijual", "Dijual", 120), text("dikirim", "Terkirim", 120),
                                              money("total", "Total"), text("stok_minus", "Stok Jadi Minus", 220),
                                              text("tersimpan", "Tersimpan Sebagai", 110)},
                        {NLapChart::lcNone, {}, {}, {}, 0}};
    defs << d;
  }
  return defs;
}

// A sale line's price after its own discount, times its quantity.
const char *const LineNet = "jd.qty*(jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)";
// The share of a sale's subtotal its note discount takes.
const char *const NoteShare = "(j.diskpersen/100+coalesce(j.disknilai/nullif(j.subtotal,0),0))";

// The profit columns out of summed facts.
const char *const ProfitSums =
  "sum(f.bruto-f.diskbaris-f.disknota)-sum(f.retur) bersih, sum(f.hpp) hpp, "
  "sum(f.bruto-f.diskbaris-f.disknota)-sum(f.retur)-sum(f.hpp) laba, "
  "(sum(f.bruto-f.diskbaris-f.disknota)-sum(f.retur)-sum(f.hpp))/nullif(sum(f.bruto-f.diskbaris-f.disknota)-sum(f.retur),0)*100 margin";

// The period's sales per item: quantity (base units, less what came back), net sales less returns,
// cost of goods less that of the goods back.
QString itemSalesSQL(const TLapFilter &f) {
  // The kept rows already carry their returns (qtyretur, retur, hppretur), so each part is net.
  // KeptSalesSQL's parts are summed per item on their own, and the outer group adds them into one
  // row per item. netting stays off, so only days inside the period are read.
  return "select u.kodebarang, sum(u.qty) qty, sum(u.bersih) bersih, sum(u.hpp) hpp from (" +
         KeptSalesSQL(f, f.dari, f.sampai, "h.kodebarang",
                      {{"h.qty-h.qtyretur", "qty"}, {"h.bruto-h.diskbaris-h.disknota-h.retur", "bersih"},
                       {"h.hpp-h.hppretur", "hpp"}}) +
         ") u group by u.kodebarang";
}

// The profit columns of an item's (or a group of items') summed sales g.
const char *const ItemProfit =
  "sum(g.bersih) bersih, sum(g.hpp) hpp, sum(g.bersih)-sum(g.hpp) laba, "
  "(sum(g.bersih)-sum(g.hpp))/nullif(sum(g.bersih),0)*100 margin";

// Grouping and ordering use key, while label is only for display: ordering by a label such as a
// day name would not be chronological.
QString ringkasanSQL(const TLapFilter &f) {
  // 1–31 January is 31 days and grouped per day. 1 January–31 March is 90 days and grouped per
  // week, keyed on the week's Monday because weekday() is 0 on Monday. A whole year is grouped per
  // month.
  const qint64 days = f.dari.daysTo(f.sampai) + 1;
  QString key, label;
  if (days <= 31) {
    key = "f.tanggal";
    label = "date_format(f.tanggal, '%a %d/%m/%Y', 'id_ID')";
  } else if (days <= 92) {
    key = "f.tanggal - interval weekday(f.tanggal) day";
    label = "concat('Minggu ', date_format(f.tanggal - interval weekday(f.tanggal) day, '%d/%m/%Y'))";
  } else {
    key = "date_format(f.tanggal, '%Y-%m')";
    label = "date_format(f.tanggal, '%M %Y', 'id_ID')";
  }
  // From the sales kept per document (jual_kasir): one row a sale or return, not one a line.
  const QString facts = "select k.tanggal, k.jumlah, k.bruto, k.diskbaris, k.diskon-k.diskbaris disknota, k.retur, k.hpp "
                        "from jual_kasir k where k.tanggal between " + LapDay(f.dari) + " and " + LapDay(f.sampai) +
                        LapGudangOf(f, "k.idgudang");
  // rata divides netto, not bersih, by the number of notes, so returns do not lower the average
  // note.
  return "select " + label + " periode, sum(f.jumlah) jumlah, sum(f.bruto) bruto, "
         "sum(f.diskbaris) diskbaris, sum(f.disknota) disknota, sum(f.bruto-f.diskbaris-f.disknota) netto, "
         "sum(f.retur) retur, " + ProfitSums + ", "
         "sum(f.bruto-f.diskbaris-f.disknota)/nullif(sum(f.jumlah),0) rata "
         "from (" + facts + ") f group by " + key + " order by " + key;
}

// Items without a category share a null idkategori and so form one group, shown as '(tanpa
// kategori)'. Rows are ordered by laba from high to low.
QString labaBarangSQL(const TLapFilter &f, bool perKategori) {
  // Summed per item before the items' names are joined: a row per item, not per item and month.
  const QString group = perKategori ? "b.idkategori" : "g.kodebarang";
  const QString cols = perKategori ? "b.idkategori, coalesce(k.kategori, '(tanpa kategori)') kategori"
                                   : "g.kodebarang, b.nama, coalesce(k.kategori, '') kategori";
  // The window sum runs over the grouped rows, so porsi is each row's share of all profit: laba 30
  // out of a total of 120 gives 25.
  return "select " + cols + ", sum(g.qty) qty, " + ItemProfit + ", "
         "(sum(g.bersih)-sum(g.hpp))/nullif(sum(sum(g.bersih)-sum(g.hpp)) over (),0)*100 porsi "
         "from (" + itemSalesSQL(f) + ") g join barang b on b.kodebarang=g.kodebarang "
         "left join kategori k on k.idkategori=b.idkategori group by " + group + " order by laba desc";
}

QString terlarisSQL(const TLapFilter &f) {
  // n is at least 1, so a zero or negative n still yields a one-day window or a one-row limit.
  const int n = std::max(1, f.n);
  // The unsold window covers n days ending on sampai: with n = 7 and sampai on the 10th, it runs
  // from the 4th to the end of the 10th. jenistransaksi 1 is the sale card row. The check is per
  // warehouse, but stock is summed per item, so an item sold in one warehouse still shows its
  // stock in the others.
  if (f.view == 3) {
    // Items with stock and no sale in the n days up to the period's end.
    return "select b.kodebarang, b.nama, coalesce(k.kategori, '') kategori, sum(s.stok) stok, "
           "sum(s.stok)*coalesce(b.hargapokok,0) nilai from kartu_stok_saldo s join barang b on b.kodebarang=s.kodebarang "
           "left join kategori k on k.idkategori=b.idkategori where s.stok>0" + LapGudangOf(f, "s.idgudang") +
           LapKategoriOf(f, "b.idkategori") +
           " and not exists (select 1 from kartu_stok ks where ks.kodebarang=s.kodebarang and ks.idgudang=s.idgudang "
           "and ks.jenistransaksi=1 and ks.tanggal>=" + LapDay(f.sampai.addDays(1 - n)) + " and ks.tanggal<" +
           dayAfter(f.sampai) + ") group by b.kodebarang having stok>0 order by nilai desc, b.nama";
  }
  // f.view 1 ranks by net sales, 2 by profit, and any other value by quantity, keeping the top n.
  const QString by = f.view == 1 ? "bersih" : f.view == 2 ? "laba" : "qty";
  return "select g.kodebarang, b.nama, coalesce(k.kategori, '') kategori, sum(g.qty) qty, " + QString(ItemProfit) +
         " from (" + itemSalesSQL(f) + ") g join barang b on b.kodebarang=g.kodebarang "
         "left join kategori k on k.idkategori=b.idkategori group by g.kodebarang order by " + by +
         " desc, b.nama limit " + QString::number(n);
}

QString kasirSQL(const TLapFilter &f) {
  const QString period = " between " + LapDay(f.dari) + " and " + LapDay(f.sampai);
  // count(distinct m.dok) counts a sale paid in several ways once per method. Cash is the total
  // less the non-cash payments, so cash handed beyond the total is not counted. A sale without
  // payment rows is 'Kredit' if its term has any days, months or years, otherwise 'Faktur Tunai'.
  // Sales without lines are excluded by the exists check.
  if (f.view == 1) {
    // What each sale of the period took by each method: the non-cash methods what was paid by
    // them, cash the rest of the sale's total; a sale without payment rows (an invoice) by term.
    // A sale's total is its header's: the lines' net less the note discount.
    return "select m.metode, count(distinct m.dok) jumlah, sum(m.nilai) nilai, "
           "sum(m.nilai)/nullif(sum(sum(m.nilai)) over (),0)*100 porsi from ("
           "select if(p.metode is null, if(coalesce(t.hari+t.bulan+t.tahun,0)>0, 'Kredit', 'Faktur Tunai'), p.metode) metode, "
           "s.dok, case when p.metode is null then s.total when p.metode='Tunai' then s.total-coalesce((select sum(x.jumlah) "
           "from jual_bayar x where x.nonota=s.dok and x.metode<>'Tunai'),0) else p.jumlah end nilai "
           "from (select j.nonota dok, j.idtermin, coalesce(j.subtotal,0)*(1-coalesce(j.diskpersen,0)/100)-coalesce(j.disknilai,0) total "
           "from jual j where j.posting=1 and j.tanggal" + period + LapGudangOf(f, "j.idgudang") +
           " and exists (select 1 from jualdetail jd where jd.nonota=j.nonota)) s left join termin t on t.idtermin=s.idtermin "
           "left join jual_bayar p on p.nonota=s.dok) m group by m.metode order by nilai desc";
  }
  // Per cashier and per hour from the sales kept per day, hour, warehouse and user (jual_kasir).
  const QString kept = " from jual_kasir h where h.tanggal" + period + LapGudangOf(f, "h.idgudang");
  // Labels read like "08:00 - 08:59". Hours whose note count sums to zero are dropped.
  if (f.view == 2) {
    return "select concat(lpad(h.jam,2,'0'), ':00 - ', lpad(h.jam,2,'0'), ':59') jam, sum(h.jumlah) jumlah, "
           "sum(h.netto) netto, sum(h.netto)/nullif(sum(h.jumlah),0) rata" + kept +
           " group by h.jam having sum(h.jumlah)<>0 order by h.jam";
  }
  // The cashier's name falls back to uname and then '-'. selisih sums counted cash minus expected
  // cash over shifts closed within the period. Shifts whose count is still null are skipped, and a
  // cashier with no such shift gets 0.
  return "select coalesce(nullif(u.nama,''), u.uname, '-') kasir, k.jumlah, k.netto, k.diskon, k.retur, k.netto-k.retur bersih, "
         "coalesce(sh.selisih,0) selisih from (select h.iduser, sum(h.jumlah) jumlah, sum(h.netto) netto, sum(h.diskon) diskon, "
         "sum(h.retur) retur" + kept + " group by h.iduser) k left join user u on u.iduser=k.iduser "
         "left join (select iduser, sum(kas_hitung-kas_seharusnya) selisih from shift_kasir where kas_hitung is not null "
         "and ditutup>=" + LapDay(f.dari) + " and ditutup<" + dayAfter(f.sampai) + " group by iduser) sh on sh.iduser=k.iduser "
         "order by bersih desc";
}

QString persediaanSQL(const TLapFilter &f) {
  // Only a day before today needs the after-movement correction; for today or a later day, the
  // kept balance and the current cost are used as they are.
  const bool past = f.sampai < QDate::currentDate();
  // The stock on the day: the kept balance less what moved after it; the cost on the day: the item's
  // cost at the first movement after it, or today's when it has not moved since.
  const QString qtyExpr = past ? "s.stok-coalesce(a.gerak,0)" : "s.stok";
  const QString costExpr = past ? "coalesce(a.hpp, b.hargapokok, 0)" : "coalesce(b.hargapokok,0)";
  const QString after = past ? " left join (" + StockMovedAfterSQL(f) + ") a on a.kodebarang=s.kodebarang and "
                               "a.idgudang=s.idgudang"
                             : QString();
  // The selling price is price list 1 divided by the matching conversion row's
  // jumlahasli/jumlahkonv. When the price is in the item's own unit, or no row with a positive
  // jumlahasli matches, the left join yields null and the divisor falls back to 1.
  const QString rows =
    "select g.asalgudang gudang, coalesce(k.kategori, '(tanpa kategori)') kategori, b.kodebarang, b.nama, " + qtyExpr +
    " qty, " + costExpr + " harga, coalesce(h.hargajual,0)/coalesce(bs.jumlahasli/nullif(bs.jumlahkonv,0),1) hargajual "
    "from kartu_stok_saldo s join barang b on b.kodebarang=s.kodebarang join gudang g on g.idgudang=s.idgudang "
    "left join kategori k on k.idkategori=b.idkategori "
    "left join barang_harga h on h.kodebarang=b.kodebarang and h.idharga=1 "
    "left join barang_satuan bs on bs.kodebarang=h.kodebarang and bs.idsatuan_konv=h.idsatuan and bs.idsatuan_konv<>b.idsatuan "
    "and bs.jumlahasli>0" + after + " where 1=1" + LapGudangOf(f, "s.idgudang") + LapKategoriOf(f, "b.idkategori");
  const QString sums = "sum(r.qty) qty, sum(r.qty*r.harga) nilai, sum(r.qty*r.hargajual) nilaijual, "
                       "sum(r.qty*(r.hargajual-r.harga)) potensi, "
                       "sum(r.qty*(r.hargajual-r.harga))/nullif(sum(r.qty*r.hargajual),0)*100 margin";
  // View 1 sums per category and view 2 per warehouse. Any other view lists items, with each row's
  // values and margin coming from the rows subquery.
  if (f.view == 1) return "select r.kategori, " + sums + " from (" + rows + ") r group by r.kategori order by nilai desc";
  if (f.view == 2) return "select r.gudang, " + sums + " from (" + rows + ") r group by r.gudang order by r.gudang";
  // A row's margin depends only on the two prices, not on quantity, and rows whose quantity is
  // zero on the day are left out.
  return "select r.gudang, r.kategori, r.kodebarang, r.nama, r.qty, r.qty*r.harga nilai, r.qty*r.hargajual nilaijual, "
         "r.qty*(r.hargajual-r.harga) potensi, (r.hargajual-r.harga)/nullif(r.hargajual,0)*100 margin, "
         "if(r.qty<0, 'STOK MINUS', '') ket from (" + rows + ") r where r.qty<>0 order by r.gudang, r.kategori, r.nama";
}

// Shared by the card query and KartuStokSaldo so both read exactly the same card rows. It expects
// the card table to be aliased k.
QString kartuStokCondition(const TLapFilter &f) {
  return "k.kodebarang=" + QuoteText(f.kodebarang) + LapGudangOf(f, "k.idgudang");
}

// The opening row has urut1 = 0, so it sorts first. The running balance starts from awal in the
// window's order of date, warehouse and nourut, and the outer urut3 key follows that order as long
// as nourut stays below 1000000000. With awal 10, a 5 in and then a 3 out read 15 and 12. Purchase
// rows (jenistransaksi 2) show the incoming price, other rows the card's hpp, and both fall back
// to hargapokok.
QString kartuStokSQL(const TLapFilter &f, double awal) {
  return "select '' tgl, '' nomor, 'Saldo awal' jenis, '' gudang, null masuk, null keluar, " + FloatToText(awal) +
         " saldo, null hpp, 0 jenistransaksi, 0 urut1, 0 urut2, 0 urut3 union all "
         "select date_format(k.tanggal, '%d/%m/%Y'), k.kodetransaksi, coalesce(jt.jenistransaksi, ''), g.asalgudang, "
         "k.stok_in, k.stok_out, " + FloatToText(awal) + "+sum(coalesce(k.stok_in-k.stok_out,0)) over "
         "(order by k.tanggal, k.idgudang, k.nourut), coalesce(if(k.jenistransaksi=2, k.harga_in, k.hpp), b.hargapokok), "
         "k.jenistransaksi, 1, k.tanggal, k.idgudang*1000000000+k.nourut "
         "from kartu_stok k join barang b on b.kodebarang=k.kodebarang left join gudang g on g.idgudang=k.idgudang "
         "left join jenistransaksi jt on jt.id=k.jenistransaksi where " + kartuStokCondition(f) +
         " and k.tanggal>=" + LapDay(f.dari) + " and k.tanggal<" + dayAfter(f.sampai) + " order by urut1, urut2, urut3";
}

QString saranBeliSQL(const TLapFilter &f) {
  // Sold 60 over n = 30 days gives rata 2. With m = 14 the target is 28, so a stock of 10 yields
  // saran 18 and sisahari 5. The suggestion never goes below 0 and is rounded up to a whole
  // quantity.
  const int n = std::max(1, f.n), m = std::max(1, f.m);
  const QString rata = "s.terjual/" + QString::number(n);
  // Items with no sales in the n days, or whose suggestion is not positive, are left out. The
  // supplier is the one on the item's latest posted purchase in any warehouse, with the newest
  // invoice number deciding ties on date.
  return "select r.*, r.saran*r.harga nilai from (select sup.idsupplier, s.idgudang, coalesce(sup.nama, '(belum pernah dibeli)') supplier, "
         "g.asalgudang gudang, b.kodebarang, b.nama, s.terjual, " + rata + " rata, st.stok, st.stok/nullif(" + rata +
         ",0) sisahari, greatest(0, ceil(" + rata + "*" + QString::number(m) + "-st.stok)) saran, coalesce(b.hargapokok,0) harga "
         "from (select u.kodebarang, u.idgudang, sum(u.terjual) terjual from (" +
         KeptSalesSQL(f, f.sampai.addDays(1 - n), f.sampai, "h.kodebarang, h.idgudang", {{"h.qty", "terjual"}}, true) +
         ") u group by u.kodebarang, u.idgudang having terjual>0) s "
         "join kartu_stok_saldo st on st.kodebarang=s.kodebarang and st.idgudang=s.idgudang "
         "join barang b on b.kodebarang=s.kodebarang join gudang g on g.idgudang=s.idgudang "
         "left join supplier sup on sup.idsupplier=(select be.idsupplier from belidetail bd join beli be on be.nofaktur=bd.nofaktur "
         "where bd.kodebarang=s.kodebarang and be.posting=1 order by be.tanggal desc, be.nofaktur desc limit 1) "
         "where 1=1" + LapKategoriOf(f, "b.idkategori") + ") r where r.saran>0 order by r.supplier, r.gudang, r.nama";
}

}  // namespace

// Eight fields joined by '|'. Their positions are the indexes FromText reads back.
QString TLapFilter::ToText() const {
  return QStringList{FormatDate("yyyy-mm-dd", dari), FormatDate("yyyy-mm-dd", sampai), QString::number(idgudang),
                     QString::number(idkategori), kodebarang, QString::number(view), QString::number(n),
                     QString::number(m)}
    .join('|');
}

// Any field count other than eight returns the defaults unchanged. A number that does not parse or
// falls outside its range keeps its default, so n = 0 or "abc" keeps the default n. The dates in
// fields 0 and 1 are not read, so dari and sampai stay as in defaults.
TLapFilter TLapFilter::FromText(const QString &text, const TLapFilter &defaults) {
  TLapFilter f = defaults;
  const QStringList p = text.split('|');
  if (p.size() != 8) return f;
  auto number = [](const QString &s, int fallback, int low, int high) {
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
  };
  f.idgudang = number(p[2], f.idgudang, 0, 1 << 30);
  f.idkategori = number(p[3], f.idkategori, 0, 1 << 30);
  f.kodebarang = p[4].left(20);
  f.view = number(p[5], f.view, 0, 9);
  f.n = number(p[6], f.n, 1, 3650);
  f.m = number(p[7], f.m, 1, 3650);
  return f;
}

// Built once on first use as a function-local static; the returned reference stays valid for the
// rest of the program.
const TLaporanDef &LaporanDef(NLaporan id) {
  static const QVector<TLaporanDef> defs = makeDefs();
  return defs[int(id)];
}

// One row per sale line and one per returned line. qty comes from the card's stock_out in base
// units. A return's value is its returned quantity times the sale line's net after the note share,
// divided by the quantity sold: returning 2 of 10 on a line worth 100000 with a 0.1 note share
// gives 18000. Its cost uses the sale's card cost.
QString SalesFactsSQL(const TLapFilter &f) {
  // A line's card row is found by its document; the server would otherwise read the item's whole
  // card for every line of a best seller.
  const QString period = " between " + LapDay(f.dari) + " and " + LapDay(f.sampai);
  return QString(
           "select j.tanggal, j.nonota dok, 1 jual, j.iduser, j.idgudang, jd.kodebarang, b.idkategori, hour(j.tgledit) jam, "
           "coalesce(k.stok_out,0) qty, jd.qty*jd.hargajual bruto, jd.qty*(jd.hargajual*jd.diskpersen/100+jd.disknilai) diskbaris, "
           "%1*%2 disknota, 0 retur, coalesce(k.stok_out,0)*coalesce(k.hpp, b.hargapokok, 0) hpp "
           "from jual j join jualdetail jd on jd.nonota=j.nonota join barang b on b.kodebarang=jd.kodebarang "
           "left join kartu_stok k force index (ix_kodetransaksi) on k.kodetransaksi=j.nonota and k.kodebarang=jd.kodebarang and k.jenistransaksi=1 "
           "where j.posting=1 and j.tanggal")
           .arg(LineNet, NoteShare) +
         period + LapGudangOf(f, "j.idgudang") + LapKategoriOf(f, "b.idkategori") +
         QString(
           " union all "
           "select r.tanggal, r.noreturjual, 0, r.iduser, r.idgudangretur, rd.kodebarang, b.idkategori, hour(r.tgledit), "
           "-coalesce(kr.stok_in,0), 0, 0, 0, coalesce(kr.stok_in,0)*%1*(1-%2)/nullif(ks.stok_out,0), "
           "-coalesce(kr.stok_in,0)*coalesce(ks.hpp, b.hargapokok, 0) "
           "from returjual r join returjual_detail rd on rd.noreturjual=r.noreturjual join jual j on j.nonota=r.nonota "
           "join jualdetail jd on jd.nonota=r.nonota and jd.kodebarang=rd.kodebarang join barang b on b.kodebarang=rd.kodebarang "
           "left join kartu_stok kr force index (ix_kodetransaksi) on kr.kodetransaksi=r.noreturjual and kr.kodebarang=rd.kodebarang and kr.jenistransaksi=6 "
           "left join kartu_stok ks force index (ix_kodetransaksi) on ks.kodetransaksi=r.nonota and ks.kodebarang=rd.kodebarang and ks.jenistransaksi=1 "
           "where r.posting=1 and r.tanggal")
           .arg(LineNet, NoteShare) +
         period + LapGudangOf(f, "r.idgudangretur") + LapKategoriOf(f, "b.idkategori");
}

// A sale whose save begun online had gone through is shown under the number it is stored as.
QString offlineSQL(const TLapFilter &f) {
  // The window is half-open up to the start of the day after sampai, so the whole last day counts
  // for datetime values. A sale not found in jual gets a total of 0 through the coalesces.
  return "select o.nonota, o.komputer, date_format(o.waktu_jual, '%d/%m/%Y %H:%i') dijual, "
         "date_format(o.waktu_kirim, '%d/%m/%Y %H:%i') dikirim, "
         "coalesce(j.subtotal,0)*(1-coalesce(j.diskpersen,0)/100)-coalesce(j.disknilai,0) total, "
         "coalesce(o.stok_minus, '') stok_minus, coalesce(o.tersimpan_sebagai, '') tersimpan "
         "from jual_offline o left join jual j on j.nonota=coalesce(o.tersimpan_sebagai, o.nonota) "
         "where o.waktu_jual >= " + LapDay(f.dari) + " and o.waktu_jual < " + LapDay(f.sampai.addDays(1)) +
         " order by o.waktu_jual, o.nonota";
}

// The stock card needs an item chosen, and it runs KartuStokSaldo first to get the opening balance
// for its first row. An id with no case returns an empty string.
QString LaporanSQL(const TLaporanDef &def, const TLapFilter &filter) {
  switch (def.id) {
    case NLaporan::lpRingkasan: return ringkasanSQL(filter);
    case NLaporan::lpLabaBarang: return labaBarangSQL(filter, filter.view == 1);
    case NLaporan::lpTerlaris: return terlarisSQL(filter);
    case NLaporan::lpKasir: return kasirSQL(filter);
    case NLaporan::lpPersediaan: return persediaanSQL(filter);
    case NLaporan::lpKartuStok:
      if (filter.kodebarang.isEmpty()) RaiseError("Pilih barang yang ingin dilihat kartu stoknya");
      return kartuStokSQL(filter, KartuStokSaldo(filter).awal);
    case NLaporan::lpSaranBeli: return saranBeliSQL(filter);
    case NLaporan::lpOffline: return offlineSQL(filter);
  }
  return {};
}

// Sums are cached per field, so a field used by several columns is scanned once, and a field
// missing from the result sums to 0. ltLast takes the final row's value. ltRatio is left out when
// its denominator sums to 0, and ltNone columns never get a total.
QHash<QString, double> LaporanTotals(const TLapView &view, const TOvDataSet &rows) {
  QHash<QString, double> sums;
  auto sumOf = [&](const QString &field) {
    auto it = sums.constFind(field);
    if (it != sums.constEnd()) return *it;
    double s = 0;
    const int column = rows.FieldIndex(field);
    if (column >= 0)
      for (int r = 0; r < rows.RecordCount(); ++r) s += rows.Value(r, column).toDouble();
    sums.insert(field, s);
    return s;
  };
  QHash<QString, double> totals;
  for (const TLapColumn &c : view.columns) {
    if (c.total == NLapTotal::ltSum) totals.insert(c.field, sumOf(c.field));
    else if (c.total == NLapTotal::ltLast && rows.RecordCount() > 0)
      totals.insert(c.field, rows.Value(rows.RecordCount() - 1, c.field).toDouble());
    else if (c.total == NLapTotal::ltRatio) {
      const double den = sumOf(c.den);
      if (den != 0) totals.insert(c.field, sumOf(c.num) / den * (c.format == NLapFormat::lfPercent ? 100 : 1));
    }
  }
  return totals;
}

// The card's parts before, within and after the period must add up to the kept balance, within
// half of the fourth decimal shown.
bool TKartuStokSaldo::Cocok() const { return std::abs(awal + mutasi + sesudah - tersimpan) < 0.00005; }

// A mismatch is reported first. Otherwise, no movement after the period means the closing balance
// equals the kept one; any other case explains the movement in between.
QString TKartuStokSaldo::Keterangan(const QDate &sampai) const {
  const QString akhir = FormatNumber(Akhir(), 4);
  if (!Cocok())
    return "PERHATIAN: saldo tersimpan " + FormatNumber(tersimpan, 4) + " tidak sama dengan jumlah kartu stok " +
           FormatNumber(awal + mutasi + sesudah, 4) + ".";
  if (std::abs(sesudah) < 0.00005) return "Saldo akhir " + akhir + " sama dengan saldo tersimpan.";
  return "Saldo akhir per " + sampai.toString("dd/MM/yyyy") + ": " + akhir + "; sesudahnya bergerak " +
         FormatNumber(sesudah, 4) + " sampai saldo tersimpan " + FormatNumber(tersimpan, 4) + ".";
}

// A single pass over the item's card splits its movements into before dari, within the period, and
// after sampai. Subqueries add the kept balance and the item's name. With no group by, the
// aggregate always returns one row, so reading row 0 works even for an empty card, where the
// coalesces give zeros.
TKartuStokSaldo KartuStokSaldo(const TLapFilter &f, TOvDB *db) {
  TKartuStokSaldo s;
  if (f.kodebarang.isEmpty()) return s;
  auto rows = OpenQuery("select coalesce(sum(if(k.tanggal<" + LapDay(f.dari) + ", k.stok_in-k.stok_out, 0)),0), "
                        "coalesce(sum(if(k.tanggal>=" + LapDay(f.dari) + " and k.tanggal<" + dayAfter(f.sampai) +
                          ", k.stok_in-k.stok_out, 0)),0), "
                        "coalesce(sum(if(k.tanggal>=" + dayAfter(f.sampai) + ", k.stok_in-k.stok_out, 0)),0), "
                        "(select coalesce(sum(k.stok),0) from kartu_stok_saldo k where " + kartuStokCondition(f) + "), "
                        "(select nama from barang where kodebarang=" + QuoteText(f.kodebarang) + ") "
                        "from kartu_stok k where " + kartuStokCondition(f), db);
  s.awal = rows->Value(0, 0).toDouble();
  s.mutasi = rows->Value(0, 1).toDouble();
  s.sesudah = rows->Value(0, 2).toDouble();
  s.tersimpan = rows->Value(0, 3).toDouble();
  s.nama = rows->Value(0, 4).toString();
  return s;
}

// Maps the card's transaction type to the document kind that opens it. An unknown type returns 0.
int DocumentKindOfCardRow(int jenistransaksi) {
  switch (jenistransaksi) {
    case 1: return dkJual;
    case 2: return dkBeli;
    case 3: return dkMutasi;
    case 4: return dkPenyesuaian;
    case 5: return dkReturBeli;
    case 6: return dkReturJual;
  }
  return 0;
}

// Rows for other suppliers or warehouses, or with no positive suggestion, are skipped. Each kept
// row fills the blank line, found by its empty kodebarang. An item SetItem rejects is skipped, and
// LineChanged recomputes the line after its qty is set. The draft is saved only if at least one
// line was added, and Save's result is returned.
QString BuatPembelianDariSaran(const TOvDataSet &rows, const QVariant &idsupplier, int idgudang, const QDate &today) {
  if (idsupplier.isNull() || idsupplier.toInt() == 0)
    RaiseError("Barang ini belum pernah dibeli dari supplier mana pun; buat pembeliannya sendiri");
  TBeliDoc doc;
  doc.Reset(today);
  doc.Draft = true;
  doc.Header.idpihak = idsupplier;
  doc.Header.idgudang = idgudang;
  doc.Header.iduser = CurrentUser.iduser;
  if (CurrentUser.idkaryawan) doc.Header.idkaryawan = CurrentUser.idkaryawan;
  doc.Header.memo = "Dari Saran Pembelian";
  int lines = 0;
  for (int r = 0; r < rows.RecordCount(); ++r) {
    if (rows.Value(r, "idsupplier").toInt() != idsupplier.toInt() || rows.Value(r, "idgudang").toInt() != idgudang ||
        rows.Value(r, "saran").toDouble() <= 0)
      continue;
    doc.Lines().EnsureBlankLine();
    const QVariant key = doc.Connection()->GetSQLValue("select " + doc.Lines().KeyColumn() + " from " +
                                                       doc.Lines().Name() + " where kodebarang=''");
    if (!doc.SetItem(key, rows.Value(r, "kodebarang").toString())) continue;
    doc.Lines().Update(key, {"qty"}, {rows.Value(r, "saran").toDouble()});
    doc.LineChanged(key, "qty");
    ++lines;
  }
  if (lines == 0) RaiseError("Tidak ada barang yang disarankan untuk dibeli dari supplier ini");
  return doc.Save();
}

// Without a logged-in user, and when no row is stored, the result is an empty string.
QString LoadLaporanFilter(const QString &key) {
  if (!CurrentUser.iduser) return {};
  return GetSQLValue("select nilai from laporan_filter where iduser=" + QString::number(CurrentUser.iduser) +
                     " and laporan=" + QuoteText(key)).toString();
}

// When the insert hits an existing key, on duplicate key update replaces the stored text instead
// of adding a second row.
void SaveLaporanFilter(const QString &key, const QString &text) {
  if (!CurrentUser.iduser) return;
  ExecSQL("insert into laporan_filter (iduser, laporan, nilai) values (" + QString::number(CurrentUser.iduser) + ", " +
          QuoteText(key) + ", " + QuoteText(text) + ") on duplicate key update nilai=values(nilai)");
}
