#pragma once
// Printing through report templates: TOvReport hands a template one data set under an alias and
// named variables and previews, prints or designs it; CetakNota prints one document by its number.

#include "reportengine/ReportData.h"
#include "reportengine/ReportPreview.h"
#include "reportengine/ReportRenderer.h"
#include "reportengine/ReportTemplate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class QWidget;
class TOvDataSet;
class TfrmReportDesigner;

enum class NShowReport { srPreview, srPrint, srDesign };

class TOvReport : public QObject {
  Q_OBJECT
public:
  using TReportEvent = std::function<void(TOvReport *)>;
  explicit TOvReport(QObject *owner = nullptr);
  ~TOvReport() override;

  QString FileName;                 // full path of the template
  QString Alias;                    // the name under which the template sees Dataset
  TOvDataSet *Dataset = nullptr;
  NShowReport ShowFor = NShowReport::srPreview;
  QWidget *PreviewIn = nullptr;     // host of an embedded preview; none: a modal preview window
  bool ControlEnable = false;       // false: the data set's views are frozen while the report runs
  TReportEvent OnPrepare;           // just before the template is loaded
  TReportEvent OnAfterShow;         // after preview, print or design has been started
  TReportEvent OnPreview;           // when the preview is shown

  // A further data set the template can read (the lines of a printed period list).
  void AddDataset(const QString &alias, TOvDataSet *dataSet);
  void ClearDatasets();

  // A picture the program draws for the print (a chart), printed by a picture object whose source
  // is name.
  void SetPicture(const QString &name, const QImage &image) { m_pictures.insert(name, image); }
  // The layout used while the template file does not exist (a report whose columns the program
  // knows); the designer saves it under FileName.
  TReportTemplate DefaultTemplate;

  // Replaces the variables by copies of the arrays when both have the same length.
  void SetVariables(const QStringList &names, const QVariantList &values);
  // The first variable named Name without regard to case; Value is left alone when there is none.
  void GetVariable(const QString &name, QVariant &value) const;

  void Execute();
  void Preview();
  void Design();
  bool IsShowing() const;
  void ClosePreview();
  void ResizePreview();
  void ScrollPreview(int wheelDelta, Qt::KeyboardModifiers modifiers);
  bool Running() const { return m_running; }

  // The template as last loaded, and the pages it gives over the current data (the preview's and
  // the printer's source; exports and tests use it too).
  const TReportTemplate &Template() const { return m_template; }
  TReportDocument Render() const { return Render(m_template); }
  TReportDocument Render(const TReportTemplate &tpl) const;
  // Prints on the printer set in setting.ini for the template (section "printer"), else the default.
  void Print(const TReportDocument &doc) const;
  TReportPreview *EmbeddedPreview() const { return m_preview; }

private:
  void loadTemplate();
  void freeze();
  void unfreeze();
  void showPreview();
  void runDesigner();
  TReportInput input(std::vector<std::unique_ptr<TReportDataSetSource>> &sources) const;
  bool findVariable(const QString &name, QVariant &value) const;

  struct TExtraDataSet {
    QString alias;
    TOvDataSet *dataSet;
  };
  std::vector<TExtraDataSet> m_extra;
  QStringList m_names;
  QVariantList m_values;
  QHash<QString, QImage> m_pictures;
  TReportTemplate m_template;
  bool m_running = false;
  bool m_frozen = false;
  bool m_frozenWasActive = false;
  QPointer<TReportPreview> m_preview;
  TfrmReportDesigner *m_designer = nullptr;
  std::unique_ptr<TReportDataSetSource> m_exportSource;  // the rows the preview's CSV export writes
};

// The key of setting.ini's section "printer" naming the printer for a template; "name" is the
// default printer of every report.
QString ReportPrinterName(const QString &key);

// The document SELECT of Kind (1..7) followed by the quoted number; empty for any other kind.
QString SQLNota(int kind, const QVariant &noDokumen);
// Prints one document. Mode 0 preview, 1 print, 2 design. A sale rung up at the till prints as its
// receipt whatever kind is asked for, marked as a copy (variable "Salinan") unless variables say
// otherwise; variables (the till's payment and change at the sale) join the company's.
void CetakNota(int kind, const QVariant &noDokumen, int mode, const QVariantMap &variables = {});
