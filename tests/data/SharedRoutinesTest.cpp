/*
 * Tests the shared helper routines. These are SQL quoting, date arithmetic, Indonesian date and
 * number formatting, byte inversion and hashing. The tests also cover environment lookups, message
 * presentation through a recording presenter, required-field checks and running external programs.
 */
#include "data/OvFunctions.h"
#include "ui/OvMessages.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

TEST(SharedRoutines, QuotingAndDates) {
  EXPECT_EQ(QuoteText("O'Brien"), "'O''Brien'");
  EXPECT_EQ(QuoteText(""), "''");
  const QDateTime march31(QDate(2024, 3, 31), QTime(14, 30));
  // The time of day is kept. Only the day changes.
  EXPECT_EQ(FirstDayOfMonth(march31), QDateTime(QDate(2024, 3, 1), QTime(14, 30)));
  EXPECT_EQ(LastDayOfMonth(QDateTime(QDate(2024, 2, 10), QTime(9, 0))).date(), QDate(2024, 2, 29));
  EXPECT_EQ(QuotedDate("yyyy-mm-dd", QDateTime(QDate(2025, 1, 5), QTime(17, 45))), "'2025-01-05'");
  // 2024-02-29 plus one year has no Feb 29, so it lands on Feb 28. Plus four years keeps Feb 29.
  EXPECT_EQ(AddYears(1, QDate(2024, 2, 29)), QDate(2025, 2, 28));
  EXPECT_EQ(AddYears(4, QDate(2024, 2, 29)), QDate(2028, 2, 29));
  // Adding 90 seconds to 23:59 crosses midnight into the next day at 00:00:30.
  EXPECT_EQ(AddSeconds(90, QDateTime(QDate(2024, 1, 1), QTime(23, 59))), QDateTime(QDate(2024, 1, 2), QTime(0, 0, 30)));
}

TEST(SharedRoutines, IndonesianDateFormats) {
  const QDateTime dt(QDate(2024, 1, 31), QTime(17, 5));
  EXPECT_EQ(FormatDateTime("dd mmmm yyyy", dt), "31 Januari 2024");
  EXPECT_EQ(FormatDateTime("HH:nn", dt), "17:05");
  EXPECT_EQ(FormatDateTime("dddd, d mmmm yyyy", QDateTime(QDate(2024, 8, 18), QTime())), "Ahad, 18 Agustus 2024");
  // "mm" right after "hh" gives minutes (05), while in "dd/mm" it gives the month (01).
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm", dt), "31/01/2024 17:05");
  // FormatDate drops the time part, so the hours and minutes print as 00:00.
  EXPECT_EQ(FormatDate("yyyy-mm-dd hh:nn", dt), "2024-01-31 00:00");  // the whole-day part only
  // Short names are Indonesian whatever the workstation's locale.
  EXPECT_EQ(FormatDateTime("ddd, dd mmm yyyy", QDateTime(QDate(2026, 12, 14), QTime())), "Sen, 14 Des 2026");
}

// Dots group thousands and a comma separates decimals. Values are rounded to maxDecimals with
// trailing zeros dropped: 0.125 at 2 gives 0,13, 2.10 gives 2,1, and -0.001 rounds to a plain 0
// without a sign.
TEST(SharedRoutines, NumbersShowOnlyTheDecimalsTheyHave) {
  const struct {
    double value;
    int maxDecimals;
    const char *shown;
  } cases[] = {{3700, 2, "3.700"},     {1, 4, "1"},        {1.5, 4, "1,5"},   {12500.25, 2, "12.500,25"},
               {0.125, 2, "0,13"},     {0, 2, "0"},        {-0.001, 2, "0"},  {-4000, 2, "-4.000"},
               {1234567.8, 0, "1.234.568"}, {2.10, 2, "2,1"}};
  for (const auto &c : cases) EXPECT_EQ(FormatNumber(c.value, c.maxDecimals), c.shown) << c.value;
}

