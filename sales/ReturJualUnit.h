#pragma once
// The sales return window ("Retur Jual"): a return window (framework/ReturnEntryForm) over a
// TReturJualDoc, from a sale picked through CariJual into a warehouse of the user's choice.

#include "framework/DocumentListForm.h"
#include "framework/ReturnEntryForm.h"

class TfrmReturJual : public TfrmReturnEntry {
  Q_OBJECT
public:
  explicit TfrmReturJual(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// Opens the return: a stored un-posted one by its number, or a new one (with a preset sale when
// nonota is given); onSaved runs after a save.
void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved);

// The period list of sales returns ("Data Retur Jual"), opened by the menu "Retur Jual".
TDocumentListDef ReturJualListDef();
