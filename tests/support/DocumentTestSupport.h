#pragma once
// Pieces the tests of window-free documents share: a refusal's message, a line typed into a
// document's lines, and a save made to stop half way.

#include "data/OvFunctions.h"

#include <QString>
#include <QVariant>

class TLineTable;

// The message of the EOvError that action raises; empty when it raises none.
template <typename F>
QString Refusal(F action) {
  try {
    action();
  } catch (const EOvError &e) {
    return e.message();
  }
  return {};
}

// A line typed into the blank line of the document's lines: returns its key.
QVariant NewLine(TLineTable &lines);

// Makes every insert into table fail while it lives: a save that reaches it stops half way.
class TFailingInserts {
public:
  explicit TFailingInserts(const QString &table);
  ~TFailingInserts();
  TFailingInserts(const TFailingInserts &) = delete;
  TFailingInserts &operator=(const TFailingInserts &) = delete;
private:
  QString m_name;
};