TEST(SharedRoutines, TextHelpers) {
  EXPECT_EQ(MD5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_TRUE(InvertText(QByteArray()).isEmpty());
  // The third input is built with an explicit length of 3, so its leading NUL byte is part of it.
  // Inverting twice must give back every byte.
  for (const QByteArray &s : {QByteArray("tupk418"), QByteArray("p\xC3\xA4ss w=rd;#"), QByteArray("\x00\xFF\x7F", 3)}) {
    QByteArray inverted = InvertText(s);
    EXPECT_EQ(inverted.size(), s.size());
    EXPECT_EQ(InvertText(inverted), s);
  }
  EXPECT_EQ(InvertText("A"), QByteArray(1, char(0xBE)));
  EXPECT_EQ(FloatToText(1500), "1500");
  EXPECT_EQ(FloatToText(0.1), "0.1");
  EXPECT_EQ(FloatToText(-12.5), "-12.5");
  // 1e20 is printed in full digits, not in exponent form.
  EXPECT_EQ(FloatToText(1e20), "100000000000000000000");
  EXPECT_EQ(NullToDefault(QVariant(), 5).toInt(), 5);
  EXPECT_EQ(NullToDefault(7, 5).toInt(), 7);
}

TEST(SharedRoutines, Environment) {
  EXPECT_EQ(GetEnvVar("VELMORA_SURELY_UNSET_VARIABLE"), "");
  qunsetenv("COMPUTERNAME");
  // With COMPUTERNAME unset, a non-empty name still comes back.
  EXPECT_FALSE(ComputerName().isEmpty());
  qputenv("COMPUTERNAME", "KASIR-1");
  EXPECT_EQ(ComputerName(), "KASIR-1");
  QByteArray oldTemp = qgetenv("TEMP");
  qunsetenv("TEMP");
  EXPECT_TRUE(TempFolder().endsWith('/'));
  // TEMP is restored so later tests see the environment as before.
  qputenv("TEMP", oldTemp);
}

TEST(SharedRoutines, MessagesAndSilentAbort) {
  TPresenterScope messages;
  ShowInfo("Data telah disimpan.");
  ShowWarning("Awas");
  // ShowError with true records the error and then throws EAbort. That is why four messages are
  // counted below.
  EXPECT_THROW(ShowError("Gagal", true), EAbort);
  messages->answers = {false};
  // Confirm takes its answer from the queued false.
  EXPECT_FALSE(Confirm("Yakin?"));
  ASSERT_EQ(messages->messages.size(), 4u);
  EXPECT_EQ(messages->messages[0].first, NMessageKind::mkInfo);
  EXPECT_EQ(messages->messages[1].first, NMessageKind::mkWarning);
  EXPECT_EQ(messages->messages[2].first, NMessageKind::mkError);
  EXPECT_EQ(messages->messages[3].first, NMessageKind::mkConfirm);
  EXPECT_THROW(RaiseError("x"), EOvError);
}

TEST(SharedRoutines, CheckRequired) {
  TPresenterScope messages;
  QWidget panel;
  auto *edit = new QLineEdit(&panel);
  panel.hide();
  // An empty edit with the flag false passes and shows nothing.
  EXPECT_TRUE(CheckRequired(edit, "Nama Jabatan", false));
  EXPECT_TRUE(messages->messages.empty());
  EXPECT_THROW(CheckRequired(edit, "Nama Jabatan", true), EAbort);
  EXPECT_EQ(messages->last(), "Nama Jabatan harus diisi");
  // The refusal also shows the hidden panel holding the edit.
  EXPECT_TRUE(panel.isVisible());
}

TEST(SharedRoutines, RunFile) {
  // Waiting returns the program's exit code. A program that cannot start throws EOvError.
  EXPECT_EQ(RunFile("/bin/sh", {"-c", "exit 3"}, true), 3);
  EXPECT_THROW(RunFile("/nonexistent/program", {}, true), EOvError);
}
