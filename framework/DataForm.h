#pragma once
// The list window: the rows of one query in a read-only grid, a keyword search over every field,
// sorting by a click on a column title, the row count in the footer, the user's rights on the
// list's menu, printing through the list's report, and a lookup mode in which the user picks a
// row. Descendants set, in their constructor: the title, SetHakAkses, SetReport, SetListSQL and
// the grid's columns; openers are one line each (framework/ListWindows.h).

#include "framework/BaseForm.h"
#include "framework/KeywordFilter.h"

#include <QVector>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class TDBGrid;
class TGridFooter;
class TOvDataSet;
class TOvReport;

class TfrmData : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmData(QObject *owner = nullptr, QWidget *parent = nullptr);
  ~TfrmData() override;

  // The list's rows: openers and lookups read the picked row from it.
  TOvDataSet *qryDaftar;

  QString BaseSQL;   // the list's SQL as designed
  QString WhereSQL;  // a WHERE clause a period list appends to BaseSQL
  int IdMenu = 0;
  bool HakLihat = false, HakTambah = false, HakUbah = false, HakHapus = false, HakCetak = false;

  // The list's query text; the first call also sets BaseSQL.
  void SetListSQL(const QString &sql);
  // With a template name: shows "Cetak" and creates the list's report (once).
  void SetReport(const QString &fileName, const QString &alias);
  // The list's report (owned by the window), or null without a template.
  TOvReport *ListReport() const { return Report; }
  void SetPilihMode(bool value);
  bool PilihMode() const;
  // Reads the user's five rights on the menu into the Hak flags.
  void SetHakAkses(int idMenu);
  // Footer texts: in simple mode the first text across the bar; otherwise each text under the
  // first grid column bound to the field of the same index. Nothing when the lengths differ.
  void ShowFooter(const QStringList &fieldNames, const QStringList &texts,
                  const QVector<Qt::Alignment> &alignments, bool simple);
  // pnlBottom shown only when it has the buttons or the search box to show (descendants that
  // want this call it when shown).
  void FormShow();
  // The keyword the rows are filtered by (set from edtKeyword when a search runs).
  QString FilterKeyword() const { return m_keyword->Keyword(); }
  // Filters the rows already fetched by the keyword in edtKeyword, without asking the server.
  void RefilterRows();
  // A key was released in edtKeyword and its search has not run yet.
  bool SearchPending() const { return m_searchPending; }

  // Lookup mode for a modal pick: the buttons for users who may open the menu, the "Pilih"
  // action, the keyword (or "NewData" to start a new record), then a modal run. True when the
  // user picked a row; the row is the current row of qryDaftar until the window is freed.
  bool RunLookup(const QString &keyword);

  // Action handlers; descendants call the inherited one first (a refusal aborts both).
  virtual void _RefreshExecute();
  virtual void _InsertExecute();
  virtual void _EditExecute();
  // Asks "Yakin ingin menghapus data "<RecordCaption>"?" (No ends the action silently).
  virtual void _DeleteExecute();
  // The current row as the user knows it in a question: its name column (a column whose name has
  // "nama"), or else the first shown column that is no id.
  virtual QString RecordCaption() const;
  virtual void _CetakExecute();
  virtual void _LihatExecute() {}
  virtual void _LayoutExecute();
  virtual void _PilihExecute();
  // The footer after opening, refreshing, filtering and deleting: the row count.
  virtual void _OnGetTotalExecute();
  // The report's variables, just before its template loads.
  virtual void _OnPrepareReportExecute();

  // Runs the pending keyword search now (what tmrCari does once the keys typed are in, or
  // RefetchDelayMs after the last key when the search runs the query again).
  virtual void tmrCariTimer();
  // The pause in the typing a search that runs the query again waits for.
  static constexpr int RefetchDelayMs = 300;
  void btnCloseClick() override;
  bool FormKeyPreview(QKeyEvent *event) override;

protected:
  // The list's commands; tests find them by their object names ("_Insert").
  QAction *_Refresh;
  QAction *_Insert;
  QAction *_Edit;
  QAction *_Delete;
  QAction *_Cetak;
  QAction *_Lihat;
  QAction *_Layout;
  QAction *_Pilih;
  // Whether a keyword search runs the query again (true) or only filters the rows already fetched
  // (false: for lists whose query is too costly to run per keystroke).
  bool SearchRefetches = true;
  TOvReport *Report = nullptr;  // the list's report, see ListReport
  // The window's controls for descendants to extend; tests find them by their object names.
  TPanel *pnlData;
  TPanel *pnlGrid;
  TDBGrid *dbgDaftar;
  TGridFooter *ftrDaftar;
  TPanel *pnlBottom;
  TPanel *pnlCari;
  QLabel *lblCari;
  QLineEdit *edtKeyword;
  QToolButton *btnRefresh;
  QToolButton *btnPilih;
  TPanel *pnlButton;
  QToolButton *btnTambah;
  QToolButton *btnUbah;
  QToolButton *btnHapus;
  QToolButton *btnCetak;
  QMenu *pmDaftar;
  QTimer *tmrCari;

  // Enables the actions by rights and by whether there are rows.
  virtual void dsDaftarDataChange();
  // "Pilih" only while no record is being edited.
  virtual void dsDaftarStateChange();
  // After a record is saved: all rows show again when a keyword was filtering them.
  virtual void qryDaftarAfterPost();
  // Before the current row is changed or deleted, after the rights check (and before the delete's
  // confirmation): a descendant refuses rows that must not change by a silent abort.
  virtual void qryDaftarBeforeEdit() {}
  virtual void qryDaftarBeforeDelete() {}
  // Where a lookup opened with "NewData" puts the focus (the editing panel's first field).
  virtual void FocusFirstField() {}
  bool eventFilter(QObject *watched, QEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  void createPanels();
  void createActions();
  void applyKeyword();
  void grdDoubleClick();
  void pmDaftarPopup(const QPoint &pos);

  std::shared_ptr<TKeywordFilter> m_keyword;
  bool m_sqlSet = false;
  bool m_searchPending = false;
};
