/*
 * Gives every form its shared frame: a coloured title strip with a close button that also drags
 * the window, and a choice of showing as an MDI child or modally. Each form registers itself in a
 * static list while it lives. A single application-wide filter routes each key first to the form
 * of the focused control, where Escape and Enter get form-level meaning, and lets the form's
 * actions take their shortcuts before the control does. Key handling, the close button and action
 * handlers all run through RunGuarded, so an abort ends silently and other errors are shown.
 */
#include "framework/BaseForm.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/InputNames.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor TitleColor(229, 117, 51);
const QColor TitleFontColor(241, 236, 61);

// A function-local static, so the list exists before the first form is built, whatever the order
// of static initialisation.
QList<TfrmBase *> &formList() {
  static QList<TfrmBase *> list;
  return list;
}

// Finds the nearest form above a widget; crossing into a top-level window that is not a form gives
// null, so an outer form never takes the keys of a separate window.
TfrmBase *formOf(QWidget *w) {
  for (; w; w = w->parentWidget()) {
    if (auto *form = qobject_cast<TfrmBase *>(w)) return form;
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

// Gives the window of the focused control the first look at each key (the form's key preview).
// One filter serves every window; it acts once per key, at the control that has the focus.
class TKeyPreview : public QObject {
public:
  // Installed once for the whole application and parented to it; later forms find it already in
  // place.
  static void Install() {
    static TKeyPreview *preview = nullptr;
    if (!preview) {
      preview = new TKeyPreview(qApp);
      qApp->installEventFilter(preview);
    }
  }

protected:
  explicit TKeyPreview(QObject *parent) : QObject(parent) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // Popups such as menus and combo lists keep their keys.
    if (!w || QApplication::activePopupWidget()) return false;
    QWidget *focus = QApplication::focusWidget();
    // With a focused control, only the event delivered to that control counts, so the key is
    // handled once rather than again as it travels up to the parents; with no focus, only an event
    // delivered to a form itself does.
    if (focus ? w != focus : !qobject_cast<TfrmBase *>(w)) return false;
    TfrmBase *form = formOf(w);
    if (!form) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Not accepting the override lets the shortcut through; returning true keeps the control out.
    if (type == QEvent::ShortcutOverride) return form->IsActionShortcut(key);
    bool used = false;
    // Errors in the preview are shown here rather than escaping from the event filter.
    RunGuarded([&] { used = form->FormKeyPreview(key); });
    return used;
  }
};

// Dragging the title strip moves a window of its own (a dialog, a modal entry window): without a
// window manager there is no other way to move it. MDI children move by their frame.
class TTitleDrag : public QObject {
public:
  explicit TTitleDrag(QWidget *strip) : QObject(strip) { strip->installEventFilter(this); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *strip = static_cast<QWidget *>(watched);
    QWidget *window = strip->window();
    // The main window, and any maximized or full-screen window, is never dragged.
    if (!window->isWindow() || window == MainForm() || window->isMaximized() || window->isFullScreen()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (e->button() != Qt::LeftButton) return false;
      // Keeps the cursor's offset from the frame's corner, so the window does not jump: a press at
      // (300,200) on a frame at (250,180) gives (50,20), and a move to (400,260) places the frame
      // at (350,240).
      m_offset = e->globalPosition().toPoint() - window->frameGeometry().topLeft();
      m_dragging = true;
      return true;
    }
    case QEvent::MouseMove:
      if (!m_dragging) return false;
      window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
      return true;
    case QEvent::MouseButtonRelease:
      m_dragging = false;
      // Release ends the drag but is passed on to the strip.
      return false;
    default:
      return false;
    }
  }

private:
  QPoint m_offset;
  bool m_dragging = false;
};

}  // namespace

// The main window is the top-level main window that holds an MDI area; null when there is none.
QMainWindow *MainForm() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *main = qobject_cast<QMainWindow *>(w); main && main->findChild<QMdiArea *>()) return main;
  return nullptr;
}

QMdiArea *MainMdiArea() {
  QMainWindow *main = MainForm();
  return main ? main->findChild<QMdiArea *>() : nullptr;
}

// EAbort ends an action without a message; any other std::exception goes to ShowDBError, and
// anything not derived from it passes through.
void RunGuarded(const std::function<void()> &action) {
  try {
    action();
  } catch (const EAbort &) {
  } catch (const std::exception &e) {
    ShowDBError(e);
  }
}

