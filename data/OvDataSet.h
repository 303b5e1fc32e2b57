#pragma once
// A query's rows fetched to the client: fields by name (case-insensitive, first match wins),
// a current row, client-side sorting and filtering, bookmarks, and rows that post back to their
// table by primary key. Grids show it through a model; list windows filter and sort it in place.
// Rows are kept packed as the server sent them (data/PackedRow.h). A data set that fetches in the
// background has its first screen of rows when Open returns and reads the rest while the program
// waits for the user, on a connection of its own.

#include "data/FetchedRows.h"
#include "data/TextArena.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TOvDB;
class TRowStream;
class QTimer;

enum class NDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TOvDataSet : public QObject {
  Q_OBJECT
public:
  using TBookmark = int;  // position of a row in the current order; -1 is no bookmark

  explicit TOvDataSet(TOvDB *db = nullptr, QObject *parent = nullptr);
  ~TOvDataSet() override;

  QString SQL() const { return m_sql; }
  void SetSQL(const QString &sql) { m_sql = sql; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

  void Open();
  void Close();
  void Refresh();  // runs the query again, keeps the sort order and the filter
  // Shows rows its query's columns were already read with elsewhere (in the round trip that changed
  // them), as Open or Refresh would, without running the query again.
  void Load(TPackedRows &&rows);

  // Background fetching (off by default): Open and Refresh read the first FirstScreenRows rows
  // and leave the rest to be read in short steps from the event loop; each step appends the rows
  // the filters accept (rowsAppended). Whatever needs every row (Sort, Last, a Locate that misses,
  // Next past the rows read) reads the rest first.
  void SetFetchInBackground(bool on) { m_background = on; }
  bool FetchInBackground() const { return m_background; }
  bool Fetching() const;
  void FetchAll();
  static constexpr int FirstScreenRows = 200;
  // Bytes the fetched rows hold in memory (rows, their packed values and search texts).
  qsizetype MemoryBytes() const;
  bool Active() const { return m_state != NDataSetState::dsInactive; }
  NDataSetState State() const { return m_state; }

  // Fields.
  int FieldCount() const { return m_fields.size(); }
  const TFieldDef &Field(int index) const { return m_fields[index]; }
  const QVector<TFieldDef> &Fields() const { return m_fields; }
  int FieldIndex(const QString &name) const;  // -1 when absent
  bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }

  // Rows visible through the filter, in the sort order.
  int RecordCount() const { return int(m_view.size()); }
  bool IsEmpty() const { return m_view.empty(); }
  int RecNo() const { return m_current; }  // 0-based, -1 when empty
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  void First();
  void Last();
  void Next();
  void Prior();
  void MoveTo(int row);

  // Values of the current row (the edit buffer while editing). An unknown field raises EOvError.
  QVariant Value(const QString &field) const;
  QVariant Value(int column) const;
  QString AsString(const QString &field) const;
  double AsFloat(const QString &field) const;
  qint64 AsInteger(const QString &field) const;
  bool IsNull(const QString &field) const { return Value(field).isNull(); }
  // Values of any visible row.
  QVariant Value(int row, int column) const;
  QVariant Value(int row, const QString &field) const;

  TBookmark GetBookmark() const { return m_current; }
  bool BookmarkValid(TBookmark b) const { return b >= 0 && b < RecordCount(); }
  void GotoBookmark(TBookmark b);
  bool Locate(const QString &field, const QVariant &value);  // exact match; moves when found

  // Client-side sort of the fetched rows. Field names separated by ';' sort on several fields.
  void Sort(const QString &fields, bool descending);
  QString SortFields() const { return m_sortFields; }
  bool SortDescending() const { return m_sortDesc; }

  // Client-side filters: a row stays visible when every filter accepts it. A predicate is given the
  // row's values and the row's text (below). Each owner sets its filter in its own slot, so that a
  // window's search and a grid's filter cells narrow the rows together; an empty predicate clears
  // the slot.
  // The text is made when the predicate first reads it, so a filter that accepts every row
  // makes none. It is kept as UTF-8: a filter that searches bytes reads Utf8(), others the text.
  class TFilterText {
  public:
    TFilterText(const TOvDataSet &dataSet, const void *row) : m_dataSet(dataSet), m_row(row) {}
    QByteArrayView Utf8() const;
    QString Get() const { return QString::fromUtf8(Utf8()); }
    operator QString() const { return Get(); }

