// The keyword rule and the plain text of values, without a database.
#include "framework/KeywordFilter.h"
#include "framework/OvComponents.h"
#include "tests/support/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QVector<QVariant> row(int id, const QString &kode, const QString &nama, double harga, const QVariant &tanggal,
                      const QVariant &catatan = {}) {
  return {qlonglong(id), kode, nama, harga, tanggal, catatan};
}

}  // namespace

TEST(KeywordFilter, RowTextIsEveryFieldAsPlainTextFollowedByBar) {
  const QDate d(2026, 3, 5);
  EXPECT_EQ(TKeywordFilter::RowText(row(7, "A001", "Beras", 12500, QVariant(d))),
            "7|A001|Beras|12500|" + QLocale::system().toString(d, QLocale::ShortFormat) + "||");
  EXPECT_EQ(TKeywordFilter::RowText({14000.5, QVariant(), QDateTime(d, QTime(8, 5, 9))}),
            "14000.5||" + QLocale::system().toString(d, QLocale::ShortFormat) + " 08:05:09|");
}

TEST(KeywordFilter, Cases) {
  const QVector<QVariant> beras = row(1, "A001", "Beras Pandan", 12500, QDate(2026, 3, 15));
  const QVector<QVariant> minyak = row(3, "B001", "Minyak Goreng", 31000, QVariant(), "rahasia");
  struct Case {
    const char *keyword;
    bool beras, minyak;
  } cases[] = {
      {"", true, true},
      {"   ", true, true},              // blanks only: every row
      {"beras", true, false},           // case does not matter
      {"rahasia", false, true},         // a column the grid may hide
      {"3|B001", false, true},          // "|" joins two adjacent columns
      {"Pandan|12500", true, false},
      {"12500", true, false},           // amounts by their plain digits...
      {"12.500", false, false},         // ...not as the grid shows them
      {"Pandan ", false, false},        // the keyword is not trimmed
      {" Pandan", true, false},
  };
  for (const Case &c : cases) {
    TKeywordFilter f;
    f.SetKeyword(c.keyword);
    EXPECT_EQ(f.Matches(TKeywordFilter::SearchText(beras)), c.beras) << c.keyword;
    EXPECT_EQ(f.Matches(TKeywordFilter::SearchText(minyak)), c.minyak) << c.keyword;
  }
}

TEST(KeywordFilter, LettersBeyondAsciiIgnoreCaseToo) {
  const QString text = TKeywordFilter::SearchText({QString("Kué Lapis Ñora"), QString("ÇAKE")});
  for (const char *keyword : {"KUÉ", "ué l", "ñora", "çake", "Ñora|ç"}) {
    TKeywordFilter f;
    f.SetKeyword(QString::fromUtf8(keyword));
    EXPECT_TRUE(f.Matches(text)) << keyword;
  }
  TKeywordFilter e;
  e.SetKeyword("kue");  // an accent is a letter of its own
  EXPECT_FALSE(e.Matches(text));
}

TEST(KeywordFilter, AKeywordNarrowsWhenItContainsThePreviousOne) {
  struct Case {
    const char *from, *to;
    bool narrows;
  } cases[] = {
      {"", "g", true},          // every row before
      {"  ", "gu", true},
      {"gu", "gula", true},
      {"gu", "Gula", true},     // case does not matter
      {"ula", "gula p", true},  // grown at either end
      {"gula", "gu", false},
      {"gula", "gulu", false},
      {"gu", "", false},        // every row again
      {"gu", "   ", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TKeywordFilter::Narrows(c.from, c.to), c.narrows) << c.from << " -> " << c.to;
}

TEST(FieldFormats, NumbersAndDates) {
  struct Case {
    QVariant value;
    const char *format;
    const char *text;
  } cases[] = {
      {12500.0, ",0.", "12.500"},
      {12500.6, ",0.", "12.501"},
      {-1234567.0, ",0", "-1.234.567"},
      {qlonglong(1234567), ",0", "1.234.567"},
      {0.0, ",0.", "0"},
      {14000.5, "0.####", "14000,5"},
      {2.0, "0.####", "2"},
      {1234.5, "#,##0.00", "1.234,50"},
      {QDate(2026, 3, 5), "dd/mm/yyyy", "05/03/2026"},
      {QTime(7, 9), "HH:nn", "07:09"},
  };
  for (const Case &c : cases) EXPECT_EQ(FormatFieldValue(c.value, c.format), c.text) << c.format;
  EXPECT_EQ(FormatFieldValue(QVariant(), ",0"), "");
  EXPECT_EQ(FormatFieldValue(QString("teks"), ",0"), "teks");
}
