/*
 * Builds the list window for one kind of document on top of TfrmData. The constructor copies the
 * TPeriodListDef, hides the inherited insert, edit and delete commands, and adds two things: an
 * option panel left of the grid, with date pickers, period-step buttons and command buttons, and a
 * lines grid under the list. Filtering replaces qryDaftar's SQL with BaseSQL plus a between clause
 * on the def's date column. Each current-row change or reset of qryDaftar reloads qryDtl with that
 * row's lines. dsDaftarDataChange enables the commands by the current row's posting flag, and
 * RunPicker reuses the window as a modal chooser over every date.
 */
#include "framework/DataDtlOptForm.h"

#include "data/AppPaths.h"
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/ButtonImages.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/OptionButton.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"
#include "framework/PeriodStep.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Broken in two so that it fits the panel's width.
const QString OptionCaption = "Klik untuk menyembunyikan/menampilkan\npilihan >>>";

}  // namespace

// idMenu starts as the kind's own menu. The SQL strings, the date column and the column sets stay
// empty until the caller fills them.
TPeriodListDef::TPeriodListDef(const TDocumentDef &kind, QString caption_)
  : document(&kind), caption(std::move(caption_)), idMenu(kind.idMenu) {}

// Delegates first, so document, caption and idMenu are set before the three extra strings are
// moved in.
TPeriodListDef::TPeriodListDef(const TDocumentDef &kind, QString caption_, QString dateColumn_, QString reportFile_,
                               QString linesName_)
  : TPeriodListDef(kind, std::move(caption_)) {
  dateColumn = std::move(dateColumn_);
  reportFile = std::move(reportFile_);
  linesName = std::move(linesName_);
}

