/*
 * Evaluates the bracketed expressions in report texts. A string is first tokenized in full. A
 * recursive-descent evaluator then computes values as it parses, from or/and through comparison, +
 * and -, * and /, and unary minus and not, down to literals, fields, variables and calls. Fields
 * and variables come from the scope's input and current row, and aggregates replay their
 * argument's tokens once per row. ExpandReportText evaluates each [...] in a text and formats the
 * result; syntax and lookup errors are raised as EOvError quoting the expression.
 */
#include "reportengine/ReportExpression.h"

#include "data/OvFunctions.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <vector>

namespace {

enum class NToken { tkNumber, tkString, tkName, tkQuotedName, tkOperator, tkEnd };

struct TToken {
  NToken kind;
  QString text;
  double number = 0;
};

// Every parse and lookup error goes through here, so each message quotes the whole expression
// text.
[[noreturn]] void fail(const QString &expression, const QString &reason) {
  throw EOvError(QString("Ekspresi [%1] tidak valid: %2").arg(expression, reason));
}

std::vector<TToken> tokenize(const QString &s) {
  std::vector<TToken> tokens;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    QChar c = s[i];
    if (c.isSpace()) { ++i; continue; }
    if (c.isDigit()) {
      int start = i;
      while (i < n && (s[i].isDigit() || s[i] == '.')) ++i;
      bool ok = false;
      double v = s.mid(start, i - start).toDouble(&ok);
      if (!ok) fail(s, QString("angka \"%1\" salah").arg(s.mid(start, i - start)));
      tokens.push_back({NToken::tkNumber, s.mid(start, i - start), v});
    } else if (c == '\'' || c == '"') {
      // 'text' is a string, "name" a field name; a doubled quote stands for itself.
      QString text;
      ++i;
      for (;;) {
        if (i >= n) fail(s, QString("tanda kutip %1 tanpa penutup").arg(c));
        if (s[i] == c) {
          // Example: 'it''s' yields the text it's.
          if (i + 1 < n && s[i + 1] == c) { text += c; i += 2; continue; }
          ++i;
          break;
        }
        text += s[i++];
      }
      // Single quotes give a string literal; double quotes give a field name, read from the detail
      // alias unless an alias and a dot come before it.
      tokens.push_back({c == '\'' ? NToken::tkString : NToken::tkQuotedName, text});
    } else if (c.isLetter() || c == '_') {
      int start = i;
      while (i < n && (s[i].isLetterOrNumber() || s[i] == '_')) ++i;
      tokens.push_back({NToken::tkName, s.mid(start, i - start)});
    } else {
      QString two = s.mid(i, 2);
      // Two-character operators are checked first so that "<=" is not read as "<" followed by "=".
      if (two == "<>" || two == "<=" || two == ">=") {
        tokens.push_back({NToken::tkOperator, two});
        i += 2;
      } else if (QString("+-*/=<>(),.").contains(c)) {
        tokens.push_back({NToken::tkOperator, QString(c)});
        ++i;
      } else {
        fail(s, QString("tanda \"%1\" tidak dikenal").arg(c));
      }
    }
  }
  // The end token lets peek look one past the last real token; run requires the parse to stop
  // exactly there.
  tokens.push_back({NToken::tkEnd, QString()});
  return tokens;
}

bool toNumber(const QVariant &v, double &out) {
  // Numeric and bool variants convert directly, so true becomes 1. Strings and byte arrays convert
  // only when their trimmed text parses as a number. Dates and every other type are not numbers.
  switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Bool:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
      out = v.toDouble();
      return true;
    case QMetaType::QString: case QMetaType::QByteArray: {
      bool ok = false;
      out = v.toString().trimmed().toDouble(&ok);
      return ok;
    }
    default:
      return false;
  }
}

// Null values, non-numeric strings and other types count as 0 in arithmetic.
double numberOrZero(const QVariant &v) {
  double d = 0;
  return toNumber(v, d) ? d : 0;
}

