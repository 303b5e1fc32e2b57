/*
 * Provides the common list window. qryDaftar feeds dbgDaftar, and a bottom row holds the keyword
 * search with refresh and pick buttons, plus the insert, edit, delete and print buttons. An
 * optional report previews inside pnlData. Every data-set signal runs through RunGuarded into
 * handlers that refresh the record-count footer and enable actions by the rights and by whether
 * rows exist. Typing in edtKeyword starts tmrCari, whose timeout either filters the loaded rows in
 * memory or, when SearchRefetches is set, reloads from the server with the keyword. RunLookup
 * turns the window into a modal chooser that closes Accepted through _Pilih.
 */
#include "framework/DataForm.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A button that shows its action: caption, glyph, enabled and visible follow the action.
QToolButton *actionButton(const QString &name, QAction *action, QWidget *parent) {
  auto *b = new QToolButton(parent);
  b->setObjectName(name);
  b->setDefaultAction(action);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setFocusPolicy(Qt::NoFocus);
  b->setMinimumHeight(27);
  // Visibility is copied now and again on every change of the action, so hiding an action hides
  // its button. Caption, glyph and enabled state come through setDefaultAction.
  b->setVisible(action->isVisible());
  QObject::connect(action, &QAction::changed, b, [b, action] { b->setVisible(action->isVisible()); });
  return b;
}

// The margin defaults to 4; the bottom panels pass 2.
QHBoxLayout *rowLayout(QWidget *panel, int margin = 4) {
  auto *l = new QHBoxLayout(panel);
  l->setContentsMargins(margin, margin, margin, margin);
  l->setSpacing(4);
  return l;
}

