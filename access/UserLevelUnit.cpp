/*
 * Drives the browse window for user levels, with a rights matrix under the level's name. qryDaftar
 * holds the levels, and qryDtl holds the current level's user_hakakses rows. RefreshHak reloads
 * qryDtl when the current level changes, and m_hakOf remembers which level it holds. Cell, row and
 * title clicks change rights only in setting mode, which _SettingHak toggles after completing the
 * level's rows with IsiHakAkses. Editing the level ends setting mode, and the state and data
 * change handlers enable the controls again.
 */
#include "access/UserLevelUnit.h"

#include "access/Menus.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

const QString MsgLevelAdminEdit = "User Level Administrator tidak bisa diedit";
const QString MsgLevelKasirEdit = "User Level Kasir tidak bisa diedit";
const QString MsgLevelAdminHapus = "User Level Administrator tidak bisa dihapus";
const QString MsgLevelKasirHapus = "User Level Kasir tidak bisa dihapus";
const QString MsgLevelSendiriEdit = "Level Akses sendiri tidak bisa diedit";

namespace {

const QStringList HakColumns = {"status", "tambah", "ubah", "hapus", "cetak"};

// The rights rows of a level with the name of each menu; the level's condition is appended.
QString hakSQL() {
  QString cases;
  // For each id from 1 to MenuCount, a when-branch maps the id to its menu name, so the grid shows
  // names without a join. The where clause keeps ids outside that range out.
  for (int n = 1; n <= MenuCount; ++n) cases += " when " + QString::number(n) + " then " + QuoteText(MenuInfo(n)->name);
  return " select (case idmenu " + cases + " end)menuname , " + HakColumns.join(", ") + ", idlevel, idmenu " +
         " from user_hakakses " + " where idmenu between " + "1" + " and " + QString::number(MenuCount);
}

}  // namespace

TfrmDataUserLevel::TfrmDataUserLevel(QObject *owner) : TfrmDataDtl(owner) {
  setObjectName("frmDataUserLevel");
  SetTitleOf("Data Level Akses", "_UserLevel");
  SetHakAkses(mnUserLevel);
  SetListSQL("select * from user_level");
  setMinimumSize(860, 560);
  dbgDaftar->SetColumns({{"namalevel", "Nama", 200}});
  edtNama = static_cast<QLineEdit *>(AddField("edtNama", "namalevel", "Nama"));
  edtNama->setMaxLength(30);
  AddRequired(edtNama, "Nama Level");

  // The rights matrix sits under the level's name and its Simpan/Batal.
  pnlDetail->setFixedWidth(470);
  _SettingHak = NewAction("_SettingHak", "Pengaturan Hak Akses", biEdit, {}, [this] { _SettingHakExecute(); });
  btnSetting = new QToolButton(pnlDetail);
  btnSetting->setObjectName("btnSetting");
  btnSetting->setDefaultAction(_SettingHak);
  btnSetting->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnSetting->setFocusPolicy(Qt::TabFocus);  // the matrix is set from the keyboard too
  btnSetting->setMinimumHeight(33);
  grpHakAkses = new QGroupBox("Hak Klik pada header data untuk mencentang / menghilangkan semua centang  ", pnlDetail);
  grpHakAkses->setObjectName("grpHakAkses");
  auto *hak = new QVBoxLayout(grpHakAkses);
  hak->setContentsMargins(4, 4, 4, 4);
  hak->addWidget(btnSetting, 0, Qt::AlignLeft);
  qryDtl = new TOvDataSet(OvDB, this);
  qryDtl->setObjectName("qryDtl");
  dbgDtl = new TDBGrid(grpHakAkses);
  dbgDtl->setObjectName("dbgDtl");
  dbgDtl->setAccessibleName("Hak Akses");
  dbgDtl->SetDataSet(qryDtl);
  QVector<TGridColumn> columns = {{"menuname", "Nama Menu", 150}};
  for (const QString &c : HakColumns) columns.push_back({c, c, 52, Qt::AlignCenter, true, true});
  columns.push_back({"idlevel", "", 40, {}, false});
  columns.push_back({"idmenu", "", 40, {}, false});
  dbgDtl->SetColumns(columns);
  hak->addWidget(dbgDtl, 1);
  auto *detail = static_cast<QVBoxLayout *>(pnlDetail->layout());
  detail->setStretchFactor(pnlPostCancel, 0);
  pnlPostCancel->setFixedHeight(43);
  detail->addWidget(grpHakAkses, 1);

  // A mouse click and the grid's check-box space key both go to hakCellClicked, each inside
  // RunGuarded.
  connect(dbgDtl, &QAbstractItemView::clicked, this,
          [this](const QModelIndex &index) { RunGuarded([&] { hakCellClicked(index); }); });
  connect(dbgDtl, &TDBGrid::checkBoxSpace, this,
          [this](const QModelIndex &index) { RunGuarded([&] { hakCellClicked(index); }); });
  connect(dbgDtl, &TDBGrid::rowDoubleClicked, this, [this] {
    RunGuarded([this] {
      // A double click flips all five rights of the row, but only in setting mode.
      if (m_settingMode) ToggleMenu(qryDtl->RecNo());
    });
  });
  connect(dbgDtl, &TDBGrid::titleClicked, this, [this](int column) { RunGuarded([&] { hakTitleClicked(column); }); });
  connect(qryDaftar, &TOvDataSet::currentChanged, this, [this] { RunGuarded([this] { levelChanged(); }); });
  connect(qryDaftar, &TOvDataSet::resetDone, this, [this] { RunGuarded([this] { levelChanged(); }); });
  enableSettingHak();
}

