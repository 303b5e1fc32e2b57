#pragma once
// The period list of invoices (sales, purchases): a document list whose invoices show the sum of
// their totals in the footer, cannot be un-posted once returned, and open a return of the current
// invoice in the return's own window. A side adds commands of its own (a purchase's labels).

#include "framework/DocumentListForm.h"

struct TInvoiceListDef {
  explicit TInvoiceListDef(TPeriodListDef list_) : list(std::move(list_)) {}

  TDocumentListDef list;
  int returnMenu = 0;               // a return is a new document of this menu
  bool returnsPostedOnly = false;   // only a posted invoice may be returned
  QString totalCaptionField;        // "TOTAL" stands under this column, none when empty
  // A new return of the invoice with this number; the list is read again after a save. None in a
  // picker.
  TDocumentOpener openReturn;
  // A side's own command on the current invoice, with its button after the others.
  struct TCommand {
    QString action, caption, button;
    int image;
    std::function<void(TfrmDataDtlOpt &list)> run;
  };
  QVector<TCommand> commands;
};

class TfrmInvoiceList : public TfrmDocumentList {
  Q_OBJECT
public:
  TfrmInvoiceList(const TInvoiceListDef &def, QObject *owner = nullptr, QWidget *parent = nullptr);

  void _ReturExecute();
  // Footer: the sum of the listed totals under their column.
  void _OnGetTotalExecute() override;

protected:
  // A return of the current posted invoice; tests find it by its object name.
  QAction *_Retur = nullptr;
  QToolButton *btnRetur;  // tests find it by its object name

  void dsDaftarDataChange() override;
  // A returned invoice stays posted while its returns stand.
  bool CanUnpost() const override;

private:
  bool returnable() const;

  TInvoiceListDef m_invoiceDef;
};