  private:
    const TOvDataSet &m_dataSet;
    const void *m_row;
  };
  using TFilter = std::function<bool(const TRowValues &row, const TFilterText &text)>;
  enum NFilterSlot { fsWindow, fsGrid, fsSlotCount };
  // How a new filter relates to the one it replaces in its slot. fcNarrows promises that it
  // accepts no row the old one refused (a keyword that grew): only the visible rows are checked.
  enum NFilterChange { fcAny, fcNarrows };
  void SetFilter(TFilter filter, NFilterSlot slot = fsWindow, NFilterChange change = fcAny);
  // What a filter sees as the text of a row: made once per row when a filter first asks and made
  // again after the row changes, so a filter typed key by key does not rebuild it every time.
  // Without a function the text is empty.
  using TRowText = std::function<QString(const TRowValues &row)>;
  void SetRowText(TRowText rowText);
  bool Filtered() const;

  // Editing. Post writes the changed columns to the table of the edited fields by primary key,
  // and reads back the new auto-increment id after an insert.
  void Append();
  void Edit();
  void SetValue(const QString &field, const QVariant &value);
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return m_modified; }
  QVariant OldValue(const QString &field) const;

  TOvDB *Database() const { return m_db; }

signals:
  void aboutToReset();
  void resetDone();
  void rowChanged(int row);
  void rowInserted(int row);
  void rowRemoved(int row);
  void currentChanged(int row);
  void stateChanged();
  void rowsAppended(int first, int last);  // rows first..last of the view arrived
  void fetchDone();                         // the last row of the query has arrived
  void fetchFailed(const QString &message); // reading the rest failed: the rows are incomplete

private:
  struct TRow {
    TPackedRow values;
    mutable TTextArena::THandle text = TTextArena::None;  // the row text of values in UTF-8, in m_texts
  };
  TRowValues valuesOf(const TRow &row) const { return TRowValues(row.values, m_fields); }
  QByteArrayView rowText(const TRow &row) const;
  bool accepted(const TRow &row) const;
  int column(const QString &field) const;  // raises when unknown
  void rebuildView(int keepSource);
  void narrowView(int keepSource);
  void setCurrent(int row);
  QString postTable() const;
  void load();
  void loadFetched(TPackedRows &&fetched);
  void startStream();
  bool readStream(int maxRows, int budgetMs);  // false when the stream has ended
  void readStreamStep();
  void stopStream();
  // The rows' texts are made a few milliseconds at a time while the program waits for the user,
  // so that the first key typed in a search only scans them.
  void makeTextsWhenIdle(bool fromFirstRow);
  void makeTextsStep();
  bool ensureViewRow(int row);  // reads on until the view has the row; false when it never will

  TOvDB *m_db;
  QString m_sql;
  bool m_readOnly = false;
  NDataSetState m_state = NDataSetState::dsInactive;
  QVector<TFieldDef> m_fields;
  std::vector<TRow> m_rows;   // every fetched row, in sort order
  std::vector<int> m_view;    // indexes into m_rows passing the filter
  int m_current = -1;
  bool m_eof = true, m_bof = true;
  QString m_sortFields;
  bool m_sortDesc = false;
  std::array<TFilter, fsSlotCount> m_filters;
  TRowText m_rowText;
  mutable TTextArena m_texts;  // the rows' texts, made when first needed
  bool m_background = false;
  bool m_quiet = false;  // rows read while the view is being reset are announced by the reset
  std::unique_ptr<TRowStream> m_stream;
  QTimer *m_streamTimer = nullptr;
  QTimer *m_textTimer = nullptr;
  size_t m_textsChecked = 0;  // rows before this one have their text
  QVector<QVariant> m_buffer;  // edit buffer
  QVector<bool> m_changed;
  bool m_modified = false;
};
