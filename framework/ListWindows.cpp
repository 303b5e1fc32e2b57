#include "framework/ListWindows.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "framework/AccessGuard.h"

TfrmData *FindListWindow(const std::type_info &type) {
  const QList<TfrmBase *> &forms = TfrmBase::OpenForms();
  for (int i = forms.size() - 1; i >= 0; --i)
    if (forms[i]->Owner() == qApp && typeid(*forms[i]) == type) return static_cast<TfrmData *>(forms[i]);
  return nullptr;
}

TfrmData *OpenListWindow(int idMenu, const std::type_info &type, const std::function<TfrmData *()> &create,
                         const std::function<void(TfrmData *)> &prepare) {
  RequireHakAkses(idMenu, Hak(NHakAction::haStatus));
  TfrmData *form = FindListWindow(type);
  if (!form) {
    form = create();
    form->SetChildWindowState(Qt::WindowMaximized);
    form->ShowAsMdiChild();
    if (prepare) prepare(form);
    else RefreshData(form->qryDaftar, 2);
  }
  form->ShowAsMdiChild();
  return form;
}