TfrmDataDtlOpt::TfrmDataDtlOpt(const TPeriodListDef &def, QObject *owner, QWidget *parent)
  : TfrmData(owner, parent), m_def(def) {
  setWindowTitle(def.caption);
  SetTitle(pnlTitle, def.caption);
  // The first SetListSQL call also records this text as BaseSQL, which the filter and the picker
  // build on.
  SetListSQL(def.listSQL);
  dbgDaftar->SetColumns(def.columns);
  // The documents change only through their own commands.
  for (QAction *a : {_Insert, _Edit, _Delete}) a->setVisible(false);
  // With its three actions hidden, the inherited button row would show nothing, so it is hidden as
  // well. The document commands live in the option panel instead.
  pnlButton->setVisible(false);

  // Every period action goes to _PeriodExecute, which tells the steps apart by the action pointer
  // it receives.
  _ThisMonth = NewAction("_ThisMonth", "Bulan ini", biToday, {}, [this] { _PeriodExecute(_ThisMonth); });
  _PrevMonth = NewAction("_PrevMonth", "", biMonthBack, {}, [this] { _PeriodExecute(_PrevMonth); });
  _PrevMonth->setToolTip("Bulan sebelumnya");
  _NextMonth = NewAction("_NextMonth", "", biMonthStep, {}, [this] { _PeriodExecute(_NextMonth); });
  _NextMonth->setToolTip("Bulan berikutnya");
  _Today = NewAction("_Today", "Hari ini", biToday, {}, [this] { _PeriodExecute(_Today); });
  _Today->setToolTip("Hari ini");
  _PrevDay = NewAction("_PrevDay", "", biDayBack, {}, [this] { _PeriodExecute(_PrevDay); });
  _PrevDay->setToolTip("Hari sebelumnya");
  _NextDay = NewAction("_NextDay", "", biDayStep, {}, [this] { _PeriodExecute(_NextDay); });
  _NextDay->setToolTip("Hari berikutnya");
  _Filter = NewAction("_Filter", "Filter", biFilter, {}, [this] { _FilterExecute(); });
  _Filter->setToolTip("Filter data");
  _Reprint = NewAction("_Reprint", "Cetak Nota", biSave, {}, [this] { _ReprintExecute(); });
  _LayoutNota = NewAction("_LayoutNota", "Layout", biLayout, {Qt::SHIFT | Qt::CTRL | Qt::Key_F11},
                          [this] { _LayoutNotaExecute(); });
  _LayoutNota->setToolTip("Atur Layout Laporan");
  // Posting and deleting check their rights where they act (descendants and tests call them too);
  // editing is a descendant's own method, so its action checks.
  _Posting = NewAction("_Posting", "&Posting", biOK, {}, [this] { _PostingExecute(); });
  _Ubah = NewDocumentCommand("_Ubah", "&Ubah", biEdit, NHakAction::haUbah, [this] { _UbahExecute(); });
  _Hapus = NewAction("_Hapus", "&Hapus", biDelete, {}, [this] { _HapusExecute(); });
  pmDaftar->addSeparator();
  pmDaftar->addAction(_Reprint);
  // RunPicker hides every action in DocumentCommands. AddDocumentButton appends to this list only
  // when the action is missing, so _Posting stays listed once even though it also gets a button.
  DocumentCommands = {_Posting, _Ubah, _Hapus, _LayoutNota};

  // qryDtl is read-only: the lines are only shown here, never edited.
  qryDtl = new TOvDataSet(OvDB, this);
  qryDtl->setObjectName("qryDtl");
  qryDtl->SetReadOnly(true);
  SetFieldFormats(qryDtl);
  // Must come after the actions, because its buttons bind to them, and before AddDocumentButton,
  // which inserts into m_optButtons.
  createOptionPanel();
  btnPosting = AddDocumentButton("btnPosting", _Posting);

  // Lines of the current document only, read by its number when the current row changes.
  connect(qryDaftar, &TOvDataSet::currentChanged, this, [this] { RunGuarded([this] { loadLines(); }); });
  // A reset after a filter can leave the same number current. loadLines then skips the query while
  // qryDtl is still open.
  connect(qryDaftar, &TOvDataSet::resetDone, this, [this] { RunGuarded([this] { loadLines(); }); });

  // Reads the rights for the def's menu and re-runs dsDaftarDataChange, which by now finds
  // pnlOptButton built.
  SetHakAkses(def.idMenu);
  SetReport(ReportPath + def.reportFile, "Laporan");
  // The server's clock is used when known, otherwise the local one. The period opens as the whole
  // month: a time on 15 March gives 1 March to 31 March.
  const QDateTime now = OvDB->ServerTime.isValid() ? OvDB->ServerTime : QDateTime::currentDateTime();
  dtp1->setDate(FirstDayOfMonth(now).date());
  dtp2->setDate(LastDayOfMonth(now).date());
  SetActionGlyphs({btnFilter, btnPrevMonth, btnThisMonth, btnNextMonth, btnPrevDay, btnToday, btnNextDay,
                   btnOptReprint, btnOptCetak});
}

TfrmDataDtlOpt::~TfrmDataDtlOpt() = default;