TfrmBase::TfrmBase(QObject *owner, QWidget *parent)
  : QDialog(parent), ilBtn(ButtonImages()), m_owner(owner) {
  formList().append(this);
  TKeyPreview::Install();
  InstallInputNames();
  // Deleted when closed, and the destructor then drops it from the form list.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  resize(700, 500);
  // A plain square in the title colour serves as the window icon until an action's icon replaces
  // it.
  QPixmap mark(16, 16);
  mark.fill(TitleColor);
  setWindowIcon(QIcon(mark));
  QFont f("Tahoma");
  f.setPixelSize(11);
  setFont(f);

  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);

  pnlTitle = new TPanel("pnlTitle", this);
  pnlTitle->setFixedHeight(30);
  pnlTitle->SetCaptionAlignment(Qt::AlignLeft);
  QFont tf("Tahoma");
  tf.setPixelSize(13);
  tf.setBold(true);
  pnlTitle->setFont(tf);
  pnlTitle->SetColor(TitleColor);
  pnlTitle->SetFontColor(TitleFontColor);
  auto *titleLayout = new QHBoxLayout(pnlTitle);
  titleLayout->setContentsMargins(0, 0, 4, 0);
  titleLayout->addStretch();
  pnlClose = new QWidget(pnlTitle);
  pnlClose->setObjectName("pnlClose");
  pnlClose->setFixedWidth(22);
  auto *closeLayout = new QHBoxLayout(pnlClose);
  closeLayout->setContentsMargins(0, 0, 0, 0);
  btnClose = new QToolButton(pnlClose);
  btnClose->setObjectName("btnClose");
  btnClose->setAutoRaise(true);
  btnClose->setFixedSize(23, 22);
  btnClose->setFocusPolicy(Qt::NoFocus);
  btnClose->setToolTip("Tutup");
  closeLayout->addWidget(btnClose);
  titleLayout->addWidget(pnlClose);
  m_layout->addWidget(pnlTitle);
  new TTitleDrag(pnlTitle);
  SetGlyph(btnClose, biClose);
  // The strip's caption follows the window title, keeping the current title icon.
  connect(this, &QWidget::windowTitleChanged, this, [this](const QString &title) { SetTitle(pnlTitle, title, m_titleIcon); });
  connect(btnClose, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnCloseClick(); }); });
}

TfrmBase::~TfrmBase() { formList().removeOne(this); }

const QList<TfrmBase *> &TfrmBase::OpenForms() { return formList(); }

// Without an image the caption is indented 3 spaces on a 30 px strip; with one it is indented 9
// spaces to clear the 32 px image placed at x 2, on a 36 px strip.
void TfrmBase::SetTitle(TPanel *panel, const QString &caption, const QIcon &image) {
  if (!panel) return;
  if (image.isNull()) {
    panel->SetCaption("   " + caption);
    panel->setFixedHeight(30);
    if (m_titleImage && m_titleImage->parent() == panel) m_titleImage->hide();
    return;
  }
  panel->SetCaption("         " + caption);
  panel->setFixedHeight(36);
  // The image label is reused while it belongs to this panel; for a different panel a new one is
  // made.
  if (!m_titleImage || m_titleImage->parent() != panel) {
    m_titleImage = new QLabel(panel);
    m_titleImage->setObjectName("imgTitle");
  }
  QPixmap pm(32, 32);
  // The icon is painted over the title colour, so its transparent parts match the strip.
  pm.fill(TitleColor);
  QPainter p(&pm);
  p.drawPixmap(0, 0, image.pixmap(32, 32));
  p.end();
  m_titleImage->setPixmap(pm);
  m_titleImage->setGeometry(2, 2, 32, 32);
  m_titleImage->show();
}

void TfrmBase::SetTitleAction(QAction *action) {
  m_titleAction = action;
  // A null action, or one without an icon, clears the title image but leaves the current window
  // icon.
  m_titleIcon = action ? action->icon() : QIcon();
  if (!m_titleIcon.isNull()) setWindowIcon(m_titleIcon);
  SetTitle(pnlTitle, windowTitle(), m_titleIcon);
}

void TfrmBase::SetGlyph(QWidget *control, int imageIndex) {
  if (control) SetButtonGlyph(control, &ilBtn, imageIndex);
}

QMdiSubWindow *TfrmBase::MdiSubWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

