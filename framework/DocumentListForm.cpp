/*
 * Builds a document list from its TDocumentListDef. It applies the definition's optional looks to
 * the inherited list: title icon, date format, two-line titles and a hidden view command. It adds
 * the "new document" action and three document buttons. New and edit go through the definition's
 * opener, which reads the list again after a save.
 */
#include "framework/DocumentListForm.h"

#include "framework/ButtonImages.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "ui/AppShell.h"

#include <QAction>
#include <QHeaderView>

TfrmDocumentList::TfrmDocumentList(const TDocumentListDef &def, QObject *owner, QWidget *parent)
  : TfrmDataDtlOpt(def.list, owner, parent), m_listDef(def) {
  setObjectName(def.names.form);
  if (!def.titleIcon.isEmpty()) SetTitle(pnlTitle, windowTitle(), ActionIcon(def.titleIcon));
  if (!def.dateFormat.isEmpty()) SetFieldFormats(qryDaftar, {"tanggal"}, {def.dateFormat});
  if (def.twoLineTitles) dbgDaftar->horizontalHeader()->setFixedHeight(2 * dbgDaftar->fontMetrics().height() + 6);
  if (def.hideLihat) _Lihat->setVisible(false);
  _Baru = NewDocumentCommand(def.names.newAction, def.names.newCaption, biAdd, NHakAction::haTambah,
                             [this] { _BaruExecute(); });
  btnBaru = AddDocumentButton(def.names.newButton, _Baru);
  btnUbahDokumen = AddDocumentButton(def.names.editButton, _Ubah);
  btnHapusDokumen = AddDocumentButton(def.names.deleteButton, _Hapus);
  // Sets the actions' enabled state by rights and rows now that every command and button exists.
  dsDaftarDataChange();
}

void TfrmDocumentList::_BaruExecute() {
  // An empty number opens a new document. Without an opener, as in a picker, the command does
  // nothing.
  if (m_listDef.open) m_listDef.open({}, Relister(*this));
}

void TfrmDocumentList::_UbahExecute() {
  // Edits the current document through the same opener. Nothing happens without one.
  if (m_listDef.open) EditCurrentDocument(*this, m_listDef.open);
}