// Called once from the constructor, after the actions exist, because every button here is bound to
// one of them.
void TfrmDataDtlOpt::createOptionPanel() {
  pnlOption = new TPanel("pnlOption", pnlData);
  // 265 is the expanded width. SetOptionCollapsed switches between 265 and 22, and OptionCollapsed
  // tests for 22.
  pnlOption->setFixedWidth(265);
  auto *option = new QVBoxLayout(pnlOption);
  option->setContentsMargins(4, 4, 4, 4);
  option->setSpacing(6);
  // The caption bar collapses the panel to a narrow strip and expands it again.
  btnOption = new QToolButton(pnlOption);
  btnOption->setObjectName("btnOption");
  btnOption->setText(OptionCaption);
  btnOption->setAutoRaise(true);
  btnOption->setFocusPolicy(Qt::NoFocus);
  btnOption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont small = btnOption->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  btnOption->setFont(small);
  connect(btnOption, &QToolButton::clicked, this, [this] { SetOptionCollapsed(!OptionCollapsed()); });
  option->addWidget(btnOption);

  pnlOptTanggal = new TPanel("pnlOptTanggal", pnlOption);
  auto *period = new QGridLayout(pnlOptTanggal);
  period->setContentsMargins(2, 2, 2, 2);
  period->setSpacing(3);
  dtp1 = NewDatePicker("dtp1", "dddd, dd MMMM yyyy", pnlOptTanggal);
  dtp2 = NewDatePicker("dtp2", "dddd, dd MMMM yyyy", pnlOptTanggal);
  auto *lblDari = new QLabel("Dari", pnlOptTanggal);
  auto *lblSampai = new QLabel("Sampai", pnlOptTanggal);
  lblDari->setBuddy(dtp1);
  lblSampai->setBuddy(dtp2);
  period->addWidget(lblDari, 0, 0);
  period->addWidget(dtp1, 0, 1, 1, 3);
  period->addWidget(lblSampai, 1, 0);
  period->addWidget(dtp2, 1, 1, 1, 3);
  btnPrevMonth = NewOptionButton("btnPrevMonth", _PrevMonth, pnlOptTanggal);
  btnThisMonth = NewOptionButton("btnThisMonth", _ThisMonth, pnlOptTanggal);
  btnNextMonth = NewOptionButton("btnNextMonth", _NextMonth, pnlOptTanggal);
  btnPrevDay = NewOptionButton("btnPrevDay", _PrevDay, pnlOptTanggal);
  btnToday = NewOptionButton("btnToday", _Today, pnlOptTanggal);
  btnNextDay = NewOptionButton("btnNextDay", _NextDay, pnlOptTanggal);
  // Right-to-left layout puts the glyph after the text on the forward-step buttons.
  btnNextMonth->setLayoutDirection(Qt::RightToLeft);
  btnNextDay->setLayoutDirection(Qt::RightToLeft);
  // A button whose action has no caption shows only its icon. For example, _PrevMonth has an empty
  // caption and shows an icon, while _ThisMonth with "Bulan ini" gets text beside its glyph.
  for (QToolButton *b : {btnPrevMonth, btnThisMonth, btnNextMonth, btnPrevDay, btnToday, btnNextDay})
    b->setMinimumHeight(27), b->setToolButtonStyle(b->defaultAction()->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                                                         : Qt::ToolButtonTextBesideIcon);
  // Column 0 holds only the labels, so the step and filter buttons fill columns 1 to 3 under the
  // pickers.
  period->addWidget(btnPrevMonth, 2, 1);
  period->addWidget(btnThisMonth, 2, 2);
  period->addWidget(btnNextMonth, 2, 3);
  period->addWidget(btnPrevDay, 3, 1);
  period->addWidget(btnToday, 3, 2);
  period->addWidget(btnNextDay, 3, 3);
  btnFilter = NewOptionButton("btnFilter", _Filter, pnlOptTanggal);
  period->addWidget(btnFilter, 4, 1, 1, 3);
  option->addWidget(pnlOptTanggal);

  pnlOptButton = new TPanel("pnlOptButton", pnlOption);
  m_optButtons = new QVBoxLayout(pnlOptButton);
  m_optButtons->setContentsMargins(2, 2, 2, 2);
  m_optButtons->setSpacing(3);
  option->addWidget(pnlOptButton);
  option->addStretch();
  btnOptReprint = NewOptionButton("btnOptReprint", _Reprint, pnlOptButton);
  btnOptCetak = NewOptionButton("btnOptCetak", _Cetak, pnlOptButton);
  // The two print buttons must stay the last two widgets here, because AddDocumentButton inserts
  // at count() - 2.
  m_optButtons->addWidget(btnOptReprint);
  m_optButtons->addWidget(btnOptCetak);
  // Relies on pnlData's layout being the QHBoxLayout that TfrmData made. Index 0 puts the option
  // panel left of pnlGrid.
  static_cast<QHBoxLayout *>(pnlData->layout())->insertWidget(0, pnlOption);

  dbgDtl = new TDBGrid(pnlGrid);
  dbgDtl->setObjectName("dbgDtl");
  dbgDtl->SetDataSet(qryDtl);
  dbgDtl->SetColumns(m_def.lineColumns);
  dbgDtl->setFixedHeight(150);
  dbgDtl->setAccessibleName("Detail " + m_def.caption);
  // ClickFocus keeps the lines grid out of the Tab order while still letting a click focus it.
  dbgDtl->setFocusPolicy(Qt::ClickFocus);
  pnlGrid->layout()->addWidget(dbgDtl);
}

