/*
 * Keeps every fetched row in m_rows and, in m_view, the indexes of the rows the filters accept, in
 * the order of m_rows; m_current is a position in m_view, not in m_rows. Rows come all at once
 * from FetchPacked or, when fetching in the background, from a row stream read first for one
 * screen and then by a zero-interval timer in short steps, each appending the accepted rows to the
 * view. Whatever needs every row goes through FetchAll or ensureViewRow first. A second timer
 * builds each row's search text into m_texts, and edits collect in m_buffer until Post writes them
 * and updates the row in place.
 */
#include "data/OvDataSet.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/RowStream.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace {

// Orders two values of one column: nulls first, numbers and dates by value, text without case.
int compareValues(const QVariant &a, const QVariant &b) {
  // Both null compare equal and a null sorts before any value, so (null, 5) gives -1.
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  // The case is chosen by a's type alone and b is converted to it: an Int 2 against a Double 2.5
  // compares 2 with 2 and gives 0.
  switch (a.typeId()) {
  case QMetaType::LongLong: case QMetaType::Int: case QMetaType::Bool: {
    qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  case QMetaType::Double: {
    double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: {
    QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
  }
  default:
    // Text and every other type compare as strings without case, so "abc" and "ABC" give 0.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
  }
}

}  // namespace

namespace {

// Rows read per step in the background, and the time one step may take of the event loop.
constexpr int StepRows = 4000;
constexpr int StepMs = 12;
constexpr int TextStepMs = 4;  // short enough that keys typed meanwhile wait unnoticed

}  // namespace

// A null database falls back to the global OvDB.
TOvDataSet::TOvDataSet(TOvDB *db, QObject *parent) : QObject(parent), m_db(db ? db : OvDB) {}

TOvDataSet::~TOvDataSet() = default;

void TOvDataSet::Open() {
  if (Active()) return;
  load();
  m_state = NDataSetState::dsBrowse;
  emit stateChanged();
  // Called after the state change, so currentChanged reaches listeners that already see the data
  // set as browsing.
  First();
}

void TOvDataSet::load() {
  // The previous stream and its timer are stopped first, so a step left over from the old query
  // cannot append rows to the new one.
  stopStream();
  if (m_background) startStream();
  else loadFetched(m_db->FetchPacked(m_sql));
}

void TOvDataSet::loadFetched(TPackedRows &&fetched) {
  emit aboutToReset();
  m_fields = std::move(fetched.fields);
  m_rows.clear();
  m_texts.Clear();
  m_rows.reserve(fetched.rows.size());
  for (auto &r : fetched.rows) m_rows.push_back(TRow{std::move(r), {}});
  if (!m_sortFields.isEmpty()) {
    QString f = m_sortFields;
    // Cleared before Sort sets it again: if a sort field is missing from the new columns, column
    // raises and the old sort is not kept.
    m_sortFields.clear();
    Sort(f, m_sortDesc);  // also rebuilds the view
  } else {
    rebuildView(-1);
  }
  emit resetDone();
  // Every row is new, so texts are built again from the first row.
  makeTextsWhenIdle(true);
}

void TOvDataSet::startStream() {
  try {
    m_stream = m_db->OpenStream(m_sql);
  } catch (const EDatabaseError &) {
    // No reader connection (or a query the server refuses, which the shared connection then
    // reports again): every row at once, as without background fetching.
    if (!m_db->Connected()) throw;
    loadFetched(m_db->FetchPacked(m_sql));
    return;
  }
  emit aboutToReset();
  m_fields = m_stream->Fields();
  m_rows.clear();
  m_texts.Clear();
  m_view.clear();
  // While quiet, readStream emits no rowsAppended, fetchDone or fetchFailed; the resetDone below
  // announces those rows.
  m_quiet = true;
  try {
    readStream(FirstScreenRows, 0);
    // A sorted list needs every row before it can show the first.
    if (!m_sortFields.isEmpty()) FetchAll();
  } catch (...) {
    m_quiet = false;
    // The view is rebuilt from the rows read so far and resetDone is emitted, so listeners that
    // got aboutToReset are not left mid-reset before the error reaches the caller of Open.
    rebuildView(-1);
    emit resetDone();
    throw;
  }
  m_quiet = false;
  if (!m_sortFields.isEmpty()) {
    QString f = m_sortFields;
    m_sortFields.clear();
    Sort(f, m_sortDesc);
  } else {
    rebuildView(-1);
  }
  emit resetDone();
  makeTextsWhenIdle(true);
  // readStream drops the stream when it reaches the end, so a result of at most one screen ends
  // here without starting the timer.
  if (!m_stream) {
    emit fetchDone();
    return;
  }
  // The timer is made once and reused by later opens; with interval 0 it fires each time the event
  // loop has handled its pending events.
  if (!m_streamTimer) {
    m_streamTimer = new QTimer(this);
    m_streamTimer->setInterval(0);
    connect(m_streamTimer, &QTimer::timeout, this, &TOvDataSet::readStreamStep);
  }
  m_streamTimer->start();
}

bool TOvDataSet::readStream(int maxRows, int budgetMs) {
  if (!m_stream) return false;
  // Recorded so rowsAppended names only the new positions: a view of 200 that gains 4000 accepted
  // rows reports 200 to 4199.
  const int firstView = int(m_view.size());
  const bool viewing = !m_quiet;
  try {
    m_stream->Read(maxRows, budgetMs, [this](TPackedRow &&row) {
      m_rows.push_back(TRow{std::move(row), {}});
      // Refused rows still go into m_rows, so a later filter change can show them.
      if (accepted(m_rows.back())) m_view.push_back(int(m_rows.size()) - 1);
    });
  } catch (const std::exception &e) {
    // The stream is dropped and the timer stopped, so no later step reads again; the rows read so
    // far stay.
    m_stream.reset();
    if (m_streamTimer) m_streamTimer->stop();
    if (viewing) emit fetchFailed(QString::fromUtf8(e.what()));  // else Open raises it
    throw;
  }
  const bool more = !m_stream->AtEnd();
  if (!more) {
    m_stream.reset();
    if (m_streamTimer) m_streamTimer->stop();
  }
  if (viewing && int(m_view.size()) > firstView) {
    emit rowsAppended(firstView, int(m_view.size()) - 1);
    // The first row to arrive becomes current when there was none.
    if (m_current < 0) setCurrent(0);
  }
  // Continues text building from where it stopped, so the new rows get their texts too.
  makeTextsWhenIdle(false);
  if (!more && viewing) emit fetchDone();
  return more;
}

void TOvDataSet::readStreamStep() {
  try {
    readStream(StepRows, StepMs);
  } catch (const std::exception &) {
    // Reported by fetchFailed; the rows read so far stay.
  }
}

bool TOvDataSet::Fetching() const { return m_stream != nullptr; }

void TOvDataSet::FetchAll() {
  // Reads with a row limit of 1 << 30 until readStream reports the end.
  while (readStream(1 << 30, 0)) {
  }
}

void TOvDataSet::stopStream() {
  if (m_streamTimer) m_streamTimer->stop();
  m_stream.reset();
}

bool TOvDataSet::ensureViewRow(int row) {
  while (row >= int(m_view.size()) && m_stream) readStream(StepRows, 0);
  return row >= 0 && row < int(m_view.size());
}

qsizetype TOvDataSet::MemoryBytes() const {
  // Counts capacity rather than size, so reserved but unused slots are included.
  qsizetype bytes = qsizetype(m_rows.capacity() * sizeof(TRow) + m_view.capacity() * sizeof(int));
  for (const TRow &r : m_rows) bytes += r.values.Bytes();
  return bytes + m_texts.Bytes();
}

void TOvDataSet::Close() {
  if (!Active()) return;
  stopStream();
  emit aboutToReset();
  m_rows.clear();
  m_texts.Clear();
  m_view.clear();
  m_fields.clear();
  m_current = -1;
  m_eof = m_bof = true;
  m_state = NDataSetState::dsInactive;
  emit resetDone();
  emit stateChanged();
}

void TOvDataSet::Refresh() {
  if (!Active()) {
    Open();
    return;
  }
  // An unposted edit is dropped before the reload.
  if (m_state != NDataSetState::dsBrowse) Cancel();
  int keep = m_current;
  load();
  // The kept value is a view position, not a row: with 250 current in background mode, rows are
  // read until position 250 exists; if the query now has 100 rows, the clamp selects 99.
  if (keep >= 0) ensureViewRow(keep);
  setCurrent(m_view.empty() ? -1 : std::clamp(keep, 0, int(m_view.size()) - 1));
}

void TOvDataSet::Load(TPackedRows &&rows) {
  // Load leaves the data set in browse state on the first row, whether or not it was open.
  if (Active() && m_state != NDataSetState::dsBrowse) Cancel();
  stopStream();
  loadFetched(std::move(rows));
  if (m_state == NDataSetState::dsInactive) {
    m_state = NDataSetState::dsBrowse;
    emit stateChanged();
  }
  First();
}

int TOvDataSet::FieldIndex(const QString &name) const {
  for (int i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int TOvDataSet::column(const QString &field) const {
  int c = FieldIndex(field);
  if (c < 0) RaiseError(QString("Field '%1' not found").arg(field));
  return c;
}

void TOvDataSet::setCurrent(int row) {
  m_current = row;
  // Both flags reflect only emptiness here; First, Last, Next and Prior then set the one their
  // move reached.
  m_bof = m_eof = m_view.empty();
  emit currentChanged(row);
}

void TOvDataSet::First() {
  setCurrent(m_view.empty() ? -1 : 0);
  m_bof = true;
}

void TOvDataSet::Last() {
  FetchAll();
  setCurrent(int(m_view.size()) - 1);
  m_eof = true;
}

void TOvDataSet::Next() {
  // Next reads further rows when the view has run out; at the last row the current row stays and
  // only m_eof is set.
  if (!ensureViewRow(m_current + 1)) {
    m_eof = true;
    return;
  }
  setCurrent(m_current + 1);
}

void TOvDataSet::Prior() {
  if (m_current <= 0) {
    m_bof = true;
    return;
  }
  setCurrent(m_current - 1);
}

void TOvDataSet::MoveTo(int row) {
  // Moving to the current row emits nothing.
  if (row < 0 || !ensureViewRow(row) || row == m_current) return;
  setCurrent(row);
}

QVariant TOvDataSet::Value(const QString &field) const { return Value(column(field)); }

QVariant TOvDataSet::Value(int col) const {
  // While editing or inserting, readers see the unposted buffer, not the stored row.
  if (m_state == NDataSetState::dsEdit || m_state == NDataSetState::dsInsert) return m_buffer.value(col);
  if (m_current < 0) return QVariant();
  return valuesOf(m_rows[m_view[m_current]]).value(col);
}

QString TOvDataSet::AsString(const QString &field) const { return Value(field).toString(); }
double TOvDataSet::AsFloat(const QString &field) const { return Value(field).toDouble(); }
qint64 TOvDataSet::AsInteger(const QString &field) const { return Value(field).toLongLong(); }

QVariant TOvDataSet::Value(int row, int col) const {
  // An out-of-range row gives a null QVariant rather than raising; only an unknown field name
  // raises.
  if (row < 0 || row >= int(m_view.size())) return QVariant();
  return valuesOf(m_rows[m_view[row]]).value(col);
}

QVariant TOvDataSet::Value(int row, const QString &field) const { return Value(row, column(field)); }

void TOvDataSet::GotoBookmark(TBookmark b) {
  if (ensureViewRow(b)) setCurrent(b);
}

bool TOvDataSet::Locate(const QString &field, const QVariant &value) {
  const int c = column(field);
  // Scans in view order, reading the stream as it goes, so a miss reads every row; text matches
  // ignore case, as compareValues does.
  for (int i = 0; ensureViewRow(i); ++i) {
    const QVariant v = valuesOf(m_rows[m_view[i]]).value(c);
    if (compareValues(v, value) == 0 && v.isNull() == value.isNull()) {
      setCurrent(i);
      return true;
    }
  }
  return false;
}

void TOvDataSet::Sort(const QString &fields, bool descending) {
  QVector<int> cols;
  // An unknown field raises here, before any row is read or the view reset.
  for (const QString &f : fields.split(';', Qt::SkipEmptyParts)) cols << column(f.trimmed());
  FetchAll();
  // The m_rows index of the current row, so the selection follows that row to its new position.
  const int keep = m_current >= 0 ? m_view[m_current] : -1;
  m_sortFields = fields;
  m_sortDesc = descending;
  emit aboutToReset();
  // The sort keys are made once per row, not once per comparison.
  const int n = int(m_rows.size());
  // One flat array: the key of field k for row r sits at r × fields + k, so with 3 fields row 2's
  // second key is at 7.
  std::vector<QVariant> keys(size_t(n) * size_t(cols.size()));
  for (int r = 0; r < n; ++r) {
    const TRowValues values = valuesOf(m_rows[r]);
    for (int k = 0; k < cols.size(); ++k) keys[size_t(r) * cols.size() + k] = values.value(cols[k]);
  }
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Stable, so rows with equal keys keep their fetched order; descending flips only the
  // comparison, so ties keep that order too.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (int k = 0; k < cols.size(); ++k) {
      int r = compareValues(keys[size_t(a) * cols.size() + k], keys[size_t(b) * cols.size() + k]);
      if (r != 0) return descending ? r > 0 : r < 0;
    }
    return false;
  });
  std::vector<TRow> sorted;
  sorted.reserve(size_t(n));
  int newIndex = -1;
  for (int i = 0; i < n; ++i) {
    if (order[size_t(i)] == keep) newIndex = i;
    // m_rows itself is reordered, so rows that arrive or views rebuilt later follow the sorted
    // order.
    sorted.push_back(std::move(m_rows[size_t(order[size_t(i)])]));
  }
  m_rows = std::move(sorted);
  rebuildView(newIndex);
  emit resetDone();
  makeTextsWhenIdle(true);
}

