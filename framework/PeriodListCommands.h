#pragma once
// What the period lists of the invoices and their returns share: opening the current un-posted
// document in its entry window with the list read again after a save, the sum of the listed
// totals in the footer, and the modal picker over a list.

#include "framework/DataDtlOptForm.h"

#include <functional>
#include <memory>

// An entry window's opener: the stored document with this number (empty: a new one); onSaved runs
// after a save.
using TDocumentOpener = std::function<void(const QString &number, const std::function<void()> &onSaved)>;

// Lists the list's period again; the onSaved of the entry windows it opens.
std::function<void()> Relister(TfrmDataDtlOpt &list);
// Opens the current document in its entry window, unless the list is empty or it is posted.
void EditCurrentDocument(TfrmDataDtlOpt &list, const TDocumentOpener &open);
// The footer: the sum of the listed `field` under its column, with "TOTAL" under `captionField`
// when one is given. Nothing while the list is closed.
void ShowListedTotal(TfrmDataDtlOpt &list, const QString &field, const QString &captionField = {});

// Modal picker over the list window `form` (owned from here on; its rows may be narrowed before):
// the record read from the picked row, or a default record when the user cancelled.
template <class TRecord>
TRecord RunDocumentPicker(TfrmDataDtlOpt *form, const QString &keyword, TRecord (*read)(const TOvDataSet &)) {
  std::unique_ptr<TfrmDataDtlOpt> owned(form);
  if (owned->RunPicker(keyword)) return read(*owned->qryDaftar);
  return TRecord{};
}
