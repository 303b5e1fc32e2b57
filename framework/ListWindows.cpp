/*
 * Locates and opens the browse windows shown inside the main window. One search over the open
 * windows owned by the application, newest first, serves both the exact-type lookup and the
 * opener, which checks access, creates a window only when none matches, and brings it forward.
 */
#include "framework/ListWindows.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "framework/AccessGuard.h"

namespace {

TfrmData *findListWindow(const std::function<bool(TfrmData *)> &isIt) {
  const QList<TfrmBase *> &forms = TfrmBase::OpenForms();
  for (int i = forms.size() - 1; i >= 0; --i) {
    auto *form = forms[i]->Owner() == qApp ? dynamic_cast<TfrmData *>(forms[i]) : nullptr;
    if (form && isIt(form)) return form;
  }
  return nullptr;
}

}  // namespace

// typeid compares exact dynamic types, so a subclass of type does not match.
TfrmData *FindListWindow(const std::type_info &type) {
  return findListWindow([&type](TfrmData *f) { return typeid(*f) == type; });
}

TfrmData *OpenListWindow(int idMenu, const std::function<bool(TfrmData *)> &isIt,
                         const std::function<TfrmData *()> &create, const std::function<void(TfrmData *)> &prepare) {
  RequireHakAkses(idMenu, Hak(NHakAction::haStatus));
  TfrmData *form = findListWindow(isIt);
  if (!form) {
    form = create();
    form->SetChildWindowState(Qt::WindowMaximized);
    form->ShowAsMdiChild();
    if (prepare) prepare(form);
    else RefreshData(form->qryDaftar, 2);
  }
  // Runs for a found window too, bringing it to the front.
  form->ShowAsMdiChild();
  return form;
}