bool TOvDataSet::Filtered() const {
  return std::any_of(m_filters.begin(), m_filters.end(), [](const TFilter &f) { return bool(f); });
}

void TOvDataSet::SetFilter(TFilter filter, NFilterSlot slot, NFilterChange change) {
  const int keep = m_current >= 0 ? m_view[m_current] : -1;
  m_filters[slot] = std::move(filter);
  emit aboutToReset();
  // fcNarrows re-checks only the visible rows; the caller's promise that it hides nothing more is
  // not checked.
  if (change == fcNarrows) narrowView(keep);
  else rebuildView(keep);
  emit resetDone();
}

void TOvDataSet::SetRowText(TRowText rowText) {
  m_rowText = std::move(rowText);
  // The handle is mutable, so it is reset through the const reference.
  for (const TRow &row : m_rows) row.text = TTextArena::None;
  m_texts.Clear();
  makeTextsWhenIdle(true);
}

void TOvDataSet::makeTextsWhenIdle(bool fromFirstRow) {
  if (fromFirstRow) m_textsChecked = 0;
  // Nothing to do without a text function, or once every row has been checked.
  if (!m_rowText || m_textsChecked >= m_rows.size()) return;
  if (!m_textTimer) {
    m_textTimer = new QTimer(this);
    m_textTimer->setInterval(0);
    connect(m_textTimer, &QTimer::timeout, this, &TOvDataSet::makeTextsStep);
  }
  m_textTimer->start();
}

