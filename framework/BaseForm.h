#pragma once
// The base of every window except the main window: the orange title bar with its close button,
// the window-level keys (Enter moves to the next control, Esc closes or cancels), the button
// images, actions whose handlers end quietly on a silent abort, and the list of open windows.
//
// A window is either an MDI child of the main window (list windows) or a modal window
// (ShowModal). Close() works for both; every window frees itself when closed unless its caller
// holds it (lookups).

#include "framework/ButtonImages.h"
#include "ui/OvMessages.h"

#include <QDialog>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class QVBoxLayout;
class TPanel;

// The main window and its MDI area, when one is open (none in most tests).
QMainWindow *MainForm();
QMdiArea *MainMdiArea();

// Runs a user action: a silent abort ends it without a word, any other error is shown as the
// application-wide handler shows it (ShowDBError).
void RunGuarded(const std::function<void()> &action);

class TfrmBase : public QDialog {
  Q_OBJECT
public:
  // owner: qApp for windows opened from the ribbon, none for lookups and entry windows.
  explicit TfrmBase(QObject *owner = nullptr, QWidget *parent = nullptr);
  ~TfrmBase() override;

  // Every TfrmBase alive, in creation order.
  static const QList<TfrmBase *> &OpenForms();
  QObject *Owner() const { return m_owner; }

  TPanel *pnlTitle;
  QWidget *pnlClose;
  QToolButton *btnClose;
  const TImageList &ilBtn;

  // Title text: three blanks + caption, height 30; with an image: nine blanks + caption, height
  // 36, and the 32 x 32 image at (2, 2) on the title colour.
  void SetTitle(TPanel *panel, const QString &caption, const QIcon &image = QIcon());
  // The window caption and the image of the ribbon action that opened it. The title follows
  // later changes of the caption.
  void SetTitleAction(QAction *action);
  QAction *TitleAction() const { return m_titleAction; }
  void SetGlyph(QWidget *control, int imageIndex);

  // The state an MDI child is shown in; unchanged while another MDI child is maximised.
  void SetChildWindowState(Qt::WindowState value);
  Qt::WindowState ChildWindowState() const { return m_childState; }
  QMdiSubWindow *MdiSubWindow() const;
  // Puts the window into the main window's MDI area (a plain window when there is none) and
  // brings it to the front.
  void ShowAsMdiChild();

  // Centred on the main window, modal; returns the result it was closed with.
  int ShowModal();
  // Closes with a result (Accepted for OK, Rejected for Cancel), as an MDI child or a modal window.
  void Close(int result = QDialog::Rejected);

  // Moves the focus to the next control of this window that takes Tab focus.
  void SelectNext(QWidget *from);

  // Key rules of the window, seen before the focused control: true when the key was used.
  virtual bool FormKeyPreview(QKeyEvent *event);
  // True when the key is the shortcut of one of the window's enabled actions; such keys go to
  // the action even when the focused control would use them (Shift+Delete in a text box).
  bool IsActionShortcut(QKeyEvent *event) const;

public slots:
  virtual void btnCloseClick();

protected:
  // The button Esc clicks instead of btnClose (dialogs and entry windows).
  virtual QAbstractButton *CancelButton() const { return nullptr; }
  // Keys no control used end here: the window's rules instead of the dialog's own Esc/Enter.
  void keyPressEvent(QKeyEvent *event) override;
  // Body of the window under the title panel.
  QVBoxLayout *FormLayout() const { return m_layout; }
  // An action of this window: named, with its image of ilBtn, its shortcut limited to this
  // window, and its handler run through RunGuarded.
  QAction *NewAction(const QString &name, const QString &caption, int imageIndex,
                     const QList<QKeySequence> &shortcuts, std::function<void()> handler);

private:
  QObject *m_owner;
  QVBoxLayout *m_layout;
  QPointer<QAction> m_titleAction;
  class QLabel *m_titleImage = nullptr;
  QIcon m_titleIcon;
  Qt::WindowState m_childState = Qt::WindowNoState;
};
