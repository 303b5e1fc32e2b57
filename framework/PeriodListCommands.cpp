/*
 * Helpers the period lists share, built on the list form's filter action, current-row accessors,
 * data set and footer.
 */
#include "framework/PeriodListCommands.h"

#include "data/OvDataSet.h"
#include "data/OvFunctions.h"

#include <QAction>

std::function<void()> Relister(TfrmDataDtlOpt &list) {
  // The list is captured by reference, so the returned function must not outlive the form.
  return [&list] { list._Filter->trigger(); };
}

void EditCurrentDocument(TfrmDataDtlOpt &list, const TDocumentOpener &open) {
  if (list.CurrentNumber().isEmpty() || list.CurrentPosted()) return;
  open(list.CurrentNumber(), Relister(list));
}

void ShowListedTotal(TfrmDataDtlOpt &list, const QString &field, const QString &captionField) {
  const TOvDataSet &rows = *list.qryDaftar;
  if (!rows.Active()) return;
  const int column = rows.FieldIndex(field);
  double sum = 0;
  // Every loaded row is summed; a value that is not numeric adds 0, and a list without rows shows
  // a total of 0.
  for (int r = 0; r < rows.RecordCount(); ++r) sum += rows.Value(r, column).toDouble();
  if (captionField.isEmpty())
    list.ShowFooter({field}, {FormatAmount(sum)}, {Qt::AlignRight}, false);
  else
    list.ShowFooter({captionField, field}, {"TOTAL", FormatAmount(sum)}, {Qt::AlignRight, Qt::AlignRight}, false);
}