void TOvDataSet::makeTextsStep() {
  QElapsedTimer clock;
  clock.start();
  while (m_textsChecked < m_rows.size()) {
    rowText(m_rows[m_textsChecked++]);
    // The clock is checked only every 64 rows, so a step can run slightly past TextStepMs;
    // returning leaves the timer running for the next pass.
    if (m_textsChecked % 64 == 0 && clock.elapsed() >= TextStepMs) return;
  }
  m_textTimer->stop();
}

QByteArrayView TOvDataSet::rowText(const TRow &row) const {
  // Made on first request and kept by handle; None marks a row whose text is not made yet.
  if (m_rowText && row.text == TTextArena::None) row.text = m_texts.Add(m_rowText(valuesOf(row)).toUtf8());
  return m_texts.At(row.text);
}

QByteArrayView TOvDataSet::TFilterText::Utf8() const {
  return m_dataSet.rowText(*static_cast<const TRow *>(m_row));
}

bool TOvDataSet::accepted(const TRow &row) const {
  for (const TFilter &filter : m_filters)
    if (filter && !filter(valuesOf(row), TFilterText(*this, &row))) return false;
  return true;
}

void TOvDataSet::rebuildView(int keepSource) {
  m_view.clear();
  m_view.reserve(m_rows.size());
  int current = -1;
  for (int i = 0; i < int(m_rows.size()); ++i) {
    if (!accepted(m_rows[i])) continue;
    // keepSource is an m_rows index turned into a view position; if that row is now filtered out,
    // the first visible row becomes current.
    if (i == keepSource) current = int(m_view.size());
    m_view.push_back(i);
  }
  if (current < 0 && !m_view.empty()) current = 0;
  setCurrent(current);
}

