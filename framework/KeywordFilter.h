#pragma once
// The keyword filter of list windows. A row's text is every field's plain text followed by "|";
// a keyword of blanks only accepts every row, any other keyword (not trimmed) must occur in the
// row's text, ignoring case. So a keyword finds values of columns the grid does not show, and a
// keyword with "|" can span two adjacent columns. The data set keeps each row's search text (the
// row text, case-folded, in UTF-8), so a keystroke only scans the texts for the keyword's bytes;
// a keyword that grows only looks again at the rows the shorter one found.

#include "data/OvDataSet.h"

#include <QString>
#include <QByteArray>
#include <memory>

class TKeywordFilter {
public:
  void SetKeyword(const QString &keyword);
  QString Keyword() const { return m_keyword; }
  bool AcceptsAll() const { return m_acceptsAll; }
  // Whether the keyword occurs in a row's search text.
  bool Matches(QByteArrayView searchTextUtf8) const;
  bool Matches(const QString &searchText) const { return Matches(QByteArrayView(searchText.toUtf8())); }
  // Whether every row keyword `to` accepts is accepted by `from` too (the keyword grew).
  static bool Narrows(const QString &from, const QString &to);
  // The row's text as the filter sees it.
  static QString RowText(const QVector<QVariant> &row);
  // The row text case-folded: the row text function of a data set this filter filters.
  static QString SearchText(const QVector<QVariant> &row);
  static QString RowSearchText(const TRowValues &row) { return SearchText(row.ToVector()); }

private:
  QString m_keyword;
  bool m_acceptsAll = true;
  QByteArray m_pattern;  // the case-folded keyword in UTF-8
};

// A data-set filter that follows the keyword: change the keyword, then refresh or re-filter. The
// data set's row text must be TKeywordFilter::RowSearchText.
TOvDataSet::TFilter KeywordPredicate(std::shared_ptr<const TKeywordFilter> filter);
// Sets the keyword and filters the data set's rows by it: only the visible rows are checked again
// when the keyword grew.
void FilterByKeyword(TOvDataSet *dataSet, const std::shared_ptr<TKeywordFilter> &filter, const QString &keyword);

class QLineEdit;
// Makes the edit a search box of the data set: every change of its text narrows the rows at once
// by the keyword rule (for the short lists inside windows; list windows search after a pause).
void AttachSearchBox(QLineEdit *edit, TOvDataSet *dataSet);
