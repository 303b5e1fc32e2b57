/*
 * Applies the keyword rule. SetKeyword keeps the case-folded UTF-8 pattern that Matches searches
 * for byte by byte, and RowText and SearchText build the text the data set stores for each row.
 * FilterByKeyword installs a predicate that shares the filter object, so later keywords reuse the
 * same filter.
 */
#include "framework/KeywordFilter.h"

#include "framework/OvComponents.h"

#include <QLineEdit>
#include <cstring>

void TKeywordFilter::SetKeyword(const QString &keyword) {
  m_keyword = keyword;
  // For a keyword of blanks the pattern still holds those blanks, but Matches never reaches it
  // then.
  m_acceptsAll = keyword.trimmed().isEmpty();
  m_pattern = keyword.toCaseFolded().toUtf8();
}

bool TKeywordFilter::Matches(QByteArrayView searchTextUtf8) const {
  // UTF-8 keeps every character's bytes apart from any other's, so the keyword's bytes occur in
  // the text exactly where its characters do.
  return m_acceptsAll || (!searchTextUtf8.isEmpty() && memmem(searchTextUtf8.data(), size_t(searchTextUtf8.size()),
                                                             m_pattern.constData(), size_t(m_pattern.size())));
}

bool TKeywordFilter::Narrows(const QString &from, const QString &to) {
  if (from.trimmed().isEmpty()) return true;
  if (to.trimmed().isEmpty()) return false;
  // Example: from "ab" to "abc" narrows because "abc" contains "ab"; "ab" to "b" does not, so
  // every row must be checked again.
  return to.toCaseFolded().contains(from.toCaseFolded());
}

QString TKeywordFilter::RowText(const QVector<QVariant> &row) {
  QString text;
  for (const QVariant &v : row) {
    AppendPlainText(text, v);
    // The separator also follows the last field, so a keyword ending in "|" can match a value at
    // the row's end.
    text += QLatin1Char('|');
  }
  return text;
}

QString TKeywordFilter::SearchText(const QVector<QVariant> &row) { return RowText(row).toCaseFolded(); }

void AttachSearchBox(QLineEdit *edit, TOvDataSet *dataSet) {
  auto keyword = std::make_shared<TKeywordFilter>();
  dataSet->SetRowText(&TKeywordFilter::RowSearchText);
  QObject::connect(edit, &QLineEdit::textChanged, dataSet,
                   [keyword, dataSet](const QString &text) { FilterByKeyword(dataSet, keyword, text); });
}

void FilterByKeyword(TOvDataSet *dataSet, const std::shared_ptr<TKeywordFilter> &filter, const QString &keyword) {
  // Compared with the old keyword before SetKeyword replaces it.
  const bool narrows = TKeywordFilter::Narrows(filter->Keyword(), keyword);
  filter->SetKeyword(keyword);
  // After growth only rows already kept can drop out; any other change may bring rows back.
  dataSet->SetFilter(KeywordPredicate(filter), TOvDataSet::fsWindow,
                     narrows ? TOvDataSet::fcNarrows : TOvDataSet::fcAny);
}

TOvDataSet::TFilter KeywordPredicate(std::shared_ptr<const TKeywordFilter> filter) {
  // A keyword of blanks accepts a row without making its text.
  return [filter](const TRowValues &, const TOvDataSet::TFilterText &text) {
    return filter->AcceptsAll() || filter->Matches(text.Utf8());
  };
}