void TOvDataSet::narrowView(int keepSource) {
  // The rows the filters refused before stay refused: only the visible ones are checked again,
  // in place, keeping their order.
  int current = -1;
  size_t kept = 0;
  for (const int i : m_view) {
    if (!accepted(m_rows[size_t(i)])) continue;
    if (i == keepSource) current = int(kept);
    // Compacts in place: kept never passes the read position, so no entry is overwritten before it
    // is read.
    m_view[kept++] = i;
  }
  m_view.resize(kept);
  if (current < 0 && !m_view.empty()) current = 0;
  setCurrent(current);
}

// --- editing ---------------------------------------------------------------------------------

void TOvDataSet::Append() {
  if (!Active()) RaiseError("Dataset is not open");
  if (m_readOnly) RaiseError("Dataset is read-only");
  // The new row starts as all null values with nothing marked changed; it joins the rows only on
  // Post.
  m_buffer = QVector<QVariant>(m_fields.size());
  m_changed = QVector<bool>(m_fields.size(), false);
  m_modified = false;
  m_state = NDataSetState::dsInsert;
  emit stateChanged();
}

void TOvDataSet::Edit() {
  // Edit while already editing keeps the buffer as it is.
  if (m_state == NDataSetState::dsEdit || m_state == NDataSetState::dsInsert) return;
  if (m_readOnly) RaiseError("Dataset is read-only");
  if (m_current < 0) RaiseError("Tidak ada data");
  m_buffer = valuesOf(m_rows[m_view[m_current]]).ToVector();
  m_changed = QVector<bool>(m_fields.size(), false);
  m_modified = false;
  m_state = NDataSetState::dsEdit;
  emit stateChanged();
}

