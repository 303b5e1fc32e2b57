#pragma once
// The keyword filter of list windows. A row's text is every field's plain text followed by "|";
// a keyword of blanks only accepts every row, any other keyword (not trimmed) must occur in the
// row's text, ignoring case. So a keyword finds values of columns the grid does not show, and a
// keyword with "|" can span two adjacent columns. The data set keeps each row's search text (the
// row text, case-folded), so a keystroke only scans the texts.

#include "data/OvDataSet.h"

#include <QString>
#include <QStringMatcher>
#include <memory>

class TKeywordFilter {
public:
  void SetKeyword(const QString &keyword);
  QString Keyword() const { return m_keyword; }
  bool AcceptsAll() const { return m_acceptsAll; }
  // Whether the keyword occurs in a row's search text.
  bool Matches(const QString &searchText) const;
  // The row's text as the filter sees it.
  static QString RowText(const QVector<QVariant> &row);
  // The row text case-folded: the row text function of a data set this filter filters.
  static QString SearchText(const QVector<QVariant> &row);
  static QString RowSearchText(const TRowValues &row) { return SearchText(row.ToVector()); }

private:
  QString m_keyword;
  bool m_acceptsAll = true;
  QStringMatcher m_matcher;  // of the case-folded keyword
};

// A data-set filter that follows the keyword: change the keyword, then refresh or re-filter. The
// data set's row text must be TKeywordFilter::RowSearchText.
TOvDataSet::TFilter KeywordPredicate(std::shared_ptr<const TKeywordFilter> filter);

class QLineEdit;
// Makes the edit a search box of the data set: every change of its text narrows the rows at once
// by the keyword rule (for the short lists inside windows; list windows search after a pause).
void AttachSearchBox(QLineEdit *edit, TOvDataSet *dataSet);