void TfrmDataDtlOpt::SetOptionCollapsed(bool collapsed) {
  // In picker mode the period panel stays hidden even when expanded, because the picker lists
  // every date.
  pnlOptTanggal->setVisible(!collapsed && !m_picking);
  pnlOptButton->setVisible(!collapsed);
  btnOption->setText(collapsed ? ">>>" : OptionCaption);
  pnlOption->setFixedWidth(collapsed ? 22 : 265);
}

// Either sign counts as collapsed: the strip width of 22 or a hidden button panel.
// SetOptionCollapsed(true) sets both.
bool TfrmDataDtlOpt::OptionCollapsed() const { return pnlOption->width() == 22 || pnlOptButton->isHidden(); }

QAction *TfrmDataDtlOpt::NewDocumentCommand(const QString &name, const QString &caption, int imageIndex,
                                            NHakAction right, std::function<void()> handler, int idMenu) {
  // The wrapper checks the right first and calls handler after it. The check refuses the command
  // when the right is missing.
  return NewAction(name, caption, imageIndex, {}, [this, right, idMenu, handler] {
    RequireDocumentRight(right, idMenu);
    handler();
  });
}

void TfrmDataDtlOpt::RequireDocumentRight(NHakAction right, int idMenu) const {
  // An idMenu of 0 means the list's own menu. A command that makes a document of menu 12 passes 12
  // and is checked against that menu instead.
  RequireHakAkses(idMenu ? idMenu : m_def.idMenu, Hak(right));
}

QToolButton *TfrmDataDtlOpt::AddDocumentButton(const QString &name, QAction *action) {
  auto *b = NewOptionButton(name, action, pnlOptButton);
  // Starts with reprint and print only (count 2), so btnPosting goes to index 0. The next button,
  // with a count of 3, goes to index 1, after posting.
  m_optButtons->insertWidget(m_optButtons->count() - 2, b);  // the print buttons stay last
  SetActionGlyphs({b});
  if (!DocumentCommands.contains(action)) DocumentCommands.append(action);
  return b;
}

QString TfrmDataDtlOpt::CurrentNumber() const {
  // An inactive or empty list gives an empty number, and every command below treats that as
  // nothing to act on.
  if (!qryDaftar->Active() || qryDaftar->IsEmpty()) return {};
  return qryDaftar->AsString(m_def.document->numberColumn);
}

bool TfrmDataDtlOpt::CurrentPosted() const {
  // Posted means the posting column is exactly 1. An empty list is never posted.
  return !CurrentNumber().isEmpty() && qryDaftar->AsInteger("posting") == 1;
}

QString TfrmDataDtlOpt::periodCondition() const {
  // The leading space lets the clause be appended straight after BaseSQL. Both dates are whole
  // days, so between includes both ends.
  return " where " + m_def.dateColumn + " between " + QuotedDate("yyyy-mm-dd", dtp1->date()) + " and " +
         QuotedDate("yyyy-mm-dd", dtp2->date());
}

void TfrmDataDtlOpt::_FilterExecute() {
  // The SQL is rebuilt from BaseSQL each time, so earlier filters never pile up. The list is
  // closed before its SQL changes, and RefreshData reopens it.
  WhereSQL = periodCondition();
  qryDaftar->Close();
  qryDaftar->SetSQL(BaseSQL + WhereSQL);
  RefreshData(qryDaftar, 3);
}

void TfrmDataDtlOpt::_PeriodExecute(QAction *which) {
  // Any action that is not matched falls through to psNextDay.
  const NPeriodStep step = which == _ThisMonth   ? NPeriodStep::psThisMonth
                           : which == _PrevMonth ? NPeriodStep::psPrevMonth
                           : which == _NextMonth ? NPeriodStep::psNextMonth
                           : which == _Today     ? NPeriodStep::psToday
                           : which == _PrevDay   ? NPeriodStep::psPrevDay
                                                 : NPeriodStep::psNextDay;
  // The new from/to pair comes from the step, the current start date and today's local date.
  const auto [from, to] = SteppedPeriod(step, dtp1->date(), QDate::currentDate());
  dtp1->setDate(from);
  dtp2->setDate(to);
  // The new period is listed at once through the filter action.
  _Filter->trigger();
}

