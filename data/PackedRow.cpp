/*
 * Converts column texts in the server's text form to and from QVariant values, and stores a whole
 * row in one QByteArray. A row is built either from the client library's data and length arrays or
 * from edited values through FieldText. pack lays out a three-byte head, one end offset per column
 * and the joined texts. Text finds a column's bytes from its own end and the previous column's
 * end. TRowValues turns those bytes into a value with FieldValue, by the column's kind, one column
 * at a time.
 */
#include "data/PackedRow.h"

#include <QDateTime>
#include <cstring>
#include <limits>

namespace {

int digits(const char *p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    // Any non-digit gives -1, which makes the callers' QDate or QTime invalid.
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

// "yyyy-mm-dd" at the start of the text; invalid for "0000-00-00" and anything else.
QDate parseDate(const char *data, qsizetype len) {
  if (len < 10 || data[4] != '-' || data[7] != '-') return QDate();
  return QDate(digits(data, 4), digits(data + 5, 2), digits(data + 8, 2));
}

}  // namespace

QVariant FieldValue(NFieldKind kind, const char *data, qsizetype len) {
  if (!data) return QVariant();
  switch (kind) {
  case NFieldKind::fkInteger:
    return QByteArray::fromRawData(data, len).toLongLong();
  case NFieldKind::fkBoolean:
    return QByteArray::fromRawData(data, len).toLongLong() != 0;
  case NFieldKind::fkFloat:
    return QByteArray::fromRawData(data, len).toDouble();
  case NFieldKind::fkDate: {
    QDate d = parseDate(data, len);
    return d.isValid() ? QVariant(d) : QVariant();
  }
  case NFieldKind::fkDateTime: {
    // Parsed by hand: the text parser consults the time zone on every call.
    QDate d = parseDate(data, len);
    if (!d.isValid()) return QVariant();
    // A date without a time part, or a time that does not parse, gives midnight of that date.
    QTime t = len >= 19 ? QTime(digits(data + 11, 2), digits(data + 14, 2), digits(data + 17, 2)) : QTime(0, 0);
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
  }
  case NFieldKind::fkTime:
    // Only the first 8 characters are parsed, so fractional seconds after "HH:mm:ss" are dropped.
    return QTime::fromString(QString::fromLatin1(data, std::min<qsizetype>(len, 8)), "HH:mm:ss");
  case NFieldKind::fkBlob:
    return QByteArray(data, len);
  default:
    return QString::fromUtf8(data, len);
  }
}

QByteArray FieldText(const QVariant &value) {
  if (value.isNull() || !value.isValid()) return QByteArray();
  switch (value.typeId()) {
  case QMetaType::Bool: return value.toBool() ? "1" : "0";
  case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    return QByteArray::number(value.toLongLong());
  case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::UChar:
    return QByteArray::number(value.toULongLong());
  case QMetaType::Double: case QMetaType::Float:
    return QByteArray::number(value.toDouble(), 'g', 17);
  case QMetaType::QDate: return value.toDate().toString("yyyy-MM-dd").toLatin1();
  case QMetaType::QDateTime: return value.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toLatin1();
  case QMetaType::QTime: return value.toTime().toString("HH:mm:ss").toLatin1();
  case QMetaType::QByteArray: {
    QByteArray bytes = value.toByteArray();
    // A non-null empty value becomes a non-null "", so the row stores an empty text rather than a
    // null.
    return bytes.isNull() ? QByteArray("") : bytes;
  }
  default: {
    QByteArray text = value.toString().toUtf8();
    return text.isNull() ? QByteArray("") : text;
  }
  }
}

template <typename TEnd> void TPackedRow::pack(const char *const *data, const qsizetype *lengths, int count) {
  qsizetype total = 0;
  for (int i = 0; i < count; ++i) total += lengths[i];
  // With 16-bit ends, the columns "ab", null and "xyz" give a head of 3 + 2·3 = 9 bytes and ends
  // 2, 2 with the null bit, and 5, followed by "abxyz": 14 bytes in all.
  const qsizetype head = Head + qsizetype(sizeof(TEnd)) * count;
  m_block = QByteArray(head + total, Qt::Uninitialized);
  char *out = m_block.data();
  out[0] = sizeof(TEnd) == 2 ? 0 : 1;
  const quint16 n = quint16(count);
  std::memcpy(out + 1, &n, sizeof n);
  // The top bit marks null. A null column's end repeats the previous end, so the next column's
  // text starts in the right place.
  constexpr TEnd nullBit = TEnd(TEnd(1) << (sizeof(TEnd) * 8 - 1));
  TEnd at = 0;
  for (int i = 0; i < count; ++i) {
    if (data[i]) {
      std::memcpy(out + head + at, data[i], size_t(lengths[i]));
      at = TEnd(at + lengths[i]);
    }
    const TEnd e = data[i] ? at : TEnd(at | nullBit);
    std::memcpy(out + Head + sizeof(TEnd) * i, &e, sizeof(TEnd));
  }
}

TPackedRow::TPackedRow(const char *const *data, const unsigned long *lengths, int count) {
  QVarLengthArray<qsizetype, 64> lens(count);
  qsizetype total = 0;
  for (int i = 0; i < count; ++i) {
    lens[i] = data[i] ? qsizetype(lengths[i]) : 0;
    total += lens[i];
  }
  // 16-bit ends hold offsets up to 0x7fff only, because the top bit is the null flag; rows with
  // 32768 or more bytes of text use 32-bit ends.
  if (total < 0x8000) pack<quint16>(data, lens.data(), count);
  else pack<quint32>(data, lens.data(), count);
}

TPackedRow::TPackedRow(const QVector<QVariant> &values) {
  QVector<QByteArray> texts;
  texts.reserve(values.size());
  for (const QVariant &v : values) texts.append(FieldText(v));
  QVarLengthArray<const char *, 64> data(values.size());
  QVarLengthArray<unsigned long, 64> lengths(values.size());
  for (int i = 0; i < values.size(); ++i) {
    // A null text becomes a null pointer, so it is stored as null.
    data[i] = texts[i].isNull() ? nullptr : texts[i].constData();
    lengths[i] = static_cast<unsigned long>(texts[i].size());
  }
  *this = TPackedRow(data.data(), lengths.data(), int(values.size()));
}

int TPackedRow::Count() const {
  if (m_block.isEmpty()) return 0;
  quint16 n;
  std::memcpy(&n, m_block.constData() + 1, sizeof n);
  return n;
}

qsizetype TPackedRow::endOf(int column, bool *null) const {
  if (wide()) {
    quint32 e;
    std::memcpy(&e, m_block.constData() + Head + 4 * column, 4);
    if (null) *null = e & 0x80000000u;
    return qsizetype(e & 0x7fffffffu);
  }
  quint16 e;
  std::memcpy(&e, m_block.constData() + Head + 2 * column, 2);
  if (null) *null = e & 0x8000u;
  return qsizetype(e & 0x7fffu);
}

bool TPackedRow::IsNull(int column) const {
  if (column < 0 || column >= Count()) return true;
  bool null;
  endOf(column, &null);
  return null;
}

QByteArrayView TPackedRow::Text(int column) const {
  if (column < 0 || column >= Count()) return {};
  bool null;
  const qsizetype to = endOf(column, &null);
  if (null) return {};
  // In the example above, column 2 ends at 5 and column 1 at 2 once the null bit is masked off, so
  // its text is the 3 bytes starting 9 + 2 bytes into the block.
  const qsizetype from = column == 0 ? 0 : endOf(column - 1, nullptr);
  const qsizetype texts = Head + (wide() ? 4 : 2) * qsizetype(Count());
  return QByteArrayView(m_block.constData() + texts + from, to - from);
}

QVariant TRowValues::value(int column) const {
  if (column < 0 || column >= m_fields.size() || m_row.IsNull(column)) return QVariant();
  const QByteArrayView text = m_row.Text(column);
  // Null was already ruled out; a view without a data pointer gets "" because FieldValue would
  // read a null pointer as a null value. The row and fields are held by reference and must outlive
  // this object.
  return FieldValue(m_fields[column].kind, text.data() ? text.data() : "", text.size());
}

QVector<QVariant> TRowValues::ToVector() const {
  QVector<QVariant> values(m_fields.size());
  for (int c = 0; c < m_fields.size(); ++c) values[c] = value(c);
  return values;
}
