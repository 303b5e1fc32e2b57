#pragma once
// A number edit: accepts a decimal number (digits, one decimal comma or point, a leading minus),
// shows it with thousands separators and an optional prefix such as "Rp. " when not being typed
// in; an empty edit counts as 0.

#include <QLineEdit>

class TNumberEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TNumberEdit(const QString &name, QWidget *parent = nullptr);

  double Value() const;
  void SetValue(double value);
  void Clear() { SetValue(0); }
  void SetPrefix(const QString &prefix);
  void SetDecimals(int decimals);

signals:
  // The value changed, by typing or by SetValue.
  void valueChanged(double value);

protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void showFormatted();
  double m_value = 0;
  QString m_prefix;
  int m_decimals = 0;
  bool m_typing = false;
};