void TfrmDataDtlOpt::loadLines() {
  const QString number = CurrentNumber();
  // Skips the query when this number's lines are already open. _HapusExecute clears m_linesOf so
  // the lines are read again after a delete.
  if (number == m_linesOf && qryDtl->Active()) return;
  m_linesOf = number;
  // The quoted number is appended to linesSQL, so linesSQL must end where a value is expected.
  qryDtl->SetSQL(m_def.linesSQL + QuoteText(number));
  RefreshData(qryDtl, 2);
}

void TfrmDataDtlOpt::dsDaftarDataChange() {
  TfrmData::dsDaftarDataChange();
  // pnlOptButton stays null until createOptionPanel runs. A call before then does only the base
  // part.
  if (!pnlOptButton) return;  // still being built
  const bool rows = qryDaftar->Active() && !qryDaftar->IsEmpty();
  _Reprint->setEnabled(_Reprint->isVisible() && HakCetak && rows);
  if (!rows) {
    for (QAction *a : {_Posting, _Ubah, _Hapus}) a->setEnabled(false);
    return;
  }
  const bool posted = CurrentPosted();
  _Ubah->setEnabled(!posted);
  _Hapus->setEnabled(!posted);
  // A posted row keeps posting enabled only when CanUnpost allows it, so a descendant that returns
  // false disables the command on posted rows.
  _Posting->setEnabled(!posted || CanUnpost());
  // The caption and its glyph (image work) change only between a posted and an un-posted row,
  // not on every move.
  const QString caption = posted ? "&Unposting" : "&Posting";
  if (_Posting->text() == caption) return;
  _Posting->setText(caption);
  _Posting->setIcon(GlyphIcon(ilBtn.Image(posted ? biCancel : biOK)));
}

void TfrmDataDtlOpt::_PostingExecute() {
  RequireDocumentRight(NHakAction::haUbah);
  const QString number = CurrentNumber();
  if (number.isEmpty()) return;
  const bool posted = CurrentPosted();
  // Abort leaves the handler, so a posted row that may not be un-posted goes no further.
  if (posted && !CanUnpost()) Abort();
  // Un-posting takes the document's rows off the stock card: a slip of the key must not do it.
  if (posted && !Confirm("Batalkan posting " + number + "?\r\nBaris kartu stok dokumen ini akan dihapus.",
                         NConfirmDefault::cdNo))
    Abort();
  QString notice;
  // Only un-posting fills notice; posting passes none.
  const NDocumentOutcome outcome =
      posted ? UnpostDocument(*m_def.document, number, nullptr, &notice) : PostDocument(*m_def.document, number);
  if (outcome == NDocumentOutcome::doChanged)
    ShowWarning("Data sudah diubah di komputer lain. Daftar dimuat ulang.");
  else if (!notice.isEmpty())
    ShowInfo(notice);
  // The list is reloaded after every outcome. The cursor then moves back to the same number, so
  // the lines and the posting caption follow it.
  _Filter->trigger();
  qryDaftar->Locate(m_def.document->numberColumn, number);
}

void TfrmDataDtlOpt::_HapusExecute() {
  RequireDocumentRight(NHakAction::haHapus);
  const QString number = CurrentNumber();
  // A posted document is left alone without a message; it must be un-posted first.
  if (number.isEmpty() || CurrentPosted()) return;
  if (!Confirm("Yakin ingin menghapus data \"" + number + "\"?")) Abort();
  try {
    QString notice;
    if (DeleteDocument(*m_def.document, number, nullptr, &notice) == NDocumentOutcome::doChanged)
      ShowWarning("Data sudah diubah di komputer lain. Daftar dimuat ulang.");
    else if (!notice.isEmpty())
      ShowInfo(notice);
  } catch (const EDatabaseError &e) {
    // Code 1451 gets the short "already used" message. Any other database error shows its full
    // detail.
    if (e.code() == 1451) ShowWarning("Data sudah digunakan, jadi tidak bisa dihapus");
    else ShowWarningDetail("Terjadi kesalahan", DBErrorDetail(e));
    // After a failed delete the list is not reloaded.
    return;
  }
  // Clearing m_linesOf makes loadLines read the lines of whichever row becomes current, even if
  // its number matches the old one.
  m_linesOf.clear();
  RefreshData(qryDaftar, 2);
}

