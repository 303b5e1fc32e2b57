#pragma once
// The purchase return window ("Retur Beli"): a return window (framework/ReturnEntryForm) over a
// TReturBeliDoc, from a posted purchase picked through CariBeli, out of the warehouse that received
// it.

#include "framework/DocumentListForm.h"
#include "framework/ReturnEntryForm.h"

class TfrmReturBeli : public TfrmReturnEntry {
  Q_OBJECT
public:
  explicit TfrmReturBeli(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// Opens the return: a stored un-posted one by its number, or a new one (with a preset invoice when
// nofaktur is given); onSaved runs after a save.
void ShowReturBeli(const QString &noreturbeli, const QString &nofaktur, const std::function<void()> &onSaved);

// The period list of purchase returns ("Data Retur Beli"), opened by the menu "Retur Beli".
TDocumentListDef ReturBeliListDef();
