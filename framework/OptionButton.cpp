/*
 * Builds an option-panel button driven by an action: icon only and 27 pixels tall without action
 * text, text under icon and 44 tall with it, and visible as the action is.
 */
#include "framework/OptionButton.h"

#include <QAction>
#include <QToolButton>

QToolButton *NewOptionButton(const QString &name, QAction *action, QWidget *parent) {
  auto *b = new QToolButton(parent);
  b->setObjectName(name);
  b->setDefaultAction(action);
  b->setToolButtonStyle(action->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
  b->setFocusPolicy(Qt::NoFocus);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setMinimumHeight(action->text().isEmpty() ? 27 : 44);
  b->setVisible(action->isVisible());
  QObject::connect(action, &QAction::changed, b, [b, action] { b->setVisible(action->isVisible()); });
  return b;
}