bool isEnter(const QKeyEvent *e) {
  // Return or keypad Enter counts, with no modifier except the keypad flag. Ctrl+Enter is
  // therefore not Enter here, which leaves it to _Pilih's shortcut.
  return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
         (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TfrmData::TfrmData(QObject *owner, QWidget *parent)
  : TfrmBase(owner, parent), m_keyword(std::make_shared<TKeywordFilter>()) {
  resize(800, 500);
  setMinimumSize(800, 500);
  qryDaftar = new TOvDataSet(OvDB, this);
  qryDaftar->setObjectName("qryDaftar");
  qryDaftar->SetRowText(&TKeywordFilter::RowSearchText);
  qryDaftar->SetFilter(KeywordPredicate(m_keyword));
  // The first screen of rows shows at once; the rest arrives while the list already answers keys.
  qryDaftar->SetFetchInBackground(true);
  // Actions are made before panels, because the panels' buttons bind to them.
  createActions();
  createPanels();
  SetFieldFormats(qryDaftar);

  tmrCari = new QTimer(this);
  tmrCari->setObjectName("tmrCari");
  tmrCari->setSingleShot(true);
  connect(tmrCari, &QTimer::timeout, this, [this] { RunGuarded([this] { tmrCariTimer(); }); });

  // Wraps a member handler so that each data-set signal runs it under RunGuarded.
  auto guarded = [this](void (TfrmData::*handler)()) {
    return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
  };
  // Connections to one signal run in the order they are made, so a reset updates the footer before
  // the action states.
  connect(qryDaftar, &TOvDataSet::resetDone, this, guarded(&TfrmData::_OnGetTotalExecute));
  connect(qryDaftar, &TOvDataSet::resetDone, this, guarded(&TfrmData::dsDaftarDataChange));
  connect(qryDaftar, &TOvDataSet::currentChanged, this, guarded(&TfrmData::dsDaftarDataChange));
  connect(qryDaftar, &TOvDataSet::rowRemoved, this, guarded(&TfrmData::_OnGetTotalExecute));
  connect(qryDaftar, &TOvDataSet::rowsAppended, this, guarded(&TfrmData::_OnGetTotalExecute));
  connect(qryDaftar, &TOvDataSet::rowsAppended, this, guarded(&TfrmData::dsDaftarDataChange));
  connect(qryDaftar, &TOvDataSet::fetchFailed, this, [this](const QString &message) {
    ShowWarning("Daftar tidak dapat dibaca seluruhnya, tekan F5 untuk mengulang.\r\nPesan : " + message);
  });
  connect(qryDaftar, &TOvDataSet::rowInserted, this, guarded(&TfrmData::qryDaftarAfterPost));
  connect(qryDaftar, &TOvDataSet::rowChanged, this, guarded(&TfrmData::qryDaftarAfterPost));
  connect(qryDaftar, &TOvDataSet::stateChanged, this, guarded(&TfrmData::dsDaftarStateChange));
  connect(qryDaftar, &TOvDataSet::stateChanged, this, guarded(&TfrmData::dsDaftarDataChange));
  connect(qryDaftar, &TOvDataSet::stateChanged, this, guarded(&TfrmData::_OnGetTotalExecute));
  // Runs once now so the actions start disabled until rows and rights exist. Inside the
  // constructor this is the base version, even for descendants.
  dsDaftarDataChange();
}

TfrmData::~TfrmData() {
  // A preview that is still showing is closed before the window goes.
  if (Report) Report->ClosePreview();
}

void TfrmData::createActions() {
  _Refresh = NewAction("_Refresh", "Refresh", biRefresh, {Qt::Key_F5}, [this] { _RefreshExecute(); });
  _Insert = NewAction("_Insert", "&Tambah", biAdd, {Qt::Key_Insert}, [this] { _InsertExecute(); });
  _Edit = NewAction("_Edit", "&Ubah", biEdit, {Qt::Key_F2}, [this] { _EditExecute(); });
  _Edit->setToolTip("Ubah");
  _Delete = NewAction("_Delete", "&Hapus", biDelete, {Qt::SHIFT | Qt::Key_Delete}, [this] { _DeleteExecute(); });
  _Delete->setToolTip("Hapus");
  _Cetak = NewAction("_Cetak", "Cetak", biPrint, {Qt::CTRL | Qt::Key_P}, [this] { _CetakExecute(); });
  _Cetak->setToolTip("Cetak Laporan");
  // Stays hidden until SetReport receives a file name.
  _Cetak->setVisible(false);
  _Lihat = NewAction("_Lihat", "Lihat Detail", biView, {}, [this] { _LihatExecute(); });
  _Lihat->setToolTip("Lihat Detail");
  _Layout = NewAction("_Layout", "Layout", biLayout, {Qt::SHIFT | Qt::CTRL | Qt::Key_F12}, [this] { _LayoutExecute(); });
  _Layout->setToolTip("Atur Layout Laporan");
  _Pilih = NewAction("_Pilih", "&Pilih", biOK, {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter},
                     [this] { _PilihExecute(); });
  // SetPilihMode shows it only in lookup mode, and PilihMode reads this same visibility.
  _Pilih->setVisible(false);
}

void TfrmData::createPanels() {
  pnlBottom = new TPanel("pnlBottom", this);
  pnlBottom->setFixedHeight(41);
  auto *bottom = rowLayout(pnlBottom, 2);
  pnlCari = new TPanel("pnlCari", pnlBottom);
  auto *cari = rowLayout(pnlCari, 2);
  lblCari = new QLabel("Pencarian", pnlCari);
  lblCari->setObjectName("lblCari");
  QFont bold = lblCari->font();
  bold.setBold(true);
  lblCari->setFont(bold);
  lblCari->setStyleSheet("color: #800000;");
  edtKeyword = new QLineEdit(pnlCari);
  edtKeyword->setObjectName("edtKeyword");
  edtKeyword->setFixedWidth(289);
  lblCari->setBuddy(edtKeyword);
  // The event filter on edtKeyword starts the search timer and moves focus to the grid on the Down
  // key.
  edtKeyword->installEventFilter(this);
  btnRefresh = actionButton("btnRefresh", _Refresh, pnlCari);
  btnPilih = actionButton("btnPilih", _Pilih, pnlCari);
  cari->addWidget(lblCari);
  cari->addWidget(edtKeyword);
  cari->addWidget(btnRefresh);
  cari->addWidget(btnPilih);
  bottom->addWidget(pnlCari);
  bottom->addStretch();

  pnlButton = new TPanel("pnlButton", pnlBottom);
  pnlButton->setMinimumSize(330, 37);
  auto *buttons = rowLayout(pnlButton, 2);
  buttons->addStretch();
  btnTambah = actionButton("btnTambah", _Insert, pnlButton);
  btnUbah = actionButton("btnUbah", _Edit, pnlButton);
  btnHapus = actionButton("btnHapus", _Delete, pnlButton);
  btnCetak = actionButton("btnCetak", _Cetak, pnlButton);
  for (QToolButton *b : {btnTambah, btnUbah, btnHapus, btnCetak}) buttons->addWidget(b);
  bottom->addWidget(pnlButton);
  SetActionGlyphs({btnTambah, btnUbah, btnHapus, btnCetak});
  SetGlyph(btnPilih, biOK);
  SetGlyph(btnRefresh, biRefresh);

  pnlData = new TPanel("pnlData", this);
  auto *data = new QHBoxLayout(pnlData);
  data->setContentsMargins(0, 0, 0, 0);
  data->setSpacing(0);
  // pnlData is watched for resizes so that a report preview inside it resizes along with it.
  pnlData->installEventFilter(this);
  pnlGrid = new TPanel("pnlGrid", pnlData);
  auto *grid = new QVBoxLayout(pnlGrid);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  dbgDaftar = new TDBGrid(pnlGrid);
  dbgDaftar->setObjectName("dbgDaftar");
  dbgDaftar->SetDataSet(qryDaftar);
  dbgDaftar->setContextMenuPolicy(Qt::CustomContextMenu);
  ftrDaftar = new TGridFooter(dbgDaftar, pnlGrid);
  grid->addWidget(dbgDaftar, 1);
  grid->addWidget(ftrDaftar);
  data->addWidget(pnlGrid, 1);

  // The bottom row comes first in the form's layout, then the data panel, which takes the stretch.
  FormLayout()->addWidget(pnlBottom);
  FormLayout()->addWidget(pnlData, 1);

  pmDaftar = new QMenu(this);
  pmDaftar->setObjectName("pmDaftar");
  pmDaftar->addAction(_Refresh);
  pmDaftar->addSeparator();
  pmDaftar->addActions({_Insert, _Edit, _Delete});
  pmDaftar->addSeparator();
  pmDaftar->addAction(_Cetak);

  connect(dbgDaftar, &TDBGrid::titleClicked, this, [this](int column) {
    RunGuarded([&] {
      const QString field = dbgDaftar->ColumnFieldName(column);
      // Sorts only by a field the open data set has; a column without one is ignored.
      if (qryDaftar->Active() && qryDaftar->HasField(field)) SortData(qryDaftar, field);
    });
  });
  connect(dbgDaftar, &TDBGrid::rowDoubleClicked, this, [this] { RunGuarded([this] { grdDoubleClick(); }); });
  connect(dbgDaftar, &QWidget::customContextMenuRequested, this, &TfrmData::pmDaftarPopup);
}

void TfrmData::SetListSQL(const QString &sql) {
  qryDaftar->SetSQL(sql);
  // Only the first call sets BaseSQL. Later calls change the running SQL while BaseSQL keeps the
  // first text.
  if (!m_sqlSet) BaseSQL = sql;
  m_sqlSet = true;
}

void TfrmData::SetReport(const QString &fileName, const QString &alias) {
  // An empty name leaves _Cetak hidden. A later call keeps the report made first, with its file
  // name.
  if (fileName.isEmpty()) return;
  _Cetak->setVisible(true);
  if (!Report) {
    Report = new TOvReport(this);
    Report->FileName = fileName;
    Report->Alias = alias;
    Report->PreviewIn = pnlData;
    Report->Dataset = qryDaftar;
    Report->OnPrepare = [this](TOvReport *) { _OnPrepareReportExecute(); };
  }
  dsDaftarDataChange();
}

void TfrmData::SetPilihMode(bool value) {
  _Pilih->setVisible(value);
  // While picking, refresh is hidden and the pick button joins the Tab order.
  btnPilih->setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
  btnRefresh->setVisible(!value);
}

bool TfrmData::PilihMode() const { return _Pilih->isVisible(); }

void TfrmData::SetHakAkses(int idMenu) {
  IdMenu = idMenu;
  // haStatus gates the detail view. Each right is read once here and is not read again until the
  // next call.
  HakLihat = CekHakAkses(idMenu, Hak(NHakAction::haStatus));
  HakTambah = CekHakAkses(idMenu, Hak(NHakAction::haTambah));
  HakUbah = CekHakAkses(idMenu, Hak(NHakAction::haUbah));
  HakHapus = CekHakAkses(idMenu, Hak(NHakAction::haHapus));
  HakCetak = CekHakAkses(idMenu, Hak(NHakAction::haCetak));
  dsDaftarDataChange();
}

void TfrmData::ShowFooter(const QStringList &fieldNames, const QStringList &texts,
                          const QVector<Qt::Alignment> &alignments, bool simple) {
  // All three lists must be the same length, or nothing changes. In simple mode only the first
  // text shows, such as "12 data".
  if (fieldNames.size() != texts.size() || texts.size() != alignments.size()) return;
  ftrDaftar->SetSimple(simple);
  if (simple) {
    ftrDaftar->SetSimpleText(texts.value(0));
    return;
  }
  for (int i = 0; i < fieldNames.size(); ++i) {
    const int column = dbgDaftar->ColumnOfField(fieldNames[i]);
    // Fields without a grid column are skipped.
    if (column >= 0) ftrDaftar->SetPanel(column, texts[i], alignments[i]);
  }
}

// The bottom row is hidden only when both its button panel and its search panel are hidden.
void TfrmData::FormShow() { pnlBottom->setVisible(!pnlButton->isHidden() || !pnlCari->isHidden()); }

bool TfrmData::RunLookup(const QString &keyword) {
  setAttribute(Qt::WA_DeleteOnClose, false);  // the caller reads the picked row, then frees
  // The button row shows only with the view right on IdMenu.
  pnlButton->setVisible(CekHakAkses(IdMenu, Hak(NHakAction::haStatus)));
  SetPilihMode(true);
  // The keyword "NewData" opens with an empty search and, given the add right, goes straight into
  // insert.
  const bool newData = keyword == "NewData";
  edtKeyword->setText(newData ? QString() : keyword);
  // The keyword is applied before the load, so the first rows already match it.
  applyKeyword();
  RefreshData(qryDaftar, 2);
  if (newData) {
    if (CekHakAkses(IdMenu, Hak(NHakAction::haTambah))) RunGuarded([this] { _InsertExecute(); });
    FocusFirstField();
  } else {
    edtKeyword->setFocus();
  }
  // True only when accepted with at least one row in an open list.
  return ShowModal() == QDialog::Accepted && qryDaftar->Active() && !qryDaftar->IsEmpty();
}

// --- actions -----------------------------------------------------------------------------------

void TfrmData::_RefreshExecute() {
  // A pending search is dropped and the keyword is applied as typed, so the reload uses the
  // current text in one pass.
  tmrCari->stop();
  m_searchPending = false;
  dsDaftarStateChange();
  applyKeyword();
  RefreshData(qryDaftar, 0);
}

void TfrmData::_InsertExecute() {
  // Does nothing beyond refusing without haTambah.
  if (!HakTambah) RefuseAccess();
}

void TfrmData::_EditExecute() {
  // An empty list returns quietly. Without the right the command is refused, and the edit itself
  // starts in qryDaftarBeforeEdit.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) return;
  if (!HakUbah) RefuseAccess();
  qryDaftarBeforeEdit();
}

void TfrmData::_DeleteExecute() {
  // Unlike edit, an empty list aborts here.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) Abort();
  if (!HakHapus) RefuseAccess();
  qryDaftarBeforeDelete();
  const QString caption = RecordCaption();
  // The confirmation names the row when RecordCaption finds text for it.
  if (!Confirm(caption.isEmpty() ? QString("Yakin ingin menghapus data?")
                                 : "Yakin ingin menghapus data \"" + caption + "\"?"))
    Abort();
}

// Skips columns whose field starts with "id" in any case, hidden columns and fields the data set
// lacks. It returns the first non-empty value of a field containing "nama", otherwise the first
// non-empty value; columns kode "A01" and nama "Kopi" give "Kopi".
QString TfrmData::RecordCaption() const {
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) return {};
  QString first;
  for (int c = 0; c < dbgDaftar->ColumnCount(); ++c) {
    const QString field = dbgDaftar->ColumnFieldName(c);
    if (field.startsWith("id", Qt::CaseInsensitive) || dbgDaftar->isColumnHidden(c) || !qryDaftar->HasField(field))
      continue;
    const QString text = qryDaftar->AsString(field).trimmed();
    if (text.isEmpty()) continue;
    if (field.contains("nama", Qt::CaseInsensitive)) return text;
    if (first.isEmpty()) first = text;
  }
  return first;
}

void TfrmData::_CetakExecute() {
  // Aborts on an empty list and refuses without haCetak before anything is fetched.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) Abort();
  if (!HakCetak) RefuseAccess();
  qryDaftar->FetchAll();  // the report lists every row
  if (Report) Report->Preview();
}

void TfrmData::_LayoutExecute() {
  // Opens the designer only while rows are present.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) Abort();
  if (Report) Report->Design();
}

void TfrmData::_PilihExecute() {
  // With no rows the focus goes back to the keyword instead of closing.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) {
    edtKeyword->setFocus();
    return;
  }
  Close(QDialog::Accepted);
}