void TfrmBase::SetChildWindowState(Qt::WindowState value) {
  if (m_childState == value) return;
  // While another sub-window is maximized, the request is dropped and not remembered.
  if (QMdiArea *mdi = MainMdiArea())
    for (QMdiSubWindow *sub : mdi->subWindowList())
      if (sub->isMaximized() && sub != MdiSubWindow()) return;
  m_childState = value;
  if (QMdiSubWindow *sub = MdiSubWindow()) sub->setWindowState(value);
}

// Without an MDI area, the form shows as a window of its own; otherwise it is wrapped once in a
// sub-window that follows its title and icon, and later calls only activate it, in the state
// SetChildWindowState remembered.
void TfrmBase::ShowAsMdiChild() {
  QMdiArea *mdi = MainMdiArea();
  if (!mdi) {
    show();
    raise();
    activateWindow();
    return;
  }
  QMdiSubWindow *sub = MdiSubWindow();
  if (!sub) {
    sub = mdi->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(windowTitle());
    sub->setWindowIcon(windowIcon());
    connect(this, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    connect(this, &QWidget::windowIconChanged, sub, &QWidget::setWindowIcon);
    if (m_childState == Qt::WindowMaximized) sub->showMaximized();
    else sub->show();
  }
  show();
  mdi->setActiveSubWindow(sub);
}

int TfrmBase::ShowModal() {
  // Centred on the main window unless it lives in an MDI sub-window; exec blocks until the form is
  // done.
  if (QMainWindow *main = MainForm(); main && !MdiSubWindow()) {
    QRect r = geometry();
    r.moveCenter(main->geometry().center());
    move(r.topLeft());
  }
  return exec();
}

void TfrmBase::Close(int result) {
  // The result is set first, so result() holds it whether the sub-window closes or done runs.
  setResult(result);
  if (QMdiSubWindow *sub = MdiSubWindow()) sub->close();
  else done(result);
}

void TfrmBase::btnCloseClick() { Close(QDialog::Rejected); }

void TfrmBase::SelectNext(QWidget *from) {
  QWidget *start = from ? from : this;
  // Walks the focus chain from the given control, skipping widgets outside this form and those
  // with a focus proxy, and stops after one full loop if none can take tab focus.
  for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
    if (w == this || !isAncestorOf(w) || w->focusProxy()) continue;
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

bool TfrmBase::FormKeyPreview(QKeyEvent *event) {
  // The keypad flag is ignored, so the keypad's Enter counts; any other modifier leaves the key to
  // others.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  QWidget *focus = QApplication::focusWidget();
  switch (event->key()) {
  case Qt::Key_Escape:
    // Escape clicks a visible cancel button; a disabled one still swallows the key. Without one,
    // the form closes.
    if (QAbstractButton *cancel = CancelButton(); cancel && !cancel->isHidden()) {
      if (cancel->isEnabled()) cancel->click();
    } else {
      btnClose->click();
    }
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // Grids (and the editors of their cells) and multi-line texts keep Enter for themselves; a
    // focused button is clicked.
    for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget())
      if (qobject_cast<QAbstractItemView *>(w)) return false;
    if (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus)) return false;
    if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
      button->click();
      return true;
    }
    // Anywhere else, Enter moves on like Tab.
    SelectNext(focus);
    return true;
  default:
    return false;
  }
}

void TfrmBase::keyPressEvent(QKeyEvent *event) {
  bool used = false;
  RunGuarded([&] { used = FormKeyPreview(event); });
  // Falls back to QWidget rather than QDialog, so the dialog's own Escape and default-button
  // handling never runs.
  if (!used) QWidget::keyPressEvent(event);
}

bool TfrmBase::IsActionShortcut(QKeyEvent *event) const {
  // The pressed combination is matched against the shortcuts of this form's enabled, visible
  // actions.
  const QKeySequence pressed(event->keyCombination());
  for (QAction *a : actions())
    if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed)) return true;
  return false;
}

QAction *TfrmBase::NewAction(const QString &name, const QString &caption, int imageIndex,
                             const QList<QKeySequence> &shortcuts, std::function<void()> handler) {
  auto *a = new QAction(caption, this);
  a->setObjectName(name);
  // A negative image index leaves the action without an icon; the index is kept as a property
  // either way.
  a->setProperty("imageIndex", imageIndex);
  if (imageIndex >= 0) a->setIcon(GlyphIcon(ilBtn.Image(imageIndex)));
  a->setShortcuts(shortcuts);
  // Fires only while the focus is inside this form, so forms open side by side can reuse the same
  // keys.
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  if (handler) connect(a, &QAction::triggered, this, [handler] { RunGuarded(handler); });
  addAction(a);
  return a;
}
