#pragma once
// Openers of list windows. A browse window opens once per class inside the main window:
//   void ShowDataJabatan() { ShowListWindow<TfrmJabatan>(mnJabatan); }
// and a lookup runs the same class modally and reads the picked row:
//   TDataJabatan CariJabatan(const QString &keyword) {
//     return RunListLookup<TfrmJabatan>(keyword, ReadJabatan);   // TDataJabatan ReadJabatan(const TOvDataSet &)
//   }

#include "data/DataSetQueries.h"
#include "framework/DataForm.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <typeinfo>

// The browse window of exactly that class owned by the application, or null.
TfrmData *FindListWindow(const std::type_info &type);
// The shared steps: refuse without the menu's haStatus; when no browse window it recognises (isIt)
// is open, create one maximised in the MDI area and open its rows (prepare, or
// RefreshData(qryDaftar, 2)); then bring it to the front.
TfrmData *OpenListWindow(int idMenu, const std::function<bool(TfrmData *)> &isIt,
                         const std::function<TfrmData *()> &create, const std::function<void(TfrmData *)> &prepare);

template <class TForm>
TForm *ShowListWindow(int idMenu, const std::function<void(TForm *)> &prepare = {}) {
  auto *form = OpenListWindow(
      idMenu, [](TfrmData *f) { return typeid(*f) == typeid(TForm); }, [] { return new TForm(qApp); },
      prepare ? std::function<void(TfrmData *)>([prepare](TfrmData *f) { prepare(static_cast<TForm *>(f)); })
              : std::function<void(TfrmData *)>());
  return static_cast<TForm *>(form);
}

// A modal lookup on a list class: the record read from the picked row, or a default record
// (its id null) when the user cancelled.
template <class TForm, class TRecord>
TRecord RunListLookup(const QString &keyword, TRecord (*read)(const TOvDataSet &)) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  if (form->RunLookup(keyword)) return read(*form->qryDaftar);
  return TRecord{};
}
