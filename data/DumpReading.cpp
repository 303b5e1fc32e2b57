#include "data/DumpReading.h"

#include "data/OvFunctions.h"

#include <QByteArrayView>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

// Counts the rows of one INSERT statement as its text arrives (the dump program writes a statement
// on one line or a row per line): the parenthesised groups after VALUES, outside quoted text.
class TInsertRows {
public:
  // Feeds text of the statement; true once the statement has ended.
  bool Feed(const QByteArray &text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
      const char c = text[i];
      if (m_quote) {
        if (c == '\\') ++i;
        else if (c == m_quote) m_quote = 0;
      } else if (c == '\'' || c == '"' || c == '`') {
        m_quote = c;
      } else if (c == '(') {
        if (m_depth++ == 0) ++m_rows;
      } else if (c == ')') {
        --m_depth;
      } else if (c == ';' && m_depth == 0) {
        return true;
      }
    }
    return false;
  }
  qint64 Rows() const { return m_rows; }
private:
  qint64 m_rows = 0;
  int m_depth = 0;
  char m_quote = 0;
};

// The statements of a dump as the command-line client reads them: delimiter lines, quoted text,
// comments and versioned comments (whose text runs) taken apart; each statement as its words (bare
// and quoted names, in lower case) and what follows each word.
class TDumpScanner {
public:
  explicit TDumpScanner(QByteArray text) : m_text(std::move(text)) {}

  struct TWord {
    QString text;
    bool quoted = false;
    bool qualifies = false;  // followed by '.': a database (or table) part of a name
  };
  // The next statement's words; false at the end of the dump. Raises EOvError on a client command.
  bool Next(QList<TWord> &words, QByteArray &statement);
  // Whether a backslash escapes the next character in quoted text, as the server's sql_mode says
  // (the client splits statements by the same rule).
  void SetBackslashEscapes(bool escapes) { m_escapes = escapes; }

private:
  bool atLineStart() const;
  bool startsWith(QByteArrayView s) const { return QByteArrayView(m_text).sliced(m_pos).startsWith(s); }
  void skipComment();
  QByteArray m_text;
  qsizetype m_pos = 0;
  QByteArray m_delimiter = ";";
  bool m_escapes = true;
};

bool TDumpScanner::atLineStart() const {
  for (qsizetype i = m_pos - 1; i >= 0; --i) {
    if (m_text[i] == '\n') return true;
    if (m_text[i] != ' ' && m_text[i] != '\t' && m_text[i] != '\r') return false;
  }
  return true;
}

void TDumpScanner::skipComment() {
  const qsizetype end = m_text.indexOf("*/", m_pos + 2);
  m_pos = end < 0 ? m_text.size() : end + 2;
}