QVariant TfrmDataUserLevel::currentLevel() const {
  // The result is null when the list is closed or empty, or while a new level is being inserted,
  // because that row has no saved id.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty() || qryDaftar->State() == NDataSetState::dsInsert) return {};
  return qryDaftar->Value("idlevel");
}

bool TfrmDataUserLevel::ownLevel() const {
  const QVariant level = currentLevel();
  return !level.isNull() && level.toInt() == CurrentUser.idlevel;
}

void TfrmDataUserLevel::SetSettingMode(bool value) {
  m_settingMode = value;
  _SettingHak->setText(value ? "Selesai Setting" : "Setting Hak Akses");
  // An editable matrix has the editing colour.
  QPalette p = dbgDtl->palette();
  p.setColor(QPalette::Base, value ? EditingColor : palette().color(QPalette::Base));
  dbgDtl->setPalette(p);
}

void TfrmDataUserLevel::levelChanged() {
  const QVariant level = currentLevel();
  // The list signals even when its current level stays the same. Returning then keeps setting mode
  // on and avoids reloading the matrix.
  if (level == m_hakOf && qryDtl->Active()) return;
  SetSettingMode(false);
  RefreshHak();
}

void TfrmDataUserLevel::RefreshHak() {
  const QVariant level = currentLevel();
  m_hakOf = level;
  // A null level gives "idlevel=null", which in SQL matches no row, so the matrix shows empty.
  qryDtl->SetSQL(hakSQL() + " and idlevel=" + (level.isNull() ? QString("null") : QString::number(level.toInt())));
  qryDtl->Close();
  qryDtl->Open();
  // The row numbers that ToggleHak and ToggleMenu receive are positions in this idmenu order.
  qryDtl->Sort("idmenu", false);
  qryDtl->First();
}

void TfrmDataUserLevel::_SettingHakExecute() {
  const QVariant level = currentLevel();
  if (level.isNull()) return;
  if (level.toInt() == 1 || ownLevel()) {
    // Never edited through the matrix: only made complete (level 1 with every right).
    IsiHakAkses(level.toInt());
    RefreshHak();
    return;
  }
  // The rows are completed before the mode switches, so a freshly created level shows every menu
  // for editing.
  IsiHakAkses(level.toInt());
  RefreshHak();
  SetSettingMode(!m_settingMode);
}

void TfrmDataUserLevel::ToggleHak(int row, const QString &column) {
  // row is a position in qryDtl; rows outside its range are ignored.
  if (row < 0 || row >= qryDtl->RecordCount()) return;
  qryDtl->MoveTo(row);
  qryDtl->Edit();
  // Subtracting from 1 flips 0 to 1 and 1 to 0.
  qryDtl->SetValue(column, 1 - qryDtl->AsInteger(column));
  qryDtl->Post();
}

void TfrmDataUserLevel::ToggleMenu(int row) {
  if (row < 0 || row >= qryDtl->RecordCount()) return;
  qryDtl->MoveTo(row);
  qryDtl->Edit();
  for (const QString &c : HakColumns) qryDtl->SetValue(c, 1 - qryDtl->AsInteger(c));
  qryDtl->Post();
}

