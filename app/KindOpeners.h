#pragma once
// The windows of each kind of document (documents/DocumentKinds.h): the list its menu opens and the
// entry window of one document. The main window's action of a kind's menu (TDocumentDef::menuAction)
// opens the list from here.

#include <QString>
#include <functional>

struct TKindOpeners {
  int kind;
  void (*list)();
  // The stored document with this number (empty: a new one); onSaved runs after a save.
  void (*entry)(const QString &number, const std::function<void()> &onSaved);
};

// The openers of the kind with index 1..7, null for another index.
const TKindOpeners *KindOpeners(int kind);
