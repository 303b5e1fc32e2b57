/*
 * Gives report data sources a common way to find a column by name, including the second or later
 * copy of a repeated name, and to report a column's kind and decimals. A generic source takes the
 * kind from its first non-null value. A TOvDataSet source instead reads kind and decimals from its
 * field description. Named data sets of a report input are found by alias without regard to case.
 */
#include "reportengine/ReportData.h"

#include "data/OvDataSet.h"

// Example: with fields nofaktur, diskpersen, kodebarang and diskpersen, the name "diskpersen_2"
// finds no exact match. It gives base "diskpersen" and occurrence 2, and returns index 3. A field
// literally named "x_2" is still found by the first loop.
int TReportData::fieldIndex(const QString &name) const {
  for (int i = 0; i < fieldCount(); ++i)
    if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  // A query joining header and lines can give one name twice: "diskpersen_2" is the second one.
  int mark = int(name.lastIndexOf('_'));
  bool ok = false;
  int occurrence = mark > 0 ? name.mid(mark + 1).toInt(&ok) : 0;
  // No underscore, a leading underscore, a non-number after it, or an occurrence below 2 all give
  // -1, so "diskpersen_1" is not found this way.
  if (!ok || occurrence < 2) return -1;
  const QString base = name.left(mark);
  for (int i = 0; i < fieldCount(); ++i)
    if (fieldName(i).compare(base, Qt::CaseInsensitive) == 0 && --occurrence == 0) return i;
  return -1;
}

NFieldKind TReportData::fieldKind(int column) const {
  // The first non-null value decides the kind; no rows, or only nulls, give fkString.
  for (int r = 0; r < rowCount(); ++r) {
    const QVariant v = value(r, column);
    if (v.isNull()) continue;
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::ULongLong: return NFieldKind::fkInteger;
      case QMetaType::Double: return NFieldKind::fkFloat;
      case QMetaType::QDate: return NFieldKind::fkDate;
      case QMetaType::QDateTime: return NFieldKind::fkDateTime;
      case QMetaType::Bool: return NFieldKind::fkBoolean;
      default: return NFieldKind::fkString;
    }
  }
  return NFieldKind::fkString;
}

// Returns -1 for a float column and 0 for any other kind.
int TReportData::fieldDecimals(int column) const { return fieldKind(column) == NFieldKind::fkFloat ? -1 : 0; }

// For a TOvDataSet, the kind and decimals come from its field description rather than from sampled
// values.
NFieldKind TReportDataSetSource::fieldKind(int column) const { return m_ds->Field(column).kind; }
int TReportDataSetSource::fieldDecimals(int column) const { return m_ds->Field(column).decimals; }

int TReportDataSetSource::fieldCount() const { return m_ds->FieldCount(); }
QString TReportDataSetSource::fieldName(int column) const { return m_ds->Field(column).name; }
int TReportDataSetSource::rowCount() const { return m_ds->RecordCount(); }
QVariant TReportDataSetSource::value(int row, int column) const { return m_ds->Value(row, column); }

// The alias is matched without regard to case. The first match is returned, or nullptr when there
// is none.
const TReportData *TReportInput::dataSet(const QString &alias) const {
  for (const auto &[name, data] : dataSets)
    if (name.compare(alias, Qt::CaseInsensitive) == 0) return data;
  return nullptr;
}