void TfrmData::_OnGetTotalExecute() {
  if (!qryDaftar->Active()) return;
  // Simple mode under the first column: 25 rows give "25 data".
  ShowFooter({dbgDaftar->ColumnFieldName(0)}, {QString::number(qryDaftar->RecordCount()) + " data"},
             {Qt::AlignLeft}, true);
}

void TfrmData::_OnPrepareReportExecute() {
  if (!Report) return;
  // Each name pairs with the value at the same position.
  Report->SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser"},
                         {Company[NCompany::cpNama], Company[NCompany::cpAlamat], Company[NCompany::cpTelp],
                          windowTitle(), CurrentUser.nama});
}

void TfrmData::tmrCariTimer() {
  // The pending flag is cleared before dsDaftarStateChange so that _Pilih can be enabled again.
  tmrCari->stop();
  m_searchPending = false;
  dsDaftarStateChange();
  // Without refetching, the loaded rows are filtered in memory. Otherwise the keyword is applied
  // and the list reloads from the server.
  if (!SearchRefetches) {
    RefilterRows();
    return;
  }
  applyKeyword();
  RefreshData(qryDaftar, 0);
}

void TfrmData::btnCloseClick() {
  // Closing steps back one level at a time: it cancels an insert or edit, otherwise closes a
  // showing preview, otherwise closes the window Rejected.
  const NDataSetState state = qryDaftar->State();
  if (state == NDataSetState::dsInsert || state == NDataSetState::dsEdit) {
    qryDaftar->Cancel();
    return;
  }
  if (Report && Report->IsShowing()) {
    Report->ClosePreview();
    return;
  }
  Close(QDialog::Rejected);
}