// Evaluates while parsing; aggregates re-read their argument once per row by going back to where
// it starts.
class TEvaluator {
public:
  TEvaluator(const QString &text, const TExpressionScope &scope)
    : m_text(text), m_tokens(tokenize(text)), m_scope(scope) {}

  QVariant run() {
    QVariant v = orExpr();
    // Leftover tokens, as in "1 2", are rejected here.
    if (peek().kind != NToken::tkEnd) fail(m_text, QString("tidak diharapkan \"%1\"").arg(peek().text));
    return v;
  }

private:
  const TToken &peek() const { return m_tokens[m_pos]; }
  bool isOp(const char *op) const { return peek().kind == NToken::tkOperator && peek().text == QLatin1String(op); }
  bool isWord(const char *w) const {
    return peek().kind == NToken::tkName && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  void expect(const char *op) {
    if (!isOp(op)) fail(m_text, QString("\"%1\" diharapkan").arg(op));
    ++m_pos;
  }

  QVariant orExpr() {
    QVariant v = andExpr();
    // The keywords are matched ignoring case, and both sides are always evaluated; the result is a
    // bool.
    while (isWord("or")) {
      ++m_pos;
      QVariant r = andExpr();
      v = ReportValueIsTrue(v) || ReportValueIsTrue(r);
    }
    return v;
  }
  QVariant andExpr() {
    QVariant v = compare();
    while (isWord("and")) {
      ++m_pos;
      QVariant r = compare();
      v = ReportValueIsTrue(v) && ReportValueIsTrue(r);
    }
    return v;
  }
  QVariant compare() {
    QVariant l = additive();
    // At most one comparison is taken before returning, so in "a = b = c" the second "=" is left
    // over and run rejects it.
    for (const char *op : {"=", "<>", "<=", ">=", "<", ">"}) {
      if (!isOp(op)) continue;
      ++m_pos;
      QVariant r = additive();
      int c;
      double a, b;
      // Two numbers, including numeric strings, compare as numbers; two nulls are equal; anything
      // else compares as text ignoring case. Example: '10' < '9' compares 10 with 9 and is false.
      if (toNumber(l, a) && toNumber(r, b)) c = a < b ? -1 : (a > b ? 1 : 0);
      else if (l.isNull() && r.isNull()) c = 0;
      else c = l.toString().compare(r.toString(), Qt::CaseInsensitive);
      QString o = op;
      if (o == "=") return c == 0;
      if (o == "<>") return c != 0;
      if (o == "<=") return c <= 0;
      if (o == ">=") return c >= 0;
      if (o == "<") return c < 0;
      return c > 0;
    }
    return l;
  }
  QVariant additive() {
    QVariant v = multiplicative();
    while (isOp("+") || isOp("-")) {
      bool plus = isOp("+");
      ++m_pos;
      QVariant r = multiplicative();
      double a, b;
      // Null counts as a number here, so a missing field adds as 0. When either side is other
      // text, + joins both sides' default formatting: 'No. ' + 5 gives "No. 5".
      bool numeric = (toNumber(v, a) || v.isNull()) && (toNumber(r, b) || r.isNull());
      if (numeric) v = plus ? numberOrZero(v) + numberOrZero(r) : numberOrZero(v) - numberOrZero(r);
      else if (plus) v = FormatReportValue(v, {}, m_scope.locale) + FormatReportValue(r, {}, m_scope.locale);
      else fail(m_text, "\"-\" memerlukan angka");
    }
    return v;
  }
  QVariant multiplicative() {
    QVariant v = unary();
    while (isOp("*") || isOp("/")) {
      bool times = isOp("*");
      ++m_pos;
      // Operands that are not numbers count as 0.
      double a = numberOrZero(v), b = numberOrZero(unary());
      if (times) v = a * b;
      else v = b == 0 ? QVariant() : QVariant(a / b);  // a division by zero prints empty
    }
    return v;
  }
  QVariant unary() {
    // Unary minus and not bind tighter than * and / and can nest: "--2" gives 2.
    if (isOp("-")) { ++m_pos; return -numberOrZero(unary()); }
    if (isWord("not")) { ++m_pos; return !ReportValueIsTrue(unary()); }
    return primary();
  }

  QVariant primary() {
    TToken t = peek();
    switch (t.kind) {
      case NToken::tkNumber: ++m_pos; return t.number;
      case NToken::tkString: ++m_pos; return t.text;
      // A bare "name" reads the detail data set at the scope's row.
      case NToken::tkQuotedName: ++m_pos; return field(m_scope.detailAlias, t.text);
      case NToken::tkOperator:
        if (t.text == "(") {
          ++m_pos;
          QVariant v = orExpr();
          expect(")");
          return v;
        }
        fail(m_text, QString("tidak diharapkan \"%1\"").arg(t.text));
      case NToken::tkEnd: fail(m_text, "ekspresi tidak lengkap");
      case NToken::tkName: break;
    }
    ++m_pos;
    // A name followed by "(" is a call, and one followed by "." is a field of the data set with
    // that alias. True and false are literals, and any other name is a variable.
    if (isOp("(")) return function(t.text);
    if (isOp(".")) {
      ++m_pos;
      TToken f = peek();
      if (f.kind != NToken::tkName && f.kind != NToken::tkQuotedName) fail(m_text, "nama kolom diharapkan setelah \".\"");
      ++m_pos;
      return field(t.text, f.text);
    }
    if (t.text.compare("true", Qt::CaseInsensitive) == 0) return true;
    if (t.text.compare("false", Qt::CaseInsensitive) == 0) return false;
    return variable(t.text);
  }

  QVariant field(const QString &alias, const QString &name) {
    const TReportData *data = m_scope.input ? m_scope.input->dataSet(alias) : nullptr;
    if (!data) fail(m_text, QString("data \"%1\" tidak dikenal").arg(alias));
    int column = data->fieldIndex(name);
    if (column < 0) fail(m_text, QString("kolom \"%1\" tidak ada pada data \"%2\"").arg(name, alias));
    // Only the detail data set follows the scope's row; any other data set is read at its first
    // row. A row outside the data gives null rather than an error.
    int row = alias.compare(m_scope.detailAlias, Qt::CaseInsensitive) == 0 ? m_scope.row : 0;
    if (row < 0 || row >= data->rowCount()) return {};
    return data->value(row, column);
  }

  QVariant variable(const QString &name) {
    QVariant value;
    // The input's variable callback is asked first, so it can supply names before the built-ins
    // such as PAGE and DATE.
    if (m_scope.input && m_scope.input->variable && m_scope.input->variable(name, value)) return value;
    QString n = name.toUpper();
    if (n == "PAGE") return m_scope.page;
    if (n == "PAGES") return m_scope.pages;
    if (n == "LINE") return m_scope.line;
    if (n == "DATE") return QDate::currentDate();
    if (n == "TIME") return QTime::currentTime().toString("HH:mm");
    if (n == "NOW") return QDateTime::currentDateTime();
    // LOGO is true when the input carries a non-empty logo.
    if (n == "LOGO") return m_scope.input && !m_scope.input->logo.isEmpty();
    return value;  // unknown variables print empty
  }

  std::vector<QVariant> arguments() {
    expect("(");
    std::vector<QVariant> args;
    if (!isOp(")")) {
      args.push_back(orExpr());
      while (isOp(",")) { ++m_pos; args.push_back(orExpr()); }
    }
    expect(")");
    return args;
  }

  // Evaluates the argument of an aggregate once per row of the range, or of every row of the data
  // set named first ("SUM('Laporan', Laporan.total)").
  QVariant aggregate(const QString &name) {
    expect("(");
    const TExpressionScope saved = m_scope;
    // A leading string literal followed by a comma names a data set, and COUNT also accepts one
    // followed by ")". All rows of that set then become the range. The token at m_pos + 1 exists
    // because the end token always follows a string.
    if (peek().kind == NToken::tkString &&
        (m_tokens[m_pos + 1].text == "," || (name == "COUNT" && m_tokens[m_pos + 1].text == ")"))) {
      const QString alias = peek().text;
      const TReportData *data = m_scope.input ? m_scope.input->dataSet(alias) : nullptr;
      if (!data) fail(m_text, QString("data \"%1\" tidak dikenal").arg(alias));
      m_scope.detailAlias = alias;
      m_scope.rangeFirst = 0;
      m_scope.rangeEnd = data->rowCount();
      m_pos += m_tokens[m_pos + 1].text == "," ? 2 : 1;
    }
    const int argStart = m_pos;
    double sum = 0, best = 0;
    int count = 0;
    // With no argument, count is the number of rows in the range and SUM gives 0.
    if (isOp(")")) {
      count = m_scope.rangeEnd - m_scope.rangeFirst;
    } else {
      int end = argStart;
      for (int row = m_scope.rangeFirst; row < m_scope.rangeEnd; ++row) {
        // The argument's tokens are replayed for each row by rewinding m_pos and setting the row,
        // so field references inside read that row.
        m_pos = argStart;
        m_scope.row = row;
        QVariant v = orExpr();
        end = m_pos;
        double d;
        // Null and non-numeric values are neither summed nor counted. Example: row values 4, null,
        // 'x' and 6 give SUM 10, COUNT 2, AVG 5, MIN 4 and MAX 6.
        if (v.isNull() || !toNumber(v, d)) continue;
        if (count == 0 || (name == "MIN" ? d < best : d > best)) best = d;
        sum += d;
        ++count;
      }
      // With an empty range, the argument is still parsed once so that m_pos reaches the closing
      // bracket.
      if (m_scope.rangeFirst >= m_scope.rangeEnd) orExpr();  // still checks the syntax
      else m_pos = end;
    }
    // Restores the outer scope so that the aggregate's range, alias and row do not carry into the
    // rest of the expression.
    m_scope = saved;
    expect(")");
    if (name == "COUNT") return count;
    if (name == "SUM") return sum;
    // With no numeric values, AVG, MIN and MAX give null, which prints empty.
    if (count == 0) return {};
    if (name == "AVG") return sum / count;
    return best;
  }

  QVariant function(const QString &rawName) {
    QString name = rawName.toUpper();
    if (name == "SUM" || name == "COUNT" || name == "AVG" || name == "MIN" || name == "MAX")
      return aggregate(name);
    std::vector<QVariant> a = arguments();
    auto need = [&](size_t n) {
      if (a.size() != n) fail(m_text, QString("%1 memerlukan %2 argumen").arg(name).arg(n));
    };
    if (name == "IIF") { need(3); return ReportValueIsTrue(a[0]) ? a[1] : a[2]; }
    if (name == "UPPER") { need(1); return a[0].toString().toUpper(); }
    if (name == "LOWER") { need(1); return a[0].toString().toLower(); }
    if (name == "TRIM") { need(1); return a[0].toString().trimmed(); }
    if (name == "ROUND") {
      need(2);
      // The second argument is the number of decimals. ROUND(3.14159, 2) multiplies by 100, rounds
      // 314.159 to 314 and divides back to 3.14; a negative count rounds to tens, hundreds and so
      // on.
      double f = std::pow(10.0, numberOrZero(a[1]));
      return std::round(numberOrZero(a[0]) * f) / f;
    }
    if (name == "FORMATNUMBER") {
      // One argument formats with up to four decimals; a second argument, truncated to an int,
      // sets the decimal count.
      if (a.size() == 1) return FormatReportValue(a[0], "number:auto", m_scope.locale);
      need(2);
      return FormatReportValue(a[0], QString("number:%1").arg(int(numberOrZero(a[1]))), m_scope.locale);
    }
    // The second argument is a Qt date format pattern such as 'dd MMMM yyyy'.
    if (name == "FORMATDATE") { need(2); return FormatReportValue(a[0], "date:" + a[1].toString(), m_scope.locale); }
    fail(m_text, QString("fungsi %1 tidak dikenal").arg(rawName));
  }

  QString m_text;
  std::vector<TToken> m_tokens;
  int m_pos = 0;
  TExpressionScope m_scope;
};

QDateTime toDateTime(const QVariant &v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  // Dates become midnight. Strings are tried as an ISO date-time, then as an ISO date; anything
  // else gives an invalid QDateTime.
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  QString s = v.toString().trimmed();
  QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
  if (!dt.isValid()) dt = QDate::fromString(s, Qt::ISODate).startOfDay();
  return dt;
}

}  // namespace

