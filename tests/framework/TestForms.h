#pragma once
// Small windows built on the framework classes, over the test table tes_daftar.

#include "data/UserRights.h"
#include "framework/DataForm.h"
#include "framework/TransaksiForm.h"

class QLineEdit;

// Creates tes_daftar with four rows in the test database (created once per program).
void CreateTestList();
// Gives the logged-in user exactly these rights on a menu (other menus unchanged).
void GiveRights(int idMenu, THakSet rights);

struct TDataTes {
  QVariant id;  // null when nothing was picked
  QString kode;
};
TDataTes CariTes(const QString &keyword);

class TfrmTesDaftar : public TfrmData {
  Q_OBJECT
public:
  explicit TfrmTesDaftar(QObject *owner = nullptr);
  using TfrmData::SearchRefetches;
  int Inserts = 0;
  void _InsertExecute() override;
};

class TfrmTesEntry : public TfrmTransaksi {
  Q_OBJECT
public:
  explicit TfrmTesEntry(QObject *owner = nullptr);
  using TfrmTransaksi::PanelEntered;
  QLineEdit *edtSatu;
  QLineEdit *edtDua;
  int Saves = 0;
  void btnSimpanClick() override { ++Saves; }
};
