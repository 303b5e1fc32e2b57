#pragma once
// Expressions inside report texts: "[Nota."namabarang"]", "[NamaPerusahaan]", "[SUM(Nota.subtotal)]",
// "[IIF(Nota.disktotal <> 0, 'Diskon', '')]". The language is described in report/README.md.

#include "reportengine/ReportData.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// Where an expression is evaluated: the detail data set's current row (other data sets are read at
// their first row), the rows that aggregates run over, and the page counters.
struct TExpressionScope {
  const TReportInput *input = nullptr;
  QString detailAlias;
  int row = -1;
  int rangeFirst = 0;   // aggregates run over the detail rows [rangeFirst, rangeEnd)
  int rangeEnd = 0;
  int page = 1;
  int pages = 1;
  int line = 0;         // 1-based number of the current detail row; 0 outside detail bands
  QLocale locale = QLocale(QLocale::Indonesian);
};

// Evaluates one expression; raises EOvError naming the expression when it is not valid or names
// an unknown data set or field.
QVariant EvaluateReportExpression(const QString &expression, const TExpressionScope &scope);
// Replaces every [expression] of text by its formatted value; "[[" is a literal "[".
QString ExpandReportText(const QString &text, const TExpressionScope &scope, const QString &format);
// Formats a value: format "" (plain), "number", "number:N", "date:PATTERN", "datetime:PATTERN".
QString FormatReportValue(const QVariant &value, const QString &format, const QLocale &locale);
bool ReportValueIsTrue(const QVariant &value);