void TOvDataSet::SetValue(const QString &field, const QVariant &value) {
  // Setting a value starts an edit on its own, which raises when read-only or when there is no
  // current row.
  if (m_state != NDataSetState::dsEdit && m_state != NDataSetState::dsInsert) Edit();
  const int c = column(field);
  m_buffer[c] = value;
  m_changed[c] = true;
  m_modified = true;
}

QVariant TOvDataSet::OldValue(const QString &field) const {
  if (m_current < 0 || m_state == NDataSetState::dsInsert) return QVariant();
  return valuesOf(m_rows[m_view[m_current]]).value(column(field));
}

QString TOvDataSet::postTable() const {
  for (int c = 0; c < m_fields.size(); ++c)
    if (m_changed.value(c) && !m_fields[c].orgTable.isEmpty()) return m_fields[c].orgTable;
  for (const auto &f : m_fields)
    if (!f.orgTable.isEmpty()) return f.orgTable;
  RaiseError("Data tidak dapat disimpan: kolom tanpa tabel");
}

void TOvDataSet::Post() {
  if (m_state != NDataSetState::dsEdit && m_state != NDataSetState::dsInsert) return;
  const QString table = postTable();
  // A backquote inside the name is doubled: a`b becomes `a``b`.
  auto quoteName = [](const QString &n) { return '`' + QString(n).replace('`', "``") + '`'; };
  if (m_state == NDataSetState::dsInsert) {
    QStringList cols, vals;
    for (int c = 0; c < m_fields.size(); ++c)
      if (m_changed[c] && m_fields[c].orgTable == table) {
        cols << quoteName(m_fields[c].orgName);
        vals << TOvDB::SqlLiteral(m_buffer[c]);
      }
    m_db->Execute("INSERT INTO " + quoteName(table) + " (" + cols.join(", ") + ") VALUES (" +
                  vals.join(", ") + ")");
    for (int c = 0; c < m_fields.size(); ++c)
      if (m_fields[c].autoIncrement && m_fields[c].orgTable == table && !m_changed[c])
        m_buffer[c] = qlonglong(m_db->LastInsertId());
    m_rows.push_back(TRow{TPackedRow(m_buffer), {}});
    int row = int(m_view.size());
    // The new row goes at the end of the rows and of the view, whatever the sort or filters.
    m_view.push_back(int(m_rows.size()) - 1);
    m_state = NDataSetState::dsBrowse;
    emit rowInserted(row);
    setCurrent(row);
  } else {
    QStringList sets, where;
    const QVector<QVariant> old = valuesOf(m_rows[m_view[m_current]]).ToVector();
    for (int c = 0; c < m_fields.size(); ++c) {
      if (m_fields[c].orgTable != table) continue;
      // A value set back to what it was is not written; with no changes no UPDATE runs, yet the
      // row is still replaced and rowChanged emitted.
      if (m_changed[c] && m_buffer[c] != old[c])
        sets << quoteName(m_fields[c].orgName) + "=" + TOvDB::SqlLiteral(m_buffer[c]);
      // The WHERE uses the old key values, so an edit that changes the key still finds the row.
      if (m_fields[c].primaryKey)
        where << quoteName(m_fields[c].orgName) + "=" + TOvDB::SqlLiteral(old[c]);
    }
    if (where.isEmpty()) RaiseError("Data tidak dapat disimpan: tabel " + table + " tanpa kunci");
    if (!sets.isEmpty())
      m_db->Execute("UPDATE " + quoteName(table) + " SET " + sets.join(", ") + " WHERE " + where.join(" AND "));
    m_rows[m_view[m_current]].values = TPackedRow(m_buffer);
    m_rows[m_view[m_current]].text = TTextArena::None;  // made again; the old one stays unused until a reset
    m_state = NDataSetState::dsBrowse;
    emit rowChanged(m_current);
  }
  m_modified = false;
  emit stateChanged();
}

