#include "documents/LaporanKept.h"

#include "data/OvFunctions.h"
#include "documents/LaporanQuery.h"

#include <QStringList>
#include <algorithm>

QString LapDay(const QDate &d) { return QuotedDate("yyyy-mm-dd", d); }

QString LapGudangOf(const TLapFilter &f, const QString &column) {
  return f.idgudang > 0 ? " and " + column + "=" + QString::number(f.idgudang) : QString();
}

QString LapKategoriOf(const TLapFilter &f, const QString &column) {
  return f.idkategori > 0 ? " and " + column + "=" + QString::number(f.idkategori) : QString();
}

QString KeptSalesSQL(const TLapFilter &f, const QDate &from, const QDate &to, const QString &keys,
                     const QVector<std::pair<QString, QString>> &sums, bool netting) {
  const QString joinBarang = f.idkategori > 0 ? " join barang b on b.kodebarang=h.kodebarang" : "";
  auto part = [&](const QString &table, const QString &column, const QDate &a, const QDate &b, bool less) {
    QStringList summed;
    for (const auto &[expr, name] : sums) summed << QString(less ? "-" : "") + "sum(" + expr + ") " + name;
    return "select " + keys + ", " + summed.join(", ") + " from " + table + " h" + joinBarang + " where h." + column +
           " between " + LapDay(a) + " and " + LapDay(b) + LapGudangOf(f, "h.idgudang") + LapKategoriOf(f, "b.idkategori") +
           " group by " + keys;
  };
  const QDate today = QDate::currentDate();
  // The days from x to y that may hold sales.
  auto held = [&](const QDate &x, const QDate &y) { return std::max<qint64>(0, x.daysTo(std::min(y, today)) + 1); };
  QStringList parts;
  QDate firstMonth, lastMonth;  // only the period's first and last months can be partly in it
  for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1)) {
    const QDate end = m.addDays(m.daysInMonth() - 1);
    const QDate a = std::max(from, m), b = std::min(to, end);
    bool whole = a == m && b == end;
    if (!whole && netting && (a > m ? held(m, a.addDays(-1)) : 0) + (b < end ? held(b.addDays(1), end) : 0) < a.daysTo(b) + 1) {
      if (a > m) parts << part("jual_harian", "tanggal", m, a.addDays(-1), true);
      if (b < end) parts << part("jual_harian", "tanggal", b.addDays(1), end, true);
      whole = true;
    }
    if (!whole) {
      parts << part("jual_harian", "tanggal", a, b, false);
      continue;
    }
    if (!firstMonth.isValid()) firstMonth = m;
    lastMonth = m;
  }
  if (firstMonth.isValid()) parts.prepend(part("jual_bulanan", "bulan", firstMonth, lastMonth, false));
  // A period that ends before it starts holds nothing.
  return parts.isEmpty() ? part("jual_harian", "tanggal", from, to, false) : parts.join(" union all ");
}


QString StockMovedAfterSQL(const TLapFilter &f) {
  // The rest of the day's month from the days (stok_harian), the months after from the months
  // (stok_bulanan), each summed on its own; the first movement found by its date, the month's being
  // its first day that moved.
  const QDate nextMonth = QDate(f.sampai.year(), f.sampai.month(), 1).addMonths(1);
  return "select kodebarang, idgudang, sum(gerak) gerak, cast(nullif(substring_index(min(awal), ' ', -1),'') "
         "as decimal(19,4)) hpp from (select kodebarang, idgudang, sum(gerak) gerak, min(concat(tanggal, ' ', "
         "coalesce(hpp,''))) awal from stok_harian where tanggal>" + LapDay(f.sampai) + " and tanggal<" +
         LapDay(nextMonth) + LapGudangOf(f, "idgudang") + " group by kodebarang, idgudang union all "
         "select kodebarang, idgudang, sum(gerak), min(concat(hari, ' ', coalesce(hpp,''))) from stok_bulanan "
         "where bulan>=" + LapDay(nextMonth) + LapGudangOf(f, "idgudang") + " group by kodebarang, idgudang) x "
         "group by kodebarang, idgudang";
}
