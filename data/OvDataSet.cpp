#include "data/OvDataSet.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QStringList>
#include <algorithm>

namespace {

// Orders two values of one column: nulls first, numbers and dates by value, text without case.
int compareValues(const QVariant &a, const QVariant &b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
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
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
  }
}

}  // namespace

TOvDataSet::TOvDataSet(TOvDB *db, QObject *parent) : QObject(parent), m_db(db ? db : OvDB) {}

void TOvDataSet::Open() {
  if (Active()) return;
  loadFetched(m_db->Fetch(m_sql));
  m_state = NDataSetState::dsBrowse;
  emit stateChanged();
  First();
}

void TOvDataSet::loadFetched(TFetchedRows &&fetched) {
  emit aboutToReset();
  m_fields = std::move(fetched.fields);
  m_rows.clear();
  m_rows.reserve(fetched.rows.size());
  for (auto &r : fetched.rows) m_rows.push_back(TRow{std::move(r)});
  if (!m_sortFields.isEmpty()) {
    QString f = m_sortFields;
    m_sortFields.clear();
    Sort(f, m_sortDesc);  // also rebuilds the view
  } else {
    rebuildView(-1);
  }
  emit resetDone();
}

void TOvDataSet::Close() {
  if (!Active()) return;
  emit aboutToReset();
  m_rows.clear();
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
  if (m_state != NDataSetState::dsBrowse) Cancel();
  int keep = m_current;
  loadFetched(m_db->Fetch(m_sql));
  setCurrent(m_view.empty() ? -1 : std::clamp(keep, 0, int(m_view.size()) - 1));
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
  m_bof = m_eof = m_view.empty();
  emit currentChanged(row);
}

void TOvDataSet::First() {
  setCurrent(m_view.empty() ? -1 : 0);
  m_bof = true;
}

void TOvDataSet::Last() {
  setCurrent(int(m_view.size()) - 1);
  m_eof = true;
}

void TOvDataSet::Next() {
  if (m_current + 1 >= int(m_view.size())) {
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
  if (row < 0 || row >= int(m_view.size()) || row == m_current) return;
  setCurrent(row);
}

QVariant TOvDataSet::Value(const QString &field) const { return Value(column(field)); }

QVariant TOvDataSet::Value(int col) const {
  if (m_state == NDataSetState::dsEdit || m_state == NDataSetState::dsInsert) return m_buffer.value(col);
  if (m_current < 0) return QVariant();
  return m_rows[m_view[m_current]].values.value(col);
}

QString TOvDataSet::AsString(const QString &field) const { return Value(field).toString(); }
double TOvDataSet::AsFloat(const QString &field) const { return Value(field).toDouble(); }
qint64 TOvDataSet::AsInteger(const QString &field) const { return Value(field).toLongLong(); }

QVariant TOvDataSet::Value(int row, int col) const {
  if (row < 0 || row >= int(m_view.size())) return QVariant();
  return m_rows[m_view[row]].values.value(col);
}

QVariant TOvDataSet::Value(int row, const QString &field) const { return Value(row, column(field)); }

void TOvDataSet::GotoBookmark(TBookmark b) {
  if (BookmarkValid(b)) setCurrent(b);
}

bool TOvDataSet::Locate(const QString &field, const QVariant &value) {
  const int c = column(field);
  for (int i = 0; i < int(m_view.size()); ++i)
    if (compareValues(m_rows[m_view[i]].values[c], value) == 0 &&
        m_rows[m_view[i]].values[c].isNull() == value.isNull()) {
      setCurrent(i);
      return true;
    }
  return false;
}

void TOvDataSet::Sort(const QString &fields, bool descending) {
  QVector<int> cols;
  for (const QString &f : fields.split(';', Qt::SkipEmptyParts)) cols << column(f.trimmed());
  const int keep = m_current >= 0 ? m_view[m_current] : -1;
  const TRow *keepRow = keep >= 0 ? &m_rows[keep] : nullptr;
  QVector<QVariant> keepValues = keepRow ? keepRow->values : QVector<QVariant>();
  m_sortFields = fields;
  m_sortDesc = descending;
  emit aboutToReset();
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const TRow &a, const TRow &b) {
    for (int c : cols) {
      int r = compareValues(a.values[c], b.values[c]);
      if (r != 0) return descending ? r > 0 : r < 0;
    }
    return false;
  });
  int newIndex = -1;
  if (keepRow) {
    for (int i = 0; i < int(m_rows.size()); ++i)
      if (m_rows[i].values == keepValues) {
        newIndex = i;
        break;
      }
  }
  rebuildView(newIndex);
  emit resetDone();
}

bool TOvDataSet::Filtered() const {
  return std::any_of(m_filters.begin(), m_filters.end(), [](const TFilter &f) { return bool(f); });
}

void TOvDataSet::SetFilter(TFilter filter, NFilterSlot slot) {
  const int keep = m_current >= 0 ? m_view[m_current] : -1;
  m_filters[slot] = std::move(filter);
  emit aboutToReset();
  rebuildView(keep);
  emit resetDone();
}

