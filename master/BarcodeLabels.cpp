/*
 * Prepares barcode label printing: LabelRows turns item codes into one report row per label,
 * PurchaseLabelItems turns a purchase's lines into items counted in base units, LabelTemplates
 * lists the label layouts in the report folder and RenderLabelSheet renders a template over those
 * rows.
 */
#include "master/BarcodeLabels.h"

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "documents/StokSaldo.h"
#include "data/TypeUnit.h"

#include <QDir>
#include <cmath>
#include <map>

std::unique_ptr<TReportMemoryData> LabelRows(const QList<TLabelItem> &items, NLabelCount count, int copies, int idharga) {
  std::vector<QVector<QVariant>> rows;
  if (!items.isEmpty()) {
    QStringList codes;
    for (const TLabelItem &i : items) codes << QuoteText(i.kodebarang);
    // The price is the given level's, 0 when missing; its unit falls back to the item's base unit.
    auto q = OpenQuery("select b.kodebarang, b.Barcode barcode, b.nama, coalesce(bh.hargajual, 0) hargajual, "
                       "coalesce(sh.satuan, s.satuan) satuan, " + StokTotalSQL("b.kodebarang") + " totalstok "
                       "from barang b left join satuan s on s.idsatuan=b.idsatuan "
                       "left join barang_harga bh on bh.kodebarang=b.kodebarang and bh.idharga=" + QString::number(idharga) +
                       " left join satuan sh on sh.idsatuan=bh.idsatuan where b.kodebarang in (" + codes.join(',') + ")");
    std::map<QString, int> found;
    // Codes not found are skipped below; an item listed twice gets labels twice.
    for (int r = 0; r < q->RecordCount(); ++r) found[q->Value(r, "kodebarang").toString()] = r;
    for (const TLabelItem &i : items) {
      auto it = found.find(i.kodebarang);
      if (it == found.end()) continue;
      const int r = it->second;
      const QString barcode = q->Value(r, "barcode").toString().trimmed();
      // Labels per item: the fixed copy count, the total stock, or the item's own quantity.
      const double wanted = count == NLabelCount::lcCopies ? copies
                          : count == NLabelCount::lcStock  ? q->Value(r, "totalstok").toDouble()
                                                           : i.quantity;
      // Whole labels: a part of a unit in stock gets no label of its own.
      const int labels = std::max(0, int(std::floor(wanted + 1e-9)));
      // Items without a barcode print their code.
      const QVector<QVariant> row{barcode.isEmpty() ? i.kodebarang : barcode, i.kodebarang, q->Value(r, "nama"),
                                  q->Value(r, "hargajual").toDouble(), q->Value(r, "satuan")};
      for (int n = 0; n < labels; ++n) rows.push_back(row);
    }
  }
  return std::make_unique<TReportMemoryData>(QStringList{"kode", "kodebarang", "nama", "harga", "satuan"}, std::move(rows));
}

QList<TLabelItem> PurchaseLabelItems(const QString &nofaktur) {
  // Each line's qty is scaled to base units by jumlahasli/jumlahkonv, 1 when no conversion exists
  // or jumlahkonv is 0: 2 boxes with jumlahasli 24 and jumlahkonv 1 give 48. Items keep the order
  // of their first line.
  auto q = OpenQuery("select bd.kodebarang, sum(bd.qty * coalesce(bs.jumlahasli / nullif(bs.jumlahkonv, 0), 1)) units "
                     "from belidetail bd left join barang_satuan bs on bs.kodebarang=bd.kodebarang "
                     "and bs.idsatuan_konv=bd.idsatuan where bd.nofaktur=" + QuoteText(nofaktur) +
                     " group by bd.kodebarang order by min(bd.nourut)");
  QList<TLabelItem> items;
  for (int r = 0; r < q->RecordCount(); ++r)
    items << TLabelItem{q->Value(r, "kodebarang").toString(), q->Value(r, "units").toDouble()};
  return items;
}

QStringList LabelTemplates() {
  QStringList files;
  // Full paths, sorted by file name.
  for (const QString &name : QDir(ReportPath).entryList({"Label*.fr3"}, QDir::Files, QDir::Name)) files << ReportPath + name;
  return files;
}

TReportDocument RenderLabelSheet(const TReportTemplate &tpl, const TReportData &rows, int startAt) {
  TReportInput input;
  input.dataSets.push_back({"Label", &rows});
  input.variable = [](const QString &name, QVariant &value) {
    // Only NamaPerusahaan, in any letter case, is answered; other names return false.
    if (name.compare("NamaPerusahaan", Qt::CaseInsensitive) != 0) return false;
    value = Company[NCompany::cpNama];
    return true;
  };
  input.imageFolder = ImagePath;
  input.logo = LogoStream;
  return RenderLabels(tpl, input, startAt);
}
