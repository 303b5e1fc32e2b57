#pragma once
// The period list of one kind with the commands of its entry window: new, edit (the current
// un-posted document) and delete, each under the list's menu rights. What differs between the
// kinds (names, captions, the entry window, how the list looks) is data in a TDocumentListDef.

#include "framework/DataDtlOptForm.h"
#include "framework/PeriodListCommands.h"

struct TDocumentListDef {
  explicit TDocumentListDef(TPeriodListDef list_) : list(std::move(list_)) {}

  TPeriodListDef list;
  // The window's and its commands' names: "frmDataJual", the new document's action "_Jual" and
  // caption "PEN&JUALAN", the buttons "btnJual", "btnUbahJual", "btnHapusJual".
  struct TNames {
    QString form, newAction, newCaption, newButton, editButton, deleteButton;
  } names;
  QString dateFormat;              // of the listed "tanggal", the default when empty
  QString titleIcon;               // the main window action whose icon the title shows, none when empty
  bool twoLineTitles = false;      // the list's column titles take two lines
  bool hideLihat = false;          // the generic view command is not offered
  // The entry window: a new document (empty number) or a stored one; the list is read again after
  // a save. None in a picker.
  TDocumentOpener open;
};

class TfrmDocumentList : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  TfrmDocumentList(const TDocumentListDef &def, QObject *owner = nullptr, QWidget *parent = nullptr);

  void _BaruExecute();
  void _UbahExecute() override;

protected:
  QAction *_Baru = nullptr;  // a new document in the entry window; tests find it by its object name
  // The document buttons; tests find them by their object names.
  QToolButton *btnBaru, *btnUbahDokumen, *btnHapusDokumen;

  const TDocumentListDef &ListDef() const { return m_listDef; }

private:
  TDocumentListDef m_listDef;
};