void TfrmDataDtlOpt::_ReprintExecute() {
  RequireDocumentRight(NHakAction::haCetak);
  const QString number = CurrentNumber();
  if (number.isEmpty()) return;
  try {
    // The last argument selects the mode: 0 prints the current document, and 2, below, opens its
    // template in the designer.
    CetakNota(m_def.document->kind, number, 0);
  } catch (const EAbort &) {
    // EAbort is rethrown so an abort still unwinds. Every other exception becomes a warning and
    // the window stays open.
    throw;
  } catch (const std::exception &e) {
    ShowWarning("Tidak bisa mencetak nota\r\nPesan kesalahan : " + QString::fromStdString(e.what()));
  }
}

void TfrmDataDtlOpt::_LayoutNotaExecute() {
  try {
    // Runs with whatever CurrentNumber gives, which is an empty string on an empty list.
    CetakNota(m_def.document->kind, CurrentNumber(), 2);
  } catch (const EAbort &) {
    throw;
  } catch (const std::exception &e) {
    ShowWarning("Tidak bisa mencetak nota\r\nPesan kesalahan : " + QString::fromStdString(e.what()));
  }
}

void TfrmDataDtlOpt::_CetakExecute() {
  // The printed list reads the lines of every document of the period as a second data set.
  if (Report && !m_def.linesName.isEmpty()) {
    // The period is appended as a bare condition after a space, so reportLinesSQL must already end
    // where a condition can follow.
    m_reportLines = OpenQuery(m_def.reportLinesSQL + " " + m_def.dateColumn + " between " +
                              QuotedDate("yyyy-mm-dd", dtp1->date()) + " and " +
                              QuotedDate("yyyy-mm-dd", dtp2->date()));
    // The report's data sets are cleared before the lines set is added, so repeated prints do not
    // register it twice.
    Report->ClearDatasets();
    Report->AddDataset(m_def.linesName, m_reportLines.get());
  }
  // The base then aborts on an empty list, refuses without haCetak, fetches every row and shows
  // the preview.
  TfrmData::_CetakExecute();
}

void TfrmDataDtlOpt::_OnPrepareReportExecute() {
  if (!Report) return;
  const QDate from = dtp1->date(), to = dtp2->date();
  // Sets the base's five variables plus the period, with each date under two names so a template
  // may use either.
  Report->SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Tgl1", "Tanggal1", "Tgl2",
                        "Tanggal2", "NamaUser"},
                       {Company[NCompany::cpNama], Company[NCompany::cpAlamat], Company[NCompany::cpTelp],
                        windowTitle(), from, from, to, to, CurrentUser.nama});
}

bool TfrmDataDtlOpt::RunPicker(const QString &keyword) {
  m_picking = true;
  setAttribute(Qt::WA_DeleteOnClose, false);  // the caller reads the picked row, then frees
  // Hides every document command, including those a descendant added through AddDocumentButton.
  for (QAction *a : DocumentCommands) a->setVisible(false);
  for (QAction *a : {_Filter, _ThisMonth, _PrevMonth, _NextMonth, _Today, _PrevDay, _NextDay, _Cetak})
    a->setVisible(false);
  // Hidden directly and also through m_picking, so a later SetOptionCollapsed(false) keeps it
  // hidden.
  pnlOptTanggal->setVisible(false);
  SetPilihMode(true);
  // BaseSQL has no where clause, so the picker lists every date.
  qryDaftar->SetSQL(BaseSQL);  // every date
  edtKeyword->setText(keyword);
  tmrCariTimer();  // opens the rows with the keyword applied
  edtKeyword->setFocus();
  // True only when the dialog was accepted and a row is current. The caller reads that row from
  // qryDaftar.
  return ShowModal() == QDialog::Accepted && !CurrentNumber().isEmpty();
}
