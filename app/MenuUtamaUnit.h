#pragma once
// The main window: an MDI frame with the ribbon of actions, the status bar (connection, server
// date and time, logged-in user), the background picture, the start-up sequence and exit.

#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QTimer>

class QAction;
class QMdiArea;
class QStatusBar;
class TRibbon;
class TStatusPanels;

class TfrmMenuUtama : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmMenuUtama(QWidget *parent = nullptr);
  ~TfrmMenuUtama() override;

  // The ribbon's actions by name ("_Login", "_Barang"...).
  QAction *Action(const QString &name) const;
  QList<QAction *> Actions() const;
  QMdiArea *MdiArea() const { return m_mdi; }
  TRibbon *Ribbon() const { return m_ribbon; }
  // Status bar panel texts by index (0 connection, 1 date, 2 time, 4 user).
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString &text);

  // Logged in (true) or logged out (false): closes child windows on logout, enables the actions
  // by the user's rights, updates the user panel, opens the program settings or the POS screen.
  void SetLogin(bool value);
  // The start-up sequence run when the window is first shown: connect (offering the database
  // settings while it fails), load the stored settings, log in. False when the program must end.
  bool StartUp();
  // After connecting at start-up or to another database from the ribbon: the upgrade of an older
  // database, numbering rows, stored settings. False (disconnected, the reason shown) when the
  // database is newer than the program or its upgrade failed.
  bool AfterConnect();
  bool IsLoggedIn() const;
  // Ends the program without the exit question (asked already, e.g. by the cashier's till).
  void CloseWithoutQuestion();

  // Opens a window for an action; other units register their openers here by action name.
  using TOpener = std::function<void()>;
  static void RegisterOpener(const QString &actionName, TOpener opener);

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void createActions();
  void createRibbon();
  void createStatusBar();
  void tmrMainTimer();
  void runAction(const QString &name);
  void _LoginExecute();
  void _LogoutExecute();
  void _KeluarExecute();
  void _AboutExecute();
  void _SettingDBExecute();

  QMap<QString, QAction *> m_actions;
  QStringList m_actionOrder;
  TRibbon *m_ribbon = nullptr;
  QMdiArea *m_mdi = nullptr;
  TStatusPanels *m_status = nullptr;
  QTimer m_tmrMain;
  bool m_started = false;
  bool m_askOnClose = true;
};

extern TfrmMenuUtama *frmMenuUtama;
