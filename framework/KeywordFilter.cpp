#include "framework/KeywordFilter.h"

#include "framework/OvComponents.h"

#include <QLineEdit>

void TKeywordFilter::SetKeyword(const QString &keyword) {
  m_keyword = keyword;
  m_acceptsAll = keyword.trimmed().isEmpty();
  m_matcher = QStringMatcher(keyword.toCaseFolded(), Qt::CaseSensitive);
}

bool TKeywordFilter::Matches(const QString &searchText) const {
  return m_acceptsAll || m_matcher.indexIn(searchText) >= 0;
}

QString TKeywordFilter::RowText(const QVector<QVariant> &row) {
  QString text;
  for (const QVariant &v : row) {
    AppendPlainText(text, v);
    text += QLatin1Char('|');
  }
  return text;
}

QString TKeywordFilter::SearchText(const QVector<QVariant> &row) { return RowText(row).toCaseFolded(); }

void AttachSearchBox(QLineEdit *edit, TOvDataSet *dataSet) {
  auto keyword = std::make_shared<TKeywordFilter>();
  dataSet->SetRowText(&TKeywordFilter::RowSearchText);
  QObject::connect(edit, &QLineEdit::textChanged, dataSet, [keyword, dataSet](const QString &text) {
    keyword->SetKeyword(text);
    dataSet->SetFilter(KeywordPredicate(keyword));
  });
}

TOvDataSet::TFilter KeywordPredicate(std::shared_ptr<const TKeywordFilter> filter) {
  // A keyword of blanks accepts a row without making its text.
  return [filter](const TRowValues &, const TOvDataSet::TFilterText &text) {
    return filter->AcceptsAll() || filter->Matches(text);
  };
}
