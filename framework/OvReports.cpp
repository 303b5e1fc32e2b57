/*
 * Runs a report template over a main data set, optional extra data sets and named variables.
 * Execute loads the template, opens the main data set and then previews, prints or opens the
 * designer according to ShowFor. Rendering builds a TReportInput that wraps each data set in a
 * source object and answers variable lookups from the name and value lists, so the preview, the
 * printer and the designer's live redraw all render the same way. During a run the data set's
 * signals can be blocked, and afterwards its views are sent the reset and position they missed.
 * CetakNota builds such a report for one stored document.
 */
#include "framework/OvReports.h"

#include "data/AppPaths.h"
#include "documents/DocumentKinds.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvIniFile.h"
#include "documents/TillSales.h"
#include "data/TypeUnit.h"
#include "ui/OvMessages.h"
#include "reportengine/ReportDesigner.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportPreview.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

TOvReport::TOvReport(QObject *owner) : QObject(owner) {}

TOvReport::~TOvReport() {
  // An embedded preview or open designer is disposed of first, then the data set is unfrozen if a
  // run left it frozen.
  ClosePreview();
  unfreeze();
}

void TOvReport::AddDataset(const QString &alias, TOvDataSet *dataSet) {
  // An alias already present, compared without regard to case, is rebound to the new data set
  // instead of added twice.
  for (auto &e : m_extra)
    if (e.alias.compare(alias, Qt::CaseInsensitive) == 0) {
      e.dataSet = dataSet;
      return;
    }
  m_extra.push_back({alias, dataSet});
}

void TOvReport::ClearDatasets() { m_extra.clear(); }

void TOvReport::SetVariables(const QStringList &names, const QVariantList &values) {
  if (names.size() != values.size()) return;
  m_names = names;
  m_values = values;
}

// The bool result feeds the renderer's variable callback; GetVariable drops it and only fills
// value on a match.
bool TOvReport::findVariable(const QString &name, QVariant &value) const {
  for (int i = 0; i < m_names.size(); ++i)
    if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
      value = m_values[i];
      return true;
    }
  return false;
}

void TOvReport::GetVariable(const QString &name, QVariant &value) const { findVariable(name, value); }

void TOvReport::freeze() {
  // Nothing is frozen when views should follow (ControlEnable), without a data set, or a second
  // time, which would overwrite the remembered active state.
  if (ControlEnable || !Dataset || m_frozen) return;
  // Remembered so unfreeze can tell whether the data set was opened while its signals were
  // blocked.
  m_frozenWasActive = Dataset->Active();
  Dataset->blockSignals(true);
  m_frozen = true;
}

void TOvReport::unfreeze() {
  if (!m_frozen) return;
  m_frozen = false;
  if (!Dataset) return;
  Dataset->blockSignals(false);
  // Views missed what happened while frozen: the opening of the data set and the moves.
  if (!m_frozenWasActive && Dataset->Active()) {
    // An about-to-reset followed by reset-done makes views reload the rows they never saw arrive.
    emit Dataset->aboutToReset();
    emit Dataset->resetDone();
  }
  // Sent in every case, since the move to the first record in Execute's finish, and any move made
  // during the run, went unseen.
  emit Dataset->currentChanged(Dataset->RecNo());
}

void TOvReport::loadTemplate() {
  // A missing template gives an empty report without a file name, and no message.
  m_template = QFile::exists(FileName) ? LoadReportTemplate(FileName) : DefaultTemplate;
}

// The returned input points into sources, so the caller must keep sources alive while the input is
// used; Render keeps it on its own stack across RenderReport.
TReportInput TOvReport::input(std::vector<std::unique_ptr<TReportDataSetSource>> &sources) const {
  TReportInput in;
  auto add = [&](const QString &alias, TOvDataSet *ds) {
    // A null data set is skipped, so without Dataset the template has no main alias.
    if (!ds) return;
    sources.push_back(std::make_unique<TReportDataSetSource>(ds));
    in.dataSets.emplace_back(alias, sources.back().get());
  };
  add(Alias, Dataset);
  for (const auto &e : m_extra) add(e.alias, e.dataSet);
  // The callback captures this, so the input is usable only while the report object lives.
  in.variable = [this](const QString &name, QVariant &value) { return findVariable(name, value); };
  in.logo = LogoStream;
  in.imageFolder = ImagePath;
  in.pictures = m_pictures;
  return in;
}

