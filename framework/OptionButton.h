#pragma once
// A large button of an option panel (the period lists', the reports'): the action's glyph above its
// caption (the glyph alone without one), shown while the action is visible.

class QAction;
class QString;
class QToolButton;
class QWidget;

QToolButton *NewOptionButton(const QString &name, QAction *action, QWidget *parent);
