#pragma once
// Routines shared by every screen and service: the error that carries a message for the user and
// the silent abort, date helpers, SQL quoting, environment, external programs,
// the password scrambler and MD5.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

// Unwinds the current user action without any message. The application's event dispatch
// swallows it; nothing else may report it.
class EAbort : public std::exception {
public:
  const char *what() const noexcept override { return "Operation aborted"; }
};

// An ordinary error carrying a message for the user (RaiseError).
class EOvError : public std::runtime_error {
public:
  explicit EOvError(const QString &msg) : std::runtime_error(msg.toStdString()), m_message(msg) {}
  QString message() const { return m_message; }
private:
  QString m_message;
};

[[noreturn]] void RaiseError(const QString &msg);
[[noreturn]] void Abort();

QVariant NullToDefault(const QVariant &value, const QVariant &def);
QString QuoteText(const QString &s);
QString FloatToText(double x);
QDateTime AddSeconds(qint64 seconds, const QDateTime &dt);
QDateTime FirstDayOfMonth(const QDateTime &dt);
QDateTime LastDayOfMonth(const QDateTime &dt);
QDate AddYears(int years, const QDate &date);
// Date pattern letters: d dd ddd dddd m mm mmm mmmm yy yyyy (Indonesian names), h hh n nn s ss.
QString FormatDate(const QString &format, const QDateTime &dt);
QString FormatDate(const QString &format, const QDate &date);
QString FormatDateTime(const QString &format, const QDateTime &dt);
QString QuotedDate(const QString &format, const QDateTime &dt);
QString QuotedDate(const QString &format, const QDate &date);
void SetIndonesianDateNames();
QString LongDayName(int dayOfWeek);   // 1 = Monday ... 7 = Sunday (Qt numbering)
QString LongMonthName(int month);     // 1 = January

QString GetEnvVar(const QString &name);
QString ComputerName();
// The folder for scratch files: TEMP, else the system's temporary folder; with a trailing '/'.
QString TempFolder();
// Starts fileName with parameters. With wait, keeps the user interface responsive (checks every
// 50 ms) and returns the exit code; raises EOvError when the program cannot be started.
// environment adds NAME=value entries to the program's environment (a password, say, rather than
// a command-line argument); errorText receives what the program wrote to its error output.
int RunFile(const QString &fileName, const QStringList &parameters, bool wait,
            const QStringList &environment = {}, QString *errorText = nullptr);

// The backup archive: a count, then per file its name, its size and one zlib stream of its bytes.
// Raise EOvError on a file that cannot be read or written, or an archive that is not one.
// PackFiles writes a new file readable by its owner only under a temporary name and renames it over
// archiveFile when complete, so a link planted at that name is replaced, never followed.
void PackFiles(const QStringList &files, const QString &archiveFile);
// UnpackFiles writes at most maxBytes in all (every entry's recorded size counts before it is
// written) and stops at once beyond it; negative: no limit but the entries' recorded sizes.
void UnpackFiles(const QString &archiveFile, const QString &targetFolder, qint64 maxBytes = -1);

QByteArray InvertText(const QByteArray &s);
QString MD5Hex(const QString &s);

// Amounts and quantities as shown on screens: thousands separators, no rounding of stored values.
QString FormatAmount(double value, int decimals = 0);
// With thousands separators and only the decimals the value has, up to maxDecimals: 3.700, 1,5,
// 12.500,25 (whole rupiah and whole quantities show no ",00").
QString FormatNumber(double value, int maxDecimals = 2);