TReportDocument TOvReport::Render(const TReportTemplate &tpl) const {
  // A template with no bands skips the renderer and gives a document holding only the page size,
  // its height raised to at least 1 (a height of 0 gives 1).
  if (tpl.bands.empty()) return {QSizeF(tpl.page.width, std::max(tpl.page.height, 1.0)), {}};
  std::vector<std::unique_ptr<TReportDataSetSource>> sources;
  return RenderReport(tpl, input(sources));
}

QString ReportPrinterName(const QString &key) {
  // Settings come from the database module's file while OvDB exists, else from setting.ini in the
  // configuration folder.
  TIniFile ini(OvDB ? OvDB->SettingsFile() : ConfigPath + "setting.ini");
  QString name = key.isEmpty() ? QString() : ini.ReadString("printer", key).trimmed();
  // A blank entry for the key, or an empty key, falls back to the section's "name" entry, which
  // may itself be empty.
  return name.isEmpty() ? ini.ReadString("printer", "name").trimmed() : name;
}

void TOvReport::Print(const TReportDocument &doc) const {
  // Without a title the job is named after the template file less its last suffix, e.g. Faktur.rpt
  // gives Faktur.
  QString job = m_template.title.isEmpty() ? QFileInfo(FileName).completeBaseName() : m_template.title;
  PrintReportDocument(doc, ReportPrinterName(m_template.page.printer), job);
}