// --- data events -------------------------------------------------------------------------------

void TfrmData::dsDaftarDataChange() {
  // Each action needs to be visible and to have its right, and every one except insert also needs
  // a row. _Cetak further needs a report with a file name.
  const bool rows = qryDaftar->Active() && !qryDaftar->IsEmpty();
  _Insert->setEnabled(_Insert->isVisible() && HakTambah);
  _Lihat->setEnabled(_Lihat->isVisible() && HakLihat && rows);
  _Edit->setEnabled(_Edit->isVisible() && HakUbah && rows);
  _Delete->setEnabled(_Delete->isVisible() && HakHapus && rows);
  _Cetak->setEnabled(_Cetak->isVisible() && HakCetak && Report && !Report->FileName.isEmpty() && rows);
}

void TfrmData::dsDaftarStateChange() {
  const NDataSetState state = qryDaftar->State();
  // _Pilih is off while a search waits and while a row is being inserted or edited.
  _Pilih->setEnabled(!m_searchPending && state != NDataSetState::dsInsert && state != NDataSetState::dsEdit);
}

void TfrmData::qryDaftarAfterPost() {
  _OnGetTotalExecute();
  // After a saved row, a non-empty keyword is cleared and the filter rerun, so the saved row shows
  // even when it did not match.
  if (edtKeyword->text().trimmed().isEmpty()) return;
  edtKeyword->clear();
  RefilterRows();
}

