#pragma once
// User levels (table `user_level`) and their rights matrix (table `user_hakakses`): the browse
// window with the level's name in its editing panel and, under it, one row per menu with the five
// rights as check boxes; the level lookup CariUserLevel and the record it returns. The levels
// Administrator (1) and Kasir (2) are protected; the matrix of level 1 and of one's own level is
// never edited, only completed.

#include "framework/DataDtlForm.h"

#include <QVariant>

class QGroupBox;
class TDBGrid;

extern const QString MsgLevelAdminEdit;   // "User Level Administrator tidak bisa diedit"
extern const QString MsgLevelKasirEdit;   // "User Level Kasir tidak bisa diedit"
extern const QString MsgLevelAdminHapus;  // "User Level Administrator tidak bisa dihapus"
extern const QString MsgLevelKasirHapus;  // "User Level Kasir tidak bisa dihapus"
extern const QString MsgLevelSendiriEdit; // one's own level is not renamed

struct TDataUserLevel {
  QVariant idlevel;  // null when nothing was chosen
  QString namalevel;
};

class TfrmDataUserLevel : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataUserLevel(QObject *owner = nullptr);

  // The matrix editable (true) or read-only; the action's caption tells which.
  void SetSettingMode(bool value);
  bool SettingMode() const { return m_settingMode; }
  // Level 1 and one's own level: completes its rights rows. Another level: completes them, then
  // switches the matrix between editable and read-only.
  void _SettingHakExecute();
  // In setting mode: a right of a menu (a click on its cell), all five rights of a menu (a double
  // click on its row), and one right on every menu of the level (a click on its column's title:
  // set on all, or cleared when all already have it).
  void ToggleHak(int row, const QString &column);
  void ToggleMenu(int row);
  void ToggleColumn(const QString &column);
  // Reads the rights rows of the current level again.
  void RefreshHak();
  // Saves the level, completes its rights rows and reads the list again.
  void PostEdit() override;

protected:
  void dsDaftarStateChange() override;
  void dsDaftarDataChange() override;
  void qryDaftarBeforeEdit() override;
  void qryDaftarBeforeDelete() override;
  void showEvent(QShowEvent *event) override;

private:
  QVariant currentLevel() const;
  bool ownLevel() const;
  void levelChanged();
  void enableSettingHak();
  void hakCellClicked(const QModelIndex &index);
  void hakTitleClicked(int column);

  QVariant m_hakOf;  // the level whose rows qryDtl holds
  bool m_settingMode = false;

  // The window's controls; tests find them by their object names.
  QLineEdit *edtNama = nullptr;
  QToolButton *btnSetting = nullptr;
  QGroupBox *grpHakAkses = nullptr;
  TDBGrid *dbgDtl = nullptr;
  TOvDataSet *qryDtl = nullptr;  // the rights rows of the current level, by menu id
  QAction *_SettingHak = nullptr;
};

// The level list inside the main window (menu "Level Pengguna").
void ShowDataUserLevel();
// Modal lookup over the levels; "NewData" starts a new level when the user may add one.
TDataUserLevel CariUserLevel(const QString &keyword);
