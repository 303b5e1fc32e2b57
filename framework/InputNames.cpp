#include "framework/InputNames.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The window an input belongs to: a window of its own, or a window shown inside the MDI area.
QWidget *scopeOf(const QWidget *w) {
  for (QWidget *a = const_cast<QWidget *>(w); a; a = a->parentWidget())
    if (a->isWindow() || qobject_cast<QMdiSubWindow *>(a->parentWidget())) return a;
  return nullptr;
}

// A label's text as a name: no markup, no "&" of a shortcut, no trailing colon.
QString cleanLabel(QString text) {
  static const QRegularExpression markup("<[^>]*>");
  text.remove(markup);
  text.replace("&&", QString(QChar(1)));
  text.remove('&');
  text.replace(QChar(1), '&');
  text = text.simplified();
  while (text.endsWith(':')) text = text.chopped(1).trimmed();
  return text;
}

bool layoutHolds(QLayoutItem *item, const QWidget *w) {
  if (!item) return false;
  if (item->widget()) return item->widget() == w;
  if (QLayout *l = item->layout())
    for (int i = 0; i < l->count(); ++i)
      if (layoutHolds(l->itemAt(i), w)) return true;
  return false;
}

// The text of a label naming w itself: one whose buddy w is, or the label of the form row w is the
// field of (alone or with others in the row's layout).
QString labelOf(const QWidget *scope, const QWidget *w) {
  for (const QLabel *label : scope->findChildren<QLabel *>())
    if (label->buddy() == w) {
      const QString text = cleanLabel(label->text());
      if (!text.isEmpty()) return text;
    }
  for (const QFormLayout *form : scope->findChildren<QFormLayout *>())
    for (int row = 0; row < form->rowCount(); ++row) {
      if (!layoutHolds(form->itemAt(row, QFormLayout::FieldRole), w)) continue;
      const QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
      if (const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr) {
        const QString text = cleanLabel(label->text());
        if (!text.isEmpty()) return text;
      }
    }
  return {};
}

// Whether w is a part of a compound input (the text box of a combo or spin box) or a header.
bool isPart(const QWidget *w, const QWidget *scope) {
  for (const QWidget *p = w->parentWidget(); p && p != scope; p = p->parentWidget())
    if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)) return true;
  return qobject_cast<const QHeaderView *>(w) != nullptr;
}

bool isInputControl(const QWidget *control) {
  return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control) ||
         qobject_cast<const QTextEdit *>(control) || qobject_cast<const QComboBox *>(control) ||
         qobject_cast<const QAbstractSpinBox *>(control) || qobject_cast<const QCheckBox *>(control) ||
         qobject_cast<const QRadioButton *>(control) ||
         (qobject_cast<const QAbstractItemView *>(control) && !qobject_cast<const QHeaderView *>(control));
}

// Names the inputs of a window each time it shows.
class TInputNamer : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget())) NameInputs(w);
    return false;
  }
};

}  // namespace

QLabel *LabelFor(QWidget *input, const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setBuddy(input);
  return label;
}

QString InputCaption(const QWidget *control) {
  if (!control) return {};
  if (!control->accessibleName().isEmpty()) return control->accessibleName();
  const QWidget *scope = scopeOf(control);
  if (!scope) return {};
  if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
    const QString text = cleanLabel(button->text());
    if (!text.isEmpty()) return text;
  }
  // The nearest label: of the input, or of the box around it in a row of the form.
  for (const QWidget *a = control; a && a != scope; a = a->parentWidget())
    if (const QString text = labelOf(scope, a); !text.isEmpty()) return text;
  // A grid: the box or the tab it fills, else its window.
  if (qobject_cast<const QAbstractItemView *>(control)) {
    for (const QWidget *a = control->parentWidget(); a && a != scope; a = a->parentWidget()) {
      if (const auto *box = qobject_cast<const QGroupBox *>(a); box && !cleanLabel(box->title()).isEmpty())
        return cleanLabel(box->title());
      const QWidget *stack = a->parentWidget();
      if (const auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
          tabs && tabs->indexOf(const_cast<QWidget *>(a)) >= 0)
        return cleanLabel(tabs->tabText(tabs->indexOf(const_cast<QWidget *>(a))));
    }
    return cleanLabel(scope->windowTitle());
  }
  if (const auto *edit = qobject_cast<const QLineEdit *>(control); edit && !edit->placeholderText().isEmpty())
    return edit->placeholderText();
  return cleanLabel(control->toolTip());
}

QList<QWidget *> InputsOf(QWidget *window) {
  QList<QWidget *> inputs;
  if (!window) return inputs;
  const QWidget *scope = scopeOf(window);
  for (QWidget *w : window->findChildren<QWidget *>())
    if (isInputControl(w) && w->window() == window->window() && !isPart(w, scope)) inputs << w;
  return inputs;
}

void NameInputs(QWidget *window) {
  for (QWidget *w : InputsOf(window))
    if (w->accessibleName().isEmpty())
      if (const QString caption = InputCaption(w); !caption.isEmpty()) w->setAccessibleName(caption);
}

void InstallInputNames() {
  static QObject *namer = nullptr;
  if (namer || !qApp) return;
  namer = new TInputNamer(qApp);
  qApp->installEventFilter(namer);
}
