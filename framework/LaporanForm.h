#pragma once
// The window every report of the ribbon page Laporan shares: on the left the period (or the day
// "Per tanggal") with the period buttons of the document lists, the report's view and filters and
// "Tampilkan"; on the right the chart above the grid with the total row under it. "Cetak" prints
// the grid and the chart through the report engine (preview, printer, PDF and the engine's export
// formats); the printed layout is the report's template in the report folder when there is one,
// else one made from the view's columns. The filter of each report is remembered per user; the
// period starts on this month (or today) at every opening.

#include "framework/DataForm.h"
#include "framework/PeriodStep.h"
#include "reportengine/ReportTemplate.h"
#include "documents/LaporanQuery.h"

#include <functional>

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TfrmLaporan : public TfrmData {
  Q_OBJECT
public:
  TfrmLaporan(const TLaporanDef &def, QObject *owner = nullptr);
  ~TfrmLaporan() override;

  const TLaporanDef &Def() const { return m_def; }
  const TLapView &CurrentView() const;
  // The filter as the controls hold it.
  TLapFilter Filter() const;
  // Puts a filter into the controls (the period too).
  void SetFilter(const TLapFilter &filter);

  QDateEdit *dtpDari, *dtpSampai;
  QToolButton *btnPrevMonth, *btnThisMonth, *btnNextMonth, *btnPrevDay, *btnToday, *btnNextDay;
  QComboBox *cmbTampilan, *cmbGudang, *cmbKategori;
  QLineEdit *edtBarang;
  QToolButton *btnBarang;
  QSpinBox *spnN, *spnM;
  QToolButton *btnTampilkan;
  QChartView *chvLaporan;
  QLabel *lblKeterangan;
  QAction *_Tampilkan;

  // Runs the chosen view over the filter: the rows, the total row, the chart; remembers the filter.
  void _TampilkanExecute();
  // The item lookup behind the "..." of the item filter: the code picked for the typed text, empty
  // when none (set by the report's opener; the framework knows no item search).
  std::function<QString(const QString &keyword)> FindItem;
  // A double click on a row (drill down, open the document).
  std::function<void(TfrmLaporan *)> OnRowOpen;
  // A command button under the filters.
  QToolButton *AddCommand(const QString &name, QAction *action);
  // The chart of the rows shown, as printed.
  QImage ChartImage(const QSize &size) const;

  void _CetakExecute() override;
  void _OnPrepareReportExecute() override;
  void _OnGetTotalExecute() override;

private:
  void createOptionPanel();
  void fillChoices();
  void applyView();
  void step(NPeriodStep which);
  QString periodText() const;
  TReportTemplate printedLayout() const;

  TLaporanDef m_def;
  QHash<QString, double> m_totals;
  class QVBoxLayout *m_commands = nullptr;
};
