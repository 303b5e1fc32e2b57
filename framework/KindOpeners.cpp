/*
 * Keeps a map from document kind to its openers, filled by static registrations in other source
 * files. Opens the generic period list for a kind's definition and reuses an open window that has
 * the same form name.
 */
#include "framework/KindOpeners.h"

#include "framework/ListWindows.h"

#include <QAction>
#include <QMap>

namespace {

// Filled while the program starts, before main(): a function's own map is made on first use.
QMap<int, TKindOpeners> &registry() {
  static QMap<int, TKindOpeners> map;
  return map;
}

}  // namespace

const TKindOpeners *KindOpeners(int kind) {
  auto it = registry().constFind(kind);
  return it == registry().constEnd() ? nullptr : &*it;
}

bool RegisterKindOpeners(TKindOpeners openers) {
  Q_ASSERT(!registry().contains(openers.kind));
  // With assertions off, a second registration is refused here and the first stays.
  if (registry().contains(openers.kind)) return false;
  registry().insert(openers.kind, std::move(openers));
  return true;
}

TfrmDocumentList *ShowDocumentList(TDocumentListDef (*def)()) {
  // The definition is made once; the window factory captures this copy.
  const TDocumentListDef made = def();
  const QString name = made.names.form;
  auto *form = OpenListWindow(
      made.list.idMenu,
      [name](TfrmData *f) { return f->objectName() == name && qobject_cast<TfrmDocumentList *>(f); },
      [made] { return new TfrmDocumentList(made, qApp); },
      [](TfrmData *f) { static_cast<TfrmDocumentList *>(f)->_Filter->trigger(); });
  return static_cast<TfrmDocumentList *>(form);
}
