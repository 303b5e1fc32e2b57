#pragma once
// A fetched row kept as the server sent it: one block holding where each column's text ends,
// followed by the texts. A value is made from its text when asked, so a list of 200,000 rows
// costs about what its rows took on the wire instead of a variant per cell.

#include "data/FieldDef.h"

#include <QByteArray>
#include <QVariant>
#include <QVarLengthArray>
#include <QVector>

// The value of a column's text as the server sends it (null data: a null value).
QVariant FieldValue(NFieldKind kind, const char *data, qsizetype length);
// The text the server would send for a value (the inverse of FieldValue); null for a null value.
QByteArray FieldText(const QVariant &value);

class TPackedRow {
public:
  TPackedRow() = default;
  // Columns as the client library gives them: null pointers are null values.
  TPackedRow(const char *const *data, const unsigned long *lengths, int count);
  // Values as an edit left them (kept as the server would send them back).
  explicit TPackedRow(const QVector<QVariant> &values);

  int Count() const;
  bool IsNull(int column) const;
  QByteArrayView Text(int column) const;  // empty for null
  // Heap bytes the row holds (its block), for measuring.
  qsizetype Bytes() const { return m_block.capacity(); }

private:
  static constexpr qsizetype Head = 3;
  template <typename TEnd> void pack(const char *const *data, const qsizetype *lengths, int count);
  qsizetype endOf(int column, bool *null) const;
  bool wide() const { return !m_block.isEmpty() && m_block.front() != 0; }

  // Byte 0: 0 when the column ends are 16-bit, 1 when 32-bit; bytes 1-2: the number of columns;
  // then where each column's text ends (top bit: null), then the texts.
  QByteArray m_block;
};

// The values of one packed row, made one at a time: what a filter or a row-text function sees.
class TRowValues {
public:
  TRowValues(const TPackedRow &row, const QVector<TFieldDef> &fields) : m_row(row), m_fields(fields) {}
  int size() const { return int(m_fields.size()); }
  QVariant value(int column) const;  // null out of range
  QVariant operator[](int column) const { return value(column); }
  QVector<QVariant> ToVector() const;
  operator QVector<QVariant>() const { return ToVector(); }

private:
  const TPackedRow &m_row;
  const QVector<TFieldDef> &m_fields;
};
