#pragma once
// The database settings and maintenance dialog: point the workstation at a server and database,
// create and seed the database, back it up and restore it.

#include "data/OvDBModule.h"

#include <QDialog>
#include <functional>

class EDatabaseError;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TfrmSettingDB : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSettingDB(QWidget *parent = nullptr);

  // Fills the edits from the shared connection and applies the server-default rule.
  void LoadFromConnection();
  // Index -1 appends a line and returns its index; another index extends that line.
  int AddStatus(const QString &msg, int index);
  QStringList StatusLines() const;

  void btnTestKoneksiClick();
  void btnOKClick();
  void btnBuatDBClick();
  void btnFillMasterDataClick();
  void btnBackupDataClick();
  void btnRestoreDataClick();
  // Restores the file chosen in the file dialog (the part of btnRestoreDataClick after the questions).
  void RestoreFile(const QString &fileName);
  QString BackupFileFor(const QDateTime &at) const;

protected:
  void reject() override;

private:
  void chkServerDefaultClick();
  // A connection edit changed: the buttons that change a database wait for a new test.
  void connectionEdited();
  // "server:port/database" of the edits.
  QString target() const;
  // The frame shared by the operations: busy cursor and indicator, the button disabled meanwhile,
  // errors shown in the status list, an empty status line at the end.
  void runOperation(QPushButton *button, const std::function<void()> &operation, bool enableAfter = true);
  void showError(const std::exception &e);
  // A backup or restore: runOperation with the progress bar and its Cancel button shown, every other
  // button off meanwhile; the operation receives the progress to report to (false once cancelled).
  void runWithProgress(QPushButton *button, const std::function<void(const TProgress &progress)> &operation);
  bool connectWith(const QString &database);
  int port() const;

  QLineEdit *edtServer, *edtServerLain, *edtDatabase, *edtPort, *edtUsername, *edtPassword, *edtDirBackup;
  QCheckBox *chkServerDefault;
  QPushButton *btnTestKoneksi, *btnBuatDB, *btnFillMasterData, *btnOK, *btnBatal, *btnBackupData,
    *btnRestoreData, *btnDirBackup, *btnBatalProses;
  QListWidget *mmoStatus;
  QProgressBar *prgBusy, *prgProses;
  bool m_cancelRequested = false;
  // The target() of the database this dialog created; emptying it needs no Administrator.
  QString m_created;
  // The connection as it was when the dialog opened, given back when the dialog is cancelled.
  struct { QString host, user, password, database; int port; bool connected; QStringList others; } m_before;
};

// Shows the dialog modally; true when it closed with OK (the settings were saved).
bool ShowSettingDB();