void TfrmDataUserLevel::ToggleColumn(const QString &column) {
  const QVariant level = currentLevel();
  // Only one of the five rights columns gets past this point, and that name is spliced into the
  // SQL below.
  if (level.isNull() || !HakColumns.contains(column)) return;
  const QString id = QString::number(level.toInt());
  // On for every menu of this level, unless every menu already has it.
  const bool allSet = GetSQLValue("select count(*) from user_hakakses where idlevel=" + id +
                                  " and idmenu between 1 and " + QString::number(MenuCount) + " and coalesce(" +
                                  column + ",0)<>1", NFieldKind::fkInteger).toLongLong() == 0;
  // Example: with 10 menus and cetak set on 7 of them, the count is 3, so allSet is false and all
  // get 1. A second click counts 0 and clears them.
  ExecSQL(" update user_hakakses set " + column + "=" + (allSet ? "0" : "1") + " where idlevel=" + id);
  // The change was made by SQL rather than through qryDtl, so qryDtl is read again.
  RefreshData(qryDtl, 0);
}

void TfrmDataUserLevel::hakCellClicked(const QModelIndex &index) {
  if (!m_settingMode || !index.isValid()) return;
  const QString column = dbgDtl->ColumnFieldName(index.column());
  if (HakColumns.contains(column)) ToggleHak(index.row(), column);
}

void TfrmDataUserLevel::hakTitleClicked(int column) {
  const QString field = dbgDtl->ColumnFieldName(column);
  // Outside setting mode, or on a column that is not a right, a title click sorts the matrix
  // instead.
  if (m_settingMode && HakColumns.contains(field)) return ToggleColumn(field);
  if (qryDtl->Active() && qryDtl->HasField(field)) SortData(qryDtl, field);
}

void TfrmDataUserLevel::enableSettingHak() {
  const NDataSetState state = qryDaftar->State();
  // The action is disabled while a level is inserted or edited, and when no saved level is
  // current.
  _SettingHak->setEnabled(state != NDataSetState::dsInsert && state != NDataSetState::dsEdit &&
                          !currentLevel().isNull());
}

void TfrmDataUserLevel::dsDaftarStateChange() {
  if (_SettingHak) pnlDtl->setEnabled(!ownLevel());  // before the panel turns editable
  TfrmDataDtl::dsDaftarStateChange();
  if (!_SettingHak) return;  // still being built
  const NDataSetState state = qryDaftar->State();
  // Starting to edit or insert a level leaves setting mode.
  if (state == NDataSetState::dsInsert || state == NDataSetState::dsEdit) SetSettingMode(false);
  enableSettingHak();
}

void TfrmDataUserLevel::dsDaftarDataChange() {
  TfrmDataDtl::dsDaftarDataChange();
  if (!_SettingHak) return;  // still being built
  // One's own level is not renamed here.
  pnlDtl->setEnabled(!ownLevel());
  enableSettingHak();
}

void TfrmDataUserLevel::qryDaftarBeforeEdit() {
  const qint64 level = qryDaftar->AsInteger("idlevel");
  // Ids 1 and 2 are the fixed levels that the messages name Administrator and Kasir.
  if (level == 1) ShowWarning(MsgLevelAdminEdit, true);
  if (level == 2) ShowWarning(MsgLevelKasirEdit, true);
  if (ownLevel()) ShowWarning(MsgLevelSendiriEdit, true);
}

void TfrmDataUserLevel::qryDaftarBeforeDelete() {
  const qint64 level = qryDaftar->AsInteger("idlevel");
  if (level == 1) ShowWarning(MsgLevelAdminHapus, true);
  if (level == 2) ShowWarning(MsgLevelKasirHapus, true);
}

void TfrmDataUserLevel::PostEdit() {
  const NDataSetState state = qryDaftar->State();
  // Outside insert and edit there is nothing to save, and IsiHakAkses is not run.
  if (state != NDataSetState::dsInsert && state != NDataSetState::dsEdit) return;
  TfrmDataDtl::PostEdit();
  // This is read after the base post. When it is not null, the level's rows are completed, so the
  // matrix of a new level lists every menu.
  const QVariant level = qryDaftar->Value("idlevel");
  if (!level.isNull()) IsiHakAkses(level.toInt());
  _Refresh->trigger();
  RefreshHak();
}

void TfrmDataUserLevel::showEvent(QShowEvent *event) {
  TfrmDataDtl::showEvent(event);
  RunGuarded([this] {
    // The matrix is reloaded each time the window is shown, so rights written since then appear.
    if (qryDaftar->Active()) RefreshHak();
  });
}

void ShowDataUserLevel() { ShowListWindow<TfrmDataUserLevel>(mnUserLevel); }

// This builds the lookup result from the chosen row: the level's id and name.
static TDataUserLevel ReadUserLevel(const TOvDataSet &row) { return {row.Value("idlevel"), row.AsString("namalevel")}; }

TDataUserLevel CariUserLevel(const QString &keyword) {
  return RunListLookup<TfrmDataUserLevel>(keyword, ReadUserLevel);
}