void TOvDataSet::SetRowText(TRowText rowText) {
  m_rowText = std::move(rowText);
  for (const TRow &row : m_rows) row.text = QString();
}

const QString &TOvDataSet::rowText(const TRow &row) const {
  if (m_rowText && row.text.isNull()) row.text = m_rowText(row.values);
  return row.text;
}

bool TOvDataSet::accepted(const TRow &row) const {
  for (const TFilter &filter : m_filters)
    if (filter && !filter(row.values, rowText(row))) return false;
  return true;
}

void TOvDataSet::rebuildView(int keepSource) {
  m_view.clear();
  m_view.reserve(m_rows.size());
  int current = -1;
  for (int i = 0; i < int(m_rows.size()); ++i) {
    if (!accepted(m_rows[i])) continue;
    if (i == keepSource) current = int(m_view.size());
    m_view.push_back(i);
  }
  if (current < 0 && !m_view.empty()) current = 0;
  setCurrent(current);
}

// --- editing ---------------------------------------------------------------------------------

void TOvDataSet::Append() {
  if (!Active()) RaiseError("Dataset is not open");
  if (m_readOnly) RaiseError("Dataset is read-only");
  m_buffer = QVector<QVariant>(m_fields.size());
  m_changed = QVector<bool>(m_fields.size(), false);
  m_modified = false;
  m_state = NDataSetState::dsInsert;
  emit stateChanged();
}

void TOvDataSet::Edit() {
  if (m_state == NDataSetState::dsEdit || m_state == NDataSetState::dsInsert) return;
  if (m_readOnly) RaiseError("Dataset is read-only");
  if (m_current < 0) RaiseError("Tidak ada data");
  m_buffer = m_rows[m_view[m_current]].values;
  m_changed = QVector<bool>(m_fields.size(), false);
  m_modified = false;
  m_state = NDataSetState::dsEdit;
  emit stateChanged();
}

void TOvDataSet::SetValue(const QString &field, const QVariant &value) {
  if (m_state != NDataSetState::dsEdit && m_state != NDataSetState::dsInsert) Edit();
  const int c = column(field);
  m_buffer[c] = value;
  m_changed[c] = true;
  m_modified = true;
}

QVariant TOvDataSet::OldValue(const QString &field) const {
  if (m_current < 0 || m_state == NDataSetState::dsInsert) return QVariant();
  return m_rows[m_view[m_current]].values.value(column(field));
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
    m_rows.push_back(TRow{m_buffer});
    int row = int(m_view.size());
    m_view.push_back(int(m_rows.size()) - 1);
    m_state = NDataSetState::dsBrowse;
    emit rowInserted(row);
    setCurrent(row);
  } else {
    QStringList sets, where;
    const QVector<QVariant> &old = m_rows[m_view[m_current]].values;
    for (int c = 0; c < m_fields.size(); ++c) {
      if (m_fields[c].orgTable != table) continue;
      if (m_changed[c] && m_buffer[c] != old[c])
        sets << quoteName(m_fields[c].orgName) + "=" + TOvDB::SqlLiteral(m_buffer[c]);
      if (m_fields[c].primaryKey)
        where << quoteName(m_fields[c].orgName) + "=" + TOvDB::SqlLiteral(old[c]);
    }
    if (where.isEmpty()) RaiseError("Data tidak dapat disimpan: tabel " + table + " tanpa kunci");
    if (!sets.isEmpty())
      m_db->Execute("UPDATE " + quoteName(table) + " SET " + sets.join(", ") + " WHERE " + where.join(" AND "));
    m_rows[m_view[m_current]].values = m_buffer;
    m_rows[m_view[m_current]].text = QString();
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
  emit currentChanged(m_current);
}

void TOvDataSet::Delete() {
  if (m_state == NDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (m_current < 0) return;
  if (m_readOnly) RaiseError("Dataset is read-only");
  m_state = NDataSetState::dsBrowse;
  const QString table = postTable();
  QStringList where;
  const QVector<QVariant> &old = m_rows[m_view[m_current]].values;
  for (int c = 0; c < m_fields.size(); ++c)
    if (m_fields[c].orgTable == table && m_fields[c].primaryKey)
      where << '`' + m_fields[c].orgName + "`=" + TOvDB::SqlLiteral(old[c]);
  if (where.isEmpty()) RaiseError("Data tidak dapat dihapus: tabel " + table + " tanpa kunci");
  m_db->Execute("DELETE FROM `" + table + "` WHERE " + where.join(" AND "));
  const int row = m_current;
  const int source = m_view[row];
  m_rows.erase(m_rows.begin() + source);
  m_view.erase(m_view.begin() + row);
  for (int &v : m_view)
    if (v > source) --v;
  emit rowRemoved(row);
  setCurrent(m_view.empty() ? -1 : std::min(row, int(m_view.size()) - 1));
}
