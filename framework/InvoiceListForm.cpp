/*
 * Builds an invoice period list on top of the generic document list. The constructor adds a return
 * command and each of the side's own commands, and every change of the current row re-enables the
 * return action through returnable(). A return is opened by the definition's openReturn with a
 * relister of this list, and the footer total goes through ShowListedTotal.
 */
#include "framework/InvoiceListForm.h"

#include "data/OvDataSet.h"
#include "framework/ButtonImages.h"

#include <QAction>

TfrmInvoiceList::TfrmInvoiceList(const TInvoiceListDef &def, QObject *owner, QWidget *parent)
  : TfrmDocumentList(def.list, owner, parent), m_invoiceDef(def) {
  _Retur = NewDocumentCommand("_Retur", "&Retur", biView, NHakAction::haTambah, [this] { _ReturExecute(); },
                              def.returnMenu);
  btnRetur = AddDocumentButton("btnRetur", _Retur);
  for (const TInvoiceListDef::TCommand &c : def.commands) {
    QAction *action = NewAction(c.action, c.caption, c.image, {}, [this, run = c.run] { run(*this); });
    AddDocumentButton(c.button, action);
  }
  // Runs once now that _Retur exists, so the action's enabled state matches the row already
  // current.
  dsDaftarDataChange();
}

bool TfrmInvoiceList::returnable() const {
  // Posted-only lists need a posted invoice; otherwise any row with a number qualifies. In both
  // cases the row's retur column must not be 1.
  return (m_invoiceDef.returnsPostedOnly ? CurrentPosted() : !CurrentNumber().isEmpty()) && CanUnpost();
}

void TfrmInvoiceList::_ReturExecute() {
  if (!returnable() || !m_invoiceDef.openReturn) return;
  m_invoiceDef.openReturn(CurrentNumber(), Relister(*this));
}

void TfrmInvoiceList::_OnGetTotalExecute() { ShowListedTotal(*this, "total", m_invoiceDef.totalCaptionField); }

bool TfrmInvoiceList::CanUnpost() const { return qryDaftar->AsInteger("retur") != 1; }

void TfrmInvoiceList::dsDaftarDataChange() {
  TfrmDocumentList::dsDaftarDataChange();
  if (!_Retur) return;  // still being built
  _Retur->setEnabled(returnable());
}