void TfrmData::RefilterRows() { FilterByKeyword(qryDaftar, m_keyword, edtKeyword->text()); }

void TfrmData::applyKeyword() { m_keyword->SetKeyword(edtKeyword->text()); }

// --- keys and mouse ----------------------------------------------------------------------------

bool TfrmData::FormKeyPreview(QKeyEvent *event) {
  // Enter is handled here before the focused widget sees it.
  QWidget *focus = QApplication::focusWidget();
  if (isEnter(event) && focus == edtKeyword) {
    if (_Pilih->isVisible()) {
      // A lookup: a keyword still waiting for its search is searched now and the rows shown;
      // otherwise Enter picks the current row, as it does in the grid.
      if (m_searchPending) {
        tmrCariTimer();
        if (!qryDaftar->IsEmpty()) dbgDaftar->setFocus(Qt::OtherFocusReason);
      } else if (_Pilih->isEnabled()) {
        _Pilih->trigger();
      }
      return true;
    }
    if (m_searchPending) return true;  // a list: the search runs; the focus stays
  }
  // Enter in the grid is always consumed; it picks only in lookup mode with _Pilih enabled.
  if (isEnter(event) && focus == dbgDaftar) {
    if (_Pilih->isVisible() && _Pilih->isEnabled()) _Pilih->trigger();
    return true;
  }
  return TfrmBase::FormKeyPreview(event);
}

