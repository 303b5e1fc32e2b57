#pragma once
// The keyword filter of list windows. A row's text is every field's plain text followed by "|";
// a keyword of blanks only accepts every row, any other keyword (not trimmed) must occur in the
// row's text, ignoring case. So a keyword finds values of columns the grid does not show, and a
// keyword with "|" can span two adjacent columns.

#include "data/OvDataSet.h"

#include <QString>
#include <QStringMatcher>
#include <memory>

class TKeywordFilter {
public:
  void SetKeyword(const QString &keyword);
  QString Keyword() const { return m_keyword; }
  bool AcceptsAll() const { return m_acceptsAll; }
  bool Accepts(const QVector<QVariant> &row) const;
  // The row's text as the filter sees it.
  static QString RowText(const QVector<QVariant> &row);

private:
  QString m_keyword;
  bool m_acceptsAll = true;
  QStringMatcher m_matcher;
  mutable QString m_buffer;  // reused for every row
};

// A data-set filter that follows the keyword: change the keyword, then refresh or re-filter.
TOvDataSet::TFilter KeywordPredicate(std::shared_ptr<const TKeywordFilter> filter);
