#pragma once
// What a screen reader says for each input of a window: its accessible name, the label the window
// shows for it. Windows wire their labels as buddies of their inputs (a QFormLayout row does that
// itself); the names are given here once for every window as it shows, never screen by screen.

#include <QList>
#include <QString>

class QLabel;
class QWidget;

// A label naming input on the screen, its buddy: what a window puts beside an input outside a form.
QLabel *LabelFor(QWidget *input, const QString &text, QWidget *parent = nullptr);

// The inputs of window, hidden ones too: text boxes, memos, combo boxes, spin and date boxes, check
// boxes, radio buttons and grids; not the parts a combo box or a spin box is made of, nor what a
// drop-down shows.
QList<QWidget *> InputsOf(QWidget *window);
// The name a user knows an input by: its accessible name when it has one, else its label on the
// screen (a label whose buddy is the input or a box around it, or its row's label in a form), a
// check box's own text, a grid's group box or window title, a text box's placeholder; the label's
// "&" and trailing ":" left out. Empty when nothing names it.
QString InputCaption(const QWidget *control);
// Gives every input inside window without an accessible name its caption as the name.
void NameInputs(QWidget *window);
// From now on every window's inputs are named each time the window shows (the program's windows,
// MDI children and Qt's own dialogs alike). Installing it again does nothing.
void InstallInputNames();
