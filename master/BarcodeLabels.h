#pragma once
// The rows of a label run: one row per label to print, with the item's code for the barcode (its
// barcode, or its item code when it has none), name, price at a chosen level and unit. Label
// templates are the report folder's "Label*.fr3" files; they read these rows as "Label".

#include "reportengine/ReportData.h"
#include "reportengine/ReportRenderer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct TLabelItem {
  QString kodebarang;
  double quantity = 1;  // the labels a purchase line asks for (base units received)
};

enum class NLabelCount {
  lcCopies,    // the same number for every item
  lcStock,     // as many as the item has in stock (whole units)
  lcQuantity,  // the item's quantity (a purchase's base units received)
};

// The label rows in the items' order; items that are not found are left out. Fields: kode,
// kodebarang, nama, harga, satuan.
std::unique_ptr<TReportMemoryData> LabelRows(const QList<TLabelItem> &items, NLabelCount count, int copies, int idharga);
// The items of a purchase with the base units received (its lines' quantities times their units'
// conversion), in the order of its lines.
QList<TLabelItem> PurchaseLabelItems(const QString &nofaktur);
// The label templates of the report folder, full paths, by name.
QStringList LabelTemplates();
// The labels of the rows on the template's sheets from label startAt.
TReportDocument RenderLabelSheet(const TReportTemplate &tpl, const TReportData &rows, int startAt);
