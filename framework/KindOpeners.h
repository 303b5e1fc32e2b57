#pragma once
// The windows of each kind of document (documents/DocumentKinds.h): the list its menu opens and the
// entry window of one document. A kind's entry window registers them in its own source file:
//   KIND_OPENERS(dkJual, ShowDataJual, ShowJualBarang);
// or, when its period list is the generic one made from a TDocumentListDef:
//   KIND_LIST_OPENERS(dkMutasi, MutasiListDef, ShowMutasiBarang);
// The main window's action of a kind's menu (TDocumentDef::menuAction) opens the list from here.

#include "framework/DocumentListForm.h"

#include <QString>
#include <functional>

struct TKindOpeners {
  int kind = 0;
  std::function<void()> list;
  // The stored document with this number (empty: a new one); onSaved runs after a save.
  void (*entry)(const QString &number, const std::function<void()> &onSaved) = nullptr;
};

// The openers registered for the kind, null when none are.
const TKindOpeners *KindOpeners(int kind);
// Registers the openers of a kind; a kind registered twice keeps its first openers and asserts.
bool RegisterKindOpeners(TKindOpeners openers);

// The generic period list of a kind made from its definition, inside the main window: one window per
// list (by its form name), under the rights of the kind's menu, its rows read for the period shown.
TfrmDocumentList *ShowDocumentList(TDocumentListDef (*def)());

#define KIND_OPENERS(kind, list, ...) \
  [[maybe_unused]] static const bool kindOpenersOf_##kind = RegisterKindOpeners({kind, list, __VA_ARGS__})
#define KIND_LIST_OPENERS(kind, listDef, ...) KIND_OPENERS(kind, [] { ShowDocumentList(listDef); }, __VA_ARGS__)