bool TDumpScanner::Next(QList<TWord> &words, QByteArray &statement) {
  words.clear();
  qsizetype start = m_pos;
  auto refuse = [&](const QString &what) {
    RaiseError(what + ": " + QString::fromUtf8(m_text.mid(start, m_pos - start + 20).trimmed().left(80)));
  };
  const qsizetype n = m_text.size();
  bool afterWord = false;
  while (m_pos < n) {
    const char c = m_text[m_pos];
    if ((c == 'd' || c == 'D') && words.isEmpty() && atLineStart() && m_text.mid(m_pos, 9).toLower() == "delimiter") {
      const qsizetype eol = m_text.indexOf('\n', m_pos);
      const QByteArray rest = m_text.mid(m_pos + 9, (eol < 0 ? n : eol) - m_pos - 9).trimmed();
      if (rest.isEmpty() || rest.contains(' ')) refuse("Perintah DELIMITER tidak dikenal");
      m_delimiter = rest;
      m_pos = eol < 0 ? n : eol + 1;
      start = m_pos;  // the client's own line is no part of the next statement
      continue;
    }
    if (startsWith(m_delimiter)) {
      m_pos += m_delimiter.size();
      statement = m_text.mid(start, m_pos - start);
      if (!words.isEmpty()) return true;
      continue;
    }
    if (startsWith("/*M!999999\\- enable the sandbox mode")) {
      skipComment();  // the dump program's own first line: the client takes it as sandbox mode
    } else if (startsWith("/*!") || startsWith("/*M!")) {
      m_pos += startsWith("/*!") ? 3 : 4;
      while (m_pos < n && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;  // the version; the text runs
    } else if (startsWith("*/")) {
      m_pos += 2;
    } else if (startsWith("/*")) {
      skipComment();
    } else if (startsWith("-- ") || startsWith("--\t") || startsWith("--\n") || c == '#') {
      const qsizetype eol = m_text.indexOf('\n', m_pos);
      m_pos = eol < 0 ? n : eol + 1;
    } else if (c == '\\') {
      refuse("File backup berisi perintah klien");
    } else if (c == '\'' || c == '"' || c == '`') {
      qsizetype i = m_pos + 1;
      QByteArray text;
      for (; i < n; ++i) {
        if (m_text[i] == '\\' && c != '`' && m_escapes) {
          text += m_text.mid(i, 2);
          ++i;
        } else if (m_text[i] == c) {
          if (i + 1 < n && m_text[i + 1] == c) {
            text += c;
            ++i;
          } else {
            break;
          }
        } else {
          text += m_text[i];
        }
      }
      m_pos = i + 1;
      if (c == '`') words.append({QString::fromUtf8(text).toLower(), true, false});
    } else if (QChar::fromLatin1(c).isLetterOrNumber() || c == '_' || c == '$' || uchar(c) >= 0x80) {
      qsizetype i = m_pos;
      while (i < n && (QChar::fromLatin1(m_text[i]).isLetterOrNumber() || m_text[i] == '_' || m_text[i] == '$' ||
                       uchar(m_text[i]) >= 0x80))
        ++i;
      words.append({QString::fromUtf8(m_text.mid(m_pos, i - m_pos)).toLower(), false, false});
      m_pos = i;
    } else {
      // Blanks and comments may stand between a name and its dot; anything else ends the name.
      if (c == '.' && afterWord) words.last().qualifies = true;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') afterWord = false;
      ++m_pos;
      continue;
    }
    if (c == '`' || QChar::fromLatin1(c).isLetterOrNumber() || c == '_' || c == '$' || uchar(c) >= 0x80)
      afterWord = !words.isEmpty();
    else if (c == '\'' || c == '"')
      afterWord = false;
  }
  statement = m_text.mid(start);
  return !words.isEmpty();
}

// The statements a dump of this program's tables, routines and triggers is made of, by their first
// words; a second word of "" admits any.
bool admitted(const QList<TDumpScanner::TWord> &w) {
  static const QSet<QString> alone{"insert", "replace", "lock", "unlock", "commit", "start", "delete", "update",
                                    "truncate"};
  static const QSet<QString> created{"table", "procedure", "function", "trigger", "view", "algorithm", "definer",
                                     "sql", "or", "temporary", "index", "unique"};
  static const QSet<QString> dropped{"table", "view", "procedure", "function", "trigger", "index", "temporary"};
  const QString first = w[0].quoted ? QString() : w[0].text;
  const QString second = w.size() > 1 && !w[1].quoted ? w[1].text : QString();
  if (alone.contains(first)) return true;
  if (first == "set") return second != "password" && second != "statement" && second != "role" && second != "default";
  if (first == "create") return created.contains(second);
  if (first == "drop") return dropped.contains(second);
  if (first == "alter") return second == "table";
  return false;
}

// Follows the sql_mode statements a dump is made of: saved into a variable, set to a quoted value,
// set back from a saved variable. Whether backslashes escape follows from them; any other statement
// that names sql_mode or the mode without escapes cannot be followed and is refused.
class TSqlModeTracker {
public:
  // False when the statement changes the mode in a way that cannot be followed.
  bool Follow(const QByteArray &statement, bool &escapes) {
    static const QRegularExpression sandboxLine(R"(/\*M!999999\\- enable the sandbox mode \*/)");
    static const QRegularExpression marker(R"(/\*M?!\d*|\*/)");
    QString text = QString::fromUtf8(statement).remove(sandboxLine).remove(marker).trimmed();
    while (text.endsWith(';')) text = text.chopped(1).trimmed();
    if (!text.contains("sql_mode", Qt::CaseInsensitive))
      return !text.contains("no_backslash_escapes", Qt::CaseInsensitive);
    static const QRegularExpression set(R"(^SET\s+)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(
      R"(\G(?:@(\w+)\s*=\s*@@sql_mode|(?:SESSION\s+)?sql_mode\s*=\s*(?:'([^'\\]*)'|@(\w+)))\s*(,\s*|$))",
      QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = set.match(text);
    if (!m.hasMatch()) return false;
    for (qsizetype pos = m.capturedEnd(); pos < text.size();) {
      m = assignment.match(text, pos);
      if (!m.hasMatch() || m.capturedStart() != pos) return false;
      if (m.capturedLength(1)) m_saved[m.captured(1).toLower()] = escapes;
      else if (m.capturedLength(3) && !m_saved.contains(m.captured(3).toLower())) return false;
      else if (m.capturedLength(3)) escapes = m_saved[m.captured(3).toLower()];
      else escapes = !m.captured(2).contains("no_backslash_escapes", Qt::CaseInsensitive);
      pos = m.capturedEnd();
    }
    return true;
  }
private:
  QHash<QString, bool> m_saved;
};

QByteArray readAll(const QString &fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + fileName);
  return f.readAll();
}

}  // namespace