void TOvDataSet::Cancel() {
  if (m_state != NDataSetState::dsEdit && m_state != NDataSetState::dsInsert) return;
  m_state = NDataSetState::dsBrowse;
  m_buffer.clear();
  m_modified = false;
  emit stateChanged();
  // currentChanged is emitted so views show the stored values again instead of the dropped buffer.
  emit currentChanged(m_current);
}

void TOvDataSet::Delete() {
  if (m_state == NDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (m_current < 0) return;
  if (m_readOnly) RaiseError("Dataset is read-only");
  // Browse is set before anything can raise, so a Delete during Edit drops the unposted changes
  // and Value reads the stored row again.
  m_state = NDataSetState::dsBrowse;
  const QString table = postTable();
  QStringList where;
  const QVector<QVariant> old = valuesOf(m_rows[m_view[m_current]]).ToVector();
  for (int c = 0; c < m_fields.size(); ++c)
    if (m_fields[c].orgTable == table && m_fields[c].primaryKey)
      where << '`' + m_fields[c].orgName + "`=" + TOvDB::SqlLiteral(old[c]);
  if (where.isEmpty()) RaiseError("Data tidak dapat dihapus: tabel " + table + " tanpa kunci");
  m_db->Execute("DELETE FROM `" + table + "` WHERE " + where.join(" AND "));
  const int row = m_current;
  const int source = m_view[row];
  m_rows.erase(m_rows.begin() + source);
  m_view.erase(m_view.begin() + row);
  // Indexes above the removed row shift down: with row 5 removed, view entry 8 becomes 7.
  for (int &v : m_view)
    if (v > source) --v;
  emit rowRemoved(row);
  // The current position stays and now holds the next row; removing the last row selects the one
  // before.
  setCurrent(m_view.empty() ? -1 : std::min(row, int(m_view.size()) - 1));
}
