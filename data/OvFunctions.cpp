/*
 * Helpers used across the program: raising its errors, SQL text for numbers, strings and dates,
 * date arithmetic, a date formatter with its own pattern letters and Indonesian long names,
 * environment and temp-folder lookups, starting external programs, and number formatting in the
 * Indonesian locale. The functions keep no state between calls beyond constant tables. The quoting
 * and date functions feed one another: QuotedDate formats through FormatDate, which calls
 * FormatDateTime at midnight, then quotes the result with QuoteText.
 */
#include "data/OvFunctions.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cmath>

namespace {

const char *const DayNames[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Ahad"};
const char *const MonthNames[] = {"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                                  "Agustus", "September", "Oktober", "November", "Desember"};

}  // namespace

void RaiseError(const QString &msg) { throw EOvError(msg); }
void Abort() { throw EAbort(); }

QVariant NullToDefault(const QVariant &value, const QVariant &def) {
  return value.isNull() ? def : value;
}

QString QuoteText(const QString &s) {
  QString r = s;
  // Each single quote is doubled: O'Neil becomes 'O''Neil'.
  r.replace('\'', "''");
  return '\'' + r + '\'';
}

QString FloatToText(double x) {
  if (x == 0) return "0";
  QString s = QString::number(x, 'g', 15);
  if (s.contains('e')) {
    // Plain decimal form for SQL: no exponent.
    s = QString::number(x, 'f', std::max(0, 15 - int(std::floor(std::log10(std::fabs(x)))) - 1));
    if (s.contains('.')) {
      while (s.endsWith('0')) s.chop(1);
      if (s.endsWith('.')) s.chop(1);
    }
  }
  return s;
}

QDateTime AddSeconds(qint64 seconds, const QDateTime &dt) { return dt.addSecs(seconds); }

QDateTime FirstDayOfMonth(const QDateTime &dt) {
  QDate d = dt.date();
  return QDateTime(QDate(d.year(), d.month(), 1), dt.time());
}

QDateTime LastDayOfMonth(const QDateTime &dt) {
  QDate d = dt.date();
  return QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time());
}

QDate AddYears(int years, const QDate &date) {
  // 29 February into a common year becomes 28 February: callers need a valid due date.
  int y = date.year() + years;
  // The day is clamped to the target month's length: 29 February 2024 plus one year gives 28
  // February 2025.
  int day = std::min(date.day(), QDate(y, date.month(), 1).daysInMonth());
  return QDate(y, date.month(), day);
}

// 1 maps to the first name, matching QDate's dayOfWeek where Monday is 1.
QString LongDayName(int dayOfWeek) { return DayNames[(dayOfWeek - 1) % 7]; }
QString LongMonthName(int month) { return MonthNames[(month - 1) % 12]; }

void SetIndonesianDateNames() {
  // The date formatter below always uses the Indonesian long names; short names, separators and
  // number formats stay those of the workstation's locale.
}

QString FormatDateTime(const QString &format, const QDateTime &dt) {
  // Pattern letters as used throughout the program: d/dd/ddd/dddd, m/mm/mmm/mmmm, yy/yyyy,
  // h/hh, n/nn (minutes), s/ss; text in double or single quotes is copied as is.
  const QDate d = dt.date();
  const QTime t = dt.time();
  QString out;
  const QString f = format;
  int i = 0;
  auto run = [&](QChar c) {
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c) ++n;
    return n;
  };
  static const QLocale loc(QLocale::Indonesian, QLocale::Indonesia);  // short day and month names
  while (i < f.size()) {
    QChar c = f[i];
    QChar lc = c.toLower();
    if (c == '"' || c == '\'') {
      int j = f.indexOf(c, i + 1);
      // An unmatched quote copies the rest of the format.
      if (j < 0) j = f.size();
      out += f.mid(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    int n = 0;
    if (lc == 'd') {
      n = run('d');
      if (n == 1) out += QString::number(d.day());
      else if (n == 2) out += QString("%1").arg(d.day(), 2, 10, QChar('0'));
      else if (n == 3) out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
      else out += LongDayName(d.dayOfWeek());
    } else if (lc == 'm') {
      n = run('m');
      // "m" right after an hour means minutes.
      bool minutes = n <= 2 && !out.isEmpty() && i > 0 && f.left(i).contains(QRegularExpression("[hH][^dDmMyY]*$"));
      if (minutes) out += n == 1 ? QString::number(t.minute()) : QString("%1").arg(t.minute(), 2, 10, QChar('0'));
      else if (n == 1) out += QString::number(d.month());
      else if (n == 2) out += QString("%1").arg(d.month(), 2, 10, QChar('0'));
      else if (n == 3) out += loc.monthName(d.month(), QLocale::ShortFormat);
      else out += LongMonthName(d.month());
    } else if (lc == 'y') {
      n = run('y');
      // One or two y give two digits (2024 gives "24"); three or more give the full year.
      out += n <= 2 ? QString("%1").arg(d.year() % 100, 2, 10, QChar('0')) : QString::number(d.year());
    } else if (lc == 'h') {
      n = run('h');
      out += n == 1 ? QString::number(t.hour()) : QString("%1").arg(t.hour(), 2, 10, QChar('0'));
    } else if (lc == 'n') {
      n = run('n');
      out += n == 1 ? QString::number(t.minute()) : QString("%1").arg(t.minute(), 2, 10, QChar('0'));
    } else if (lc == 's') {
      n = run('s');
      out += n == 1 ? QString::number(t.second()) : QString("%1").arg(t.second(), 2, 10, QChar('0'));
    } else {
      // Any other character is copied one at a time.
      out += c;
      n = 1;
    }
    i += n;
  }
  return out;
}

QString FormatDate(const QString &format, const QDateTime &dt) {
  // The time becomes midnight, so any hour, minute or second letters print zeros.
  return FormatDateTime(format, QDateTime(dt.date(), QTime(0, 0)));
}
QString FormatDate(const QString &format, const QDate &date) {
  return FormatDateTime(format, QDateTime(date, QTime(0, 0)));
}
QString QuotedDate(const QString &format, const QDateTime &dt) { return QuoteText(FormatDate(format, dt)); }
QString QuotedDate(const QString &format, const QDate &date) { return QuoteText(FormatDate(format, date)); }

QString GetEnvVar(const QString &name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

QString ComputerName() {
  // The COMPUTERNAME variable wins over the host name when set.
  QString name = GetEnvVar("COMPUTERNAME");
  return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString TempFolder() {
  QString t = GetEnvVar("TEMP");
  if (t.isEmpty() || !QDir(t).exists()) t = QDir::tempPath();
  // Always ends with a slash, so a file name can be appended directly.
  if (!t.endsWith('/')) t += '/';
  return t;
}

int RunFile(const QString &fileName, const QStringList &parameters, bool wait,
            const QStringList &environment, QString *errorText) {
  QProcess process;
  if (!environment.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each "KEY=VALUE" splits at the first '=': "A=b=c" sets A to "b=c".
    for (const QString &entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
  }
  if (!wait) {
    process.setProgram(fileName);
    process.setArguments(parameters);
    // A detached program is not waited for, so 0 is returned whatever its exit code.
    if (!process.startDetached()) RaiseError("Tidak dapat menjalankan " + fileName);
    return 0;
  }
  process.setProcessChannelMode(QProcess::SeparateChannels);
  // Standard output is discarded; standard error is kept for errorText.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(fileName, parameters);
  if (!process.waitForStarted(10000)) RaiseError(fileName + ": " + process.errorString());
  // Polls every 50 ms and processes events meanwhile, so the window keeps responding; there is no
  // overall time limit.
  while (!process.waitForFinished(50)) {
    if (process.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
  }
  if (errorText) *errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  // A crash gives -1 instead of an exit code.
  if (process.exitStatus() == QProcess::CrashExit) return -1;
  return process.exitCode();
}

QByteArray InvertText(const QByteArray &s) {
  QByteArray r(s.size(), Qt::Uninitialized);
  // Every byte is bitwise inverted, so inverting twice gives the original bytes.
  for (int i = 0; i < s.size(); ++i) r[i] = char(~quint8(s[i]));
  return r;
}

QString MD5Hex(const QString &s) {
  // The hex digest is returned in upper case.
  return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

QString FormatAmount(double value, int decimals) {
  QLocale loc(QLocale::Indonesian, QLocale::Indonesia);
  return loc.toString(value, 'f', decimals);
}

QString FormatNumber(double value, int maxDecimals) {
  QString text = FormatAmount(value, maxDecimals);
  static const QChar point = QLocale(QLocale::Indonesian, QLocale::Indonesia).decimalPoint().front();
  // Trailing zeros and then a bare decimal point go: 12.5 with two decimals loses its last zero,
  // and 3.0 becomes "3".
  if (maxDecimals > 0 && text.contains(point)) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(point)) text.chop(1);
  }
  // A small negative value rounds to "-0" after trimming and is shown as "0".
  return text == "-0" ? QString("0") : text;
}