QHash<QString, qint64> CountDumpRows(const QString &dumpFile) {
  QFile f(dumpFile);
  if (!f.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + dumpFile);
  QHash<QString, qint64> counts;
  std::optional<TInsertRows> insert;
  QString table;
  while (!f.atEnd()) {
    const QByteArray line = f.readLine();
    if (insert) {
      if (insert->Feed(line, 0)) {
        counts[table] += insert->Rows();
        insert.reset();
      }
      continue;
    }
    if (!line.startsWith("INSERT INTO `")) continue;
    qsizetype i = 13;
    QByteArray name;
    for (; i < line.size(); ++i) {
      if (line[i] == '`') {
        if (i + 1 < line.size() && line[i + 1] == '`') ++i;
        else break;
      }
      name += line[i];
    }
    const qsizetype values = line.indexOf(" VALUES", i);
    if (values < 0) continue;
    table = QString::fromUtf8(name);
    insert.emplace();
    if (insert->Feed(line, values)) {
      counts[table] += insert->Rows();
      insert.reset();
    }
  }
  if (f.error() != QFile::NoError) RaiseError("Tidak dapat membaca " + dumpFile);
  return counts;
}

QByteArray WriteRowCounts(const QHash<QString, qint64> &counts) {
  QStringList tables = counts.keys();
  tables.sort();
  QByteArray text;
  for (const QString &t : tables) text += t.toUtf8() + '\t' + QByteArray::number(counts[t]) + '\n';
  return text;
}

QHash<QString, qint64> ReadRowCounts(const QByteArray &text) {
  QHash<QString, qint64> counts;
  for (const QByteArray &line : text.split('\n')) {
    if (line.isEmpty()) continue;
    const QList<QByteArray> parts = line.split('\t');
    bool ok = false;
    const qint64 rows = parts.size() == 2 ? parts[1].toLongLong(&ok) : -1;
    if (!ok || rows < 0 || parts[0].isEmpty()) RaiseError("Catatan jumlah baris dalam arsip backup rusak.");
    counts.insert(QString::fromUtf8(parts[0]), rows);
  }
  return counts;
}

void CheckDumpStaysInside(const QString &dumpFile, const QStringList &otherDatabases) {
  QSet<QString> others;
  for (const QString &d : otherDatabases) others.insert(d.toLower());
  TDumpScanner scanner(readAll(dumpFile));
  TSqlModeTracker modes;
  bool escapes = true;
  QList<TDumpScanner::TWord> words;
  QByteArray statement;
  auto refuse = [&](const QString &why) {
    RaiseError(why + ": " + QString::fromUtf8(statement.trimmed().left(80)));
  };
  while (scanner.Next(words, statement)) {
    if (!admitted(words)) refuse("File backup berisi perintah yang bukan bagian dari backup database");
    // Quoted text ends where the server's sql_mode says; a change of it that cannot be followed
    // would let this reading and the server's part ways.
    if (!modes.Follow(statement, escapes)) refuse("File backup mengubah sql_mode dengan cara yang tidak dikenal");
    scanner.SetBackslashEscapes(escapes);
    for (const auto &w : words) {
      if (w.qualifies && others.contains(w.text)) refuse("File backup menulis ke database lain");
      if (!w.quoted && (w.text == "prepare" || w.text == "execute" || w.text == "deallocate"))
        refuse("File backup berisi SQL dinamis");
    }
  }
}
