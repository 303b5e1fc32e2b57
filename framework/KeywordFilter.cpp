#include "framework/KeywordFilter.h"

#include "framework/OvComponents.h"

void TKeywordFilter::SetKeyword(const QString &keyword) {
  m_keyword = keyword;
  m_acceptsAll = keyword.trimmed().isEmpty();
  m_matcher = QStringMatcher(keyword, Qt::CaseInsensitive);
}

bool TKeywordFilter::Accepts(const QVector<QVariant> &row) const {
  if (m_acceptsAll) return true;
  m_buffer.resize(0);
  for (const QVariant &v : row) {
    AppendPlainText(m_buffer, v);
    m_buffer += QLatin1Char('|');
  }
  return m_matcher.indexIn(m_buffer) >= 0;
}

QString TKeywordFilter::RowText(const QVector<QVariant> &row) {
  QString text;
  for (const QVariant &v : row) {
    AppendPlainText(text, v);
    text += QLatin1Char('|');
  }
  return text;
}

TOvDataSet::TFilter KeywordPredicate(std::shared_ptr<const TKeywordFilter> filter) {
  return [filter](const QVector<QVariant> &row) { return filter->Accepts(row); };
}
