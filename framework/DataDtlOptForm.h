#pragma once
// The period list of one kind of document: the list window with an option panel on its left that
// holds the period ("Dari" ... "Sampai") with quick period buttons and the document commands, the
// lines of the current document under the list, posting and un-posting, deleting, reprinting and
// the printed period list with its lines. A descendant gives a TPeriodListDef and adds its own
// commands (new, edit, return) with NewDocumentCommand and AddDocumentButton.
//
// Every document command checks the user's right on the list's menu before it acts: new and return
// need haTambah, edit, posting and un-posting haUbah, delete haHapus, reprint and the printed list
// haCetak; a missing right is refused with "Anda tidak diperkenankan mengakses menu ini".

#include "data/UserRights.h"
#include "framework/DataForm.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"

#include <functional>
#include <memory>

class QDateEdit;
struct TDocumentDef;

// What a period list shows and prints for its kind of document.
struct TPeriodListDef {
  // The kind's menu covers the list.
  TPeriodListDef(const TDocumentDef &kind, QString caption);
  // With the document date's column, the printed list's template and its lines' data set.
  TPeriodListDef(const TDocumentDef &kind, QString caption, QString dateColumn, QString reportFile, QString linesName);

  const TDocumentDef *document;
  QString caption;        // window caption, also the printed list's "Judul"
  int idMenu;
  QString listSQL;        // the list's query, without a WHERE clause
  QString dateColumn;     // the document date in listSQL, "j.tanggal"
  QString linesSQL;       // the lines of one document; the quoted number is appended
  QString reportFile;     // list template in the report folder
  QString linesName;      // name of the printed lines data set
  QString reportLinesSQL; // the lines of every document, joined to their header; the period is appended
  QVector<TGridColumn> columns;
  QVector<TGridColumn> lineColumns;
};

class TfrmDataDtlOpt : public TfrmData {
  Q_OBJECT
public:
  explicit TfrmDataDtlOpt(const TPeriodListDef &def, QObject *owner = nullptr, QWidget *parent = nullptr);
  ~TfrmDataDtlOpt() override;

  // The period listed: openers set it before the first filter.
  QDateEdit *dtp1;
  QDateEdit *dtp2;

  // Lists the period: openers trigger it once the period is set.
  QAction *_Filter;

  // The option panel as a narrow strip (true) or with its controls.
  void SetOptionCollapsed(bool collapsed);
  bool OptionCollapsed() const;

  const TPeriodListDef &Def() const { return m_def; }
  // The current document's number; empty when the list is empty.
  QString CurrentNumber() const;
  bool CurrentPosted() const;

  // Lists the documents of the period in dtp1..dtp2 (both days included).
  virtual void _FilterExecute();
  // The period buttons: month and day steps, this month, today; then the filter.
  void _PeriodExecute(QAction *which);
  // Posts an un-posted document, un-posts a posted one, then lists the period again.
  virtual void _PostingExecute();
  // Deletes the current un-posted document after a confirmation.
  virtual void _HapusExecute();
  virtual void _UbahExecute() {}
  // The current document's own print (preview), and its template in the designer.
  virtual void _ReprintExecute();
  virtual void _LayoutNotaExecute();
  void _OnPrepareReportExecute() override;
  void _CetakExecute() override;

  // Picker mode: the documents of every date, the keyword's rows when one is given; only choosing
  // and reprinting are offered. True when a document was picked (the current row of qryDaftar).
  bool RunPicker(const QString &keyword);
  bool Picking() const { return m_picking; }

protected:
  // The period's steps and the document commands; tests find them by their object names.
  QAction *_ThisMonth, *_PrevMonth, *_NextMonth;
  QAction *_Today, *_PrevDay, *_NextDay;
  QAction *_Reprint;
  QAction *_LayoutNota;
  QAction *_Posting = nullptr;
  QAction *_Hapus;    // deletes the current document with its lines
  QAction *_Ubah;     // opens the current un-posted document in its entry window
  // The option panel and the current document's lines; tests find them by their object names.
  TPanel *pnlOption;
  TPanel *pnlOptTanggal;
  TPanel *pnlOptButton = nullptr;
  QToolButton *btnOption;  // caption bar of pnlOption
  QToolButton *btnFilter;
  QToolButton *btnPrevMonth, *btnThisMonth, *btnNextMonth;
  QToolButton *btnPrevDay, *btnToday, *btnNextDay;
  QToolButton *btnPosting;
  QToolButton *btnOptReprint;
  QToolButton *btnOptCetak;
  TDBGrid *dbgDtl;
  TOvDataSet *qryDtl;

  // A document command: an action whose handler runs only when the user holds right on the list's
  // menu (on idMenu when that is given, for a command that makes a document of another menu).
  QAction *NewDocumentCommand(const QString &name, const QString &caption, int imageIndex, NHakAction right,
                              std::function<void()> handler, int idMenu = 0);
  // Refuses the command unless the user holds right on the list's menu (or on idMenu).
  void RequireDocumentRight(NHakAction right, int idMenu = 0) const;
  // A command button in the option panel, bound to the action.
  QToolButton *AddDocumentButton(const QString &name, QAction *action);
  // Enables the document commands by the current row's posting state.
  void dsDaftarDataChange() override;
  // Whether the posted current row may be un-posted (a returned sale may not).
  virtual bool CanUnpost() const { return true; }
  // The commands only a back-office user gets (hidden in picker mode).
  QList<QAction *> DocumentCommands;

private:
  void createOptionPanel();
  void loadLines();
  QString periodCondition() const;

  TPeriodListDef m_def;
  QVBoxLayout *m_optButtons = nullptr;
  std::unique_ptr<TOvDataSet> m_reportLines;
  QString m_linesOf;  // the number whose lines qryDtl holds
  bool m_picking = false;
};