bool ReportValueIsTrue(const QVariant &value) {
  double d;
  // Numbers are true unless 0, and numeric strings count as numbers, so '0' is false. Other text
  // is true unless it is empty or "false" in any case.
  if (value.isNull()) return false;
  if (toNumber(value, d)) return d != 0;
  QString s = value.toString().trimmed();
  return !s.isEmpty() && s.compare("false", Qt::CaseInsensitive) != 0;
}

QVariant EvaluateReportExpression(const QString &expression, const TExpressionScope &scope) {
  return TEvaluator(expression, scope).run();
}

QString FormatReportValue(const QVariant &value, const QString &format, const QLocale &locale) {
  // Null and invalid values format as empty text.
  if (value.isNull() || !value.isValid()) return {};
  QString kind = format.section(':', 0, 0).trimmed().toLower();
  QString arg = format.section(':', 1);
  double d;
  if (kind == "number" && toNumber(value, d)) {
    // An empty argument gives 0 decimals, and an argument that is not a number also gives 0
    // through toInt; the locale supplies the separators.
    if (arg.trimmed() != "auto") return locale.toString(d, 'f', arg.isEmpty() ? 0 : arg.toInt());
    // As many decimals as the value has, up to four.
    QString s = locale.toString(d, 'f', 4);
    while (s.endsWith('0')) s.chop(1);
    // Example with a comma locale: 12.5 becomes "12,5000", then "12,5"; 3 becomes "3,0000", then
    // "3,", then "3".
    if (s.endsWith(locale.decimalPoint())) s.chop(locale.decimalPoint().size());
    return s;
  }
  // A date format whose value cannot be read as a date falls through to the default formatting
  // below.
  if (kind == "date" || kind == "datetime") {
    QDateTime dt = toDateTime(value);
    if (dt.isValid()) {
      if (arg.isEmpty()) arg = kind == "date" ? "dd/MM/yyyy" : "dd/MM/yyyy HH:mm";
      return locale.toString(dt, arg);
    }
  }
  switch (value.typeId()) {
    // Without a number format, floats get up to four decimals with trailing zeros dropped, using
    // "." rather than the locale. Example: -0.00001 gives "-0.0000", then "-0", then "0".
    case QMetaType::Double: case QMetaType::Float: {
      QString s = QString::number(value.toDouble(), 'f', 4);
      while (s.endsWith('0')) s.chop(1);
      if (s.endsWith('.')) s.chop(1);
      return s == "-0" ? "0" : s;
    }
    case QMetaType::QDate: return value.toDate().toString("dd/MM/yyyy");
    case QMetaType::QDateTime: return value.toDateTime().toString("dd/MM/yyyy HH:mm");
    default: return value.toString();
  }
}

QString ExpandReportText(const QString &text, const TExpressionScope &scope, const QString &format) {
  QString out;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    if (text[i] != '[') { out += text[i]; continue; }
    // "[[" writes a literal "["; a "]" outside any expression is copied as it stands.
    if (i + 1 < n && text[i + 1] == '[') { out += '['; ++i; continue; }
    // Find the closing bracket, skipping brackets inside quotes.
    int j = i + 1;
    QChar quote;
    for (; j < n; ++j) {
      // A quote opened by ' closes only at the next ', so a " or ] inside it is ordinary text.
      if (!quote.isNull()) { if (text[j] == quote) quote = QChar(); }
      else if (text[j] == '\'' || text[j] == '"') quote = text[j];
      else if (text[j] == ']') break;
    }
    if (j >= n) throw EOvError(QString("Ekspresi tanpa tanda ] penutup dalam teks \"%1\"").arg(text));
    // The caller's format applies to the value of every expression in the text.
    out += FormatReportValue(EvaluateReportExpression(text.mid(i + 1, j - i - 1), scope), format, scope.locale);
    i = j;
  }
  return out;
}
