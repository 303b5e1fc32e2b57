#include "framework/NumberEdit.h"

#include "data/OvFunctions.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

// Typed text to a number as Indonesian users type it: "12.500" is twelve thousand five hundred,
// "12.500,5" and "12500,5" (or "12500.5") are 12500.5; blanks read as 0.
double parse(QString text) {
  text.remove(' ');
  if (text.isEmpty() || text == "-") return 0;
  const int comma = text.lastIndexOf(','), dot = text.lastIndexOf('.');
  if (comma >= 0 && dot >= 0) {
    const QChar decimal = comma > dot ? ',' : '.';
    text.remove(decimal == ',' ? '.' : ',');
    text.replace(decimal, '.');
  } else if (comma >= 0) {
    text.replace(',', '.');
  } else if (dot >= 0 && (text.count('.') > 1 || text.size() - dot - 1 == 3)) {
    text.remove('.');  // Indonesian thousands separators: "12.500"
  }
  return text.toDouble();
}

}  // namespace

TNumberEdit::TNumberEdit(const QString &name, QWidget *parent) : QLineEdit(parent) {
  setObjectName(name);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
    m_value = parse(text);
    emit valueChanged(m_value);
  });
  showFormatted();
}

double TNumberEdit::Value() const { return m_typing ? parse(text()) : m_value; }

void TNumberEdit::SetValue(double value) {
  m_value = value;
  m_typing = false;
  showFormatted();
  emit valueChanged(m_value);
}

void TNumberEdit::SetPrefix(const QString &prefix) {
  m_prefix = prefix;
  if (!m_typing) showFormatted();
}

void TNumberEdit::SetDecimals(int decimals) {
  m_decimals = decimals;
  if (!m_typing) showFormatted();
}

void TNumberEdit::showFormatted() {
  const bool blocked = blockSignals(true);
  setValidator(nullptr);
  setText(m_prefix + FormatAmount(m_value, m_decimals));
  blockSignals(blocked);
}

void TNumberEdit::focusInEvent(QFocusEvent *event) {
  QLineEdit::focusInEvent(event);
  if (isReadOnly()) return;
  // While typing the plain number is shown, selected so that a new number replaces it.
  m_typing = true;
  const bool blocked = blockSignals(true);
  setText(m_value == 0 ? QString() : FloatToText(m_value).replace('.', ','));
  setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9.,]*"), this));
  blockSignals(blocked);
  selectAll();
}

void TNumberEdit::focusOutEvent(QFocusEvent *event) {
  if (m_typing) {
    m_value = parse(text());
    m_typing = false;
    showFormatted();
  }
  QLineEdit::focusOutEvent(event);
}

void TNumberEdit::keyPressEvent(QKeyEvent *event) {
  if (!m_typing && !isReadOnly() && !event->text().isEmpty() && event->text()[0].isPrint()) {
    // Typing into an edit that has not been focused through a focus event (offscreen tests).
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    focusInEvent(&in);
  }
  QLineEdit::keyPressEvent(event);
}
