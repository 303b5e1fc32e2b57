#pragma once
// The item search window, used as a lookup by the entry screens, the till and the reports.

#include "framework/DataForm.h"
#include "documents/ItemSearchQuery.h"

// The item search window ("Cari Produk"), used only as a lookup.
class TfrmCariBarang : public TfrmData {
  Q_OBJECT
public:
  explicit TfrmCariBarang(QObject *owner = nullptr);
};

// The item the user picks in the search window opened on keyword, among the rows of the filter.
// kodebarang is empty when nothing was picked.
TDataBarang CariBarang(const QString &keyword, const TItemSearchFilter &filter = {});