void TOvReport::Execute() {
  // An embedded preview or open designer from an earlier run is closed first.
  if (IsShowing()) ClosePreview();
  m_running = true;
  freeze();
  // finish runs on both the normal and the exception path, so Running is cleared and views are
  // unblocked even when a step throws; the data set is left on its first record.
  auto finish = [this] {
    m_running = false;
    if (Dataset && Dataset->Active()) Dataset->First();
    unfreeze();
  };
  try {
    if (OnPrepare) OnPrepare(this);
    loadTemplate();
    // Opened only after OnPrepare, so changes that handler makes to Dataset are in place first.
    if (Dataset && !Dataset->Active()) Dataset->Open();
    // An empty or missing main data set shows, prints and designs nothing, yet OnAfterShow still
    // runs.
    if (Dataset && !Dataset->IsEmpty()) {
      switch (ShowFor) {
        case NShowReport::srPreview: showPreview(); break;
        case NShowReport::srPrint: Print(Render()); break;
        case NShowReport::srDesign: runDesigner(); break;
      }
    }
    if (OnAfterShow) OnAfterShow(this);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TOvReport::Preview() {
  ShowFor = NShowReport::srPreview;
  Execute();
}

void TOvReport::Design() {
  ShowFor = NShowReport::srDesign;
  Execute();
}

void TOvReport::showPreview() {
  TReportDocument doc = Render();
  auto setup = [&](TReportPreview *preview) {
    preview->Title = m_template.title.isEmpty() ? QFileInfo(FileName).completeBaseName() : m_template.title;
    // Kept by the report so the preview's export can read the rows after showPreview returns; each
    // preview replaces it.
    m_exportSource = std::make_unique<TReportDataSetSource>(Dataset);
    preview->ExportData = m_exportSource.get();
    preview->ExportTemplate = m_template;
    preview->ExportAlias = Alias;
    preview->OnPrint = [this](const TReportDocument &d) { Print(d); };
    // doc is moved in, so setup may run only once per showPreview, which each branch below keeps.
    preview->SetDocument(std::move(doc));
  };
  // Embedded: the preview stays up and showPreview returns at once. Otherwise a modal dialog runs
  // and m_preview is set only while it is open.
  if (PreviewIn) {
    m_preview = new TReportPreview(PreviewIn);
    setup(m_preview);
    // The close request goes through ClosePreview, which defers the deletion.
    connect(m_preview, &TReportPreview::closeRequested, this, &TOvReport::ClosePreview);
    ResizePreview();
    m_preview->show();
    m_preview->raise();
    m_preview->setFocus();
    if (OnPreview) OnPreview(this);
    return;
  }
  ExecPreviewDialog(qobject_cast<QWidget *>(parent()), [&](TReportPreview *preview) {
    setup(preview);
    m_preview = preview;
    if (OnPreview) OnPreview(this);
  }, QSize(980, 720));
  // m_preview is a QPointer, so it would also turn null once the dialog's preview is destroyed;
  // clearing it marks the modal preview as gone.
  m_preview = nullptr;
}

void TOvReport::runDesigner() {
  // The designer redraws through Render with its edited template, so it sees the same data sets
  // and variables as a print.
  TfrmReportDesigner designer(m_template, [this](const TReportTemplate &tpl) { return Render(tpl); },
                              qobject_cast<QWidget *>(parent()));
  QStringList insertables;
  auto fields = [&](const QString &alias, const TOvDataSet *ds) {
    if (!ds) return;
    // Each field is offered as alias."field", e.g. Nota."Total"; variables are added by bare name.
    for (int i = 0; i < ds->FieldCount(); ++i) insertables << QString("%1.\"%2\"").arg(alias, ds->Field(i).name);
  };
  fields(Alias, Dataset);
  for (const auto &e : m_extra) fields(e.alias, e.dataSet);
  insertables += m_names;
  designer.SetInsertables(insertables);
  m_designer = &designer;
  // TReset clears m_designer when runDesigner leaves, even by an exception from exec, so
  // ClosePreview cannot reach a destroyed dialog.
  struct TReset {
    TfrmReportDesigner *&ref;
    ~TReset() { ref = nullptr; }
  } reset{m_designer};
  designer.exec();
  // The designer's template replaces the loaded one however the dialog closed, and a non-empty
  // file name from it becomes FileName for later runs.
  m_template = designer.Template();
  if (!m_template.fileName.isEmpty()) FileName = m_template.fileName;
}

// A modal preview does not count: only a preview still parented to PreviewIn, or an open designer.
bool TOvReport::IsShowing() const { return (m_preview && PreviewIn && m_preview->parent() == PreviewIn) || m_designer; }

void TOvReport::ClosePreview() {
  // The parent check leaves a modal dialog's preview alone; only the embedded one is hidden and
  // deleted here.
  if (m_preview && PreviewIn && m_preview->parent() == PreviewIn) {
    // Deleted later: the request may come from the preview's own close button.
    m_preview->hide();
    m_preview->deleteLater();
    m_preview = nullptr;
  }
  // Rejecting ends the designer's exec; runDesigner then still takes its template.
  if (m_designer) m_designer->done(QDialog::Rejected);
}

void TOvReport::ResizePreview() {
  if (m_preview && PreviewIn && m_preview->parent() == PreviewIn) m_preview->setGeometry(PreviewIn->rect());
}

void TOvReport::ScrollPreview(int wheelDelta, Qt::KeyboardModifiers modifiers) {
  if (!m_preview) return;
  // With Ctrl held, a positive delta zooms in and zero or negative zooms out; otherwise the
  // preview scrolls by the raw delta.
  if (modifiers & Qt::ControlModifier) wheelDelta > 0 ? m_preview->ZoomIn() : m_preview->ZoomOut();
  else m_preview->ScrollBy(wheelDelta);
}

QString SQLNota(int kind, const QVariant &noDokumen) {
  const TDocumentDef *def = FindDocumentDef(kind);
  // An unknown kind gives an empty string, which CetakNota reports as a missing setting.
  return def ? QString(def->notaSQL) + QuoteText(noDokumen.toString()) : QString();
}

void CetakNota(int kind, const QVariant &noDokumen, int mode, const QVariantMap &variables) {
  QVariant number = noDokumen;
  // Without a number only design mode goes on, with 0 as the number.
  if (number.isNull() || !number.isValid()) {
    if (mode != 2) return;
    number = 0;
  }
  // A till sale reprinted from the sales list is still a receipt, not an invoice.
  if (kind == dkJual && IsTillSale(number.toString())) kind = dkPenjualanPOS;
  QString sql = SQLNota(kind, number);
  if (sql.isEmpty()) {
    ShowWarning("Setting nota belum tersedia");
    return;
  }
  TOvReport report(nullptr);
  std::unique_ptr<TOvDataSet> query = OpenReadOnlyQuery(sql);
  report.Alias = "Nota";
  report.Dataset = query.get();
  report.FileName = ReportPath + DocumentDef(kind).nota;
  QStringList names{"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan"};
  QVariantList values{Company[NCompany::cpNama], Company[NCompany::cpAlamat], Company[NCompany::cpTelp]};
  // Salinan defaults to true only for till receipts; a caller's own Salinan, even false, takes its
  // place.
  if (kind == dkPenjualanPOS && !variables.contains("Salinan")) {
    names << "Salinan";
    values << true;
  }
  // Caller variables follow the company's, and lookup takes the first match without regard to
  // case, so a caller name equal to a company one is shadowed.
  for (auto it = variables.begin(); it != variables.end(); ++it) {
    names << it.key();
    values << it.value();
  }
  report.SetVariables(names, values);
  // Any mode other than 1 or 2 previews.
  report.ShowFor = mode == 1 ? NShowReport::srPrint : mode == 2 ? NShowReport::srDesign : NShowReport::srPreview;
  // Design mode always calls Execute; the other modes warn instead when the query found no rows.
  if (!query->IsEmpty() || mode == 2) report.Execute();
  else ShowWarning("Data tidak ditemukan");
}