bool TfrmData::eventFilter(QObject *watched, QEvent *event) {
  // Down moves focus from the keyword to the grid only when the grid is enabled and visible.
  if (watched == edtKeyword && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && dbgDaftar->isEnabled() && dbgDaftar->isVisible()) {
    dbgDaftar->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (watched == edtKeyword && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Releasing Shift, Ctrl, Alt or Meta alone never counts as typing.
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    // Keys that leave the keyword as searched (arrows, Enter) do not search again.
    if (!modifierOnly && (tmrCari->isActive() || edtKeyword->text() != m_keyword->Keyword())) {
      // Until the timer fires, Enter in the keyword runs the search instead of picking.
      m_searchPending = true;
      _Pilih->setEnabled(false);
      // Rows filtered in memory are searched as soon as the keys already typed are in: the timer
      // fires once the event loop has taken every queued key, so keys typed while a filter ran
      // give one filter of the latest text, never one per key. A search that asks the server
      // waits for a pause in the typing instead.
      tmrCari->start(SearchRefetches ? RefetchDelayMs : 0);
    }
  }
  // Resizes the preview with pnlData while it shows.
  if (watched == pnlData && event->type() == QEvent::Resize && Report && Report->IsShowing())
    Report->ResizePreview();
  return TfrmBase::eventFilter(watched, event);
}

void TfrmData::wheelEvent(QWheelEvent *event) {
  // While a preview shows, the wheel scrolls the preview instead of the window.
  if (Report && Report->IsShowing()) {
    Report->ScrollPreview(event->angleDelta().y(), event->modifiers());
    event->accept();
    return;
  }
  TfrmBase::wheelEvent(event);
}

void TfrmData::grdDoubleClick() {
  // A double-click picks in lookup mode, otherwise it edits when editing is offered.
  if (_Pilih->isVisible() && _Pilih->isEnabled()) _Pilih->trigger();
  else if (_Edit->isVisible() && _Edit->isEnabled()) _Edit->trigger();
}

void TfrmData::pmDaftarPopup(const QPoint &pos) {
  SelectNext(QApplication::focusWidget());
  // The click position is mapped from the grid's viewport to screen coordinates for the popup.
  pmDaftar->popup(dbgDaftar->viewport()->mapToGlobal(pos));
}
