#pragma once
// What a report reads: named data sets of rows with fields found by name without regard to case,
// named variables, and the company logo.

#include "data/FieldDef.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

class TOvDataSet;

class TReportData {
public:
  virtual ~TReportData() = default;
  virtual int fieldCount() const = 0;
  virtual QString fieldName(int column) const = 0;
  virtual int rowCount() const = 0;
  virtual QVariant value(int row, int column) const = 0;
  // What the column holds and its decimals (-1: as many as each value has); by default guessed
  // from the column's first value.
  virtual NFieldKind fieldKind(int column) const;
  virtual int fieldDecimals(int column) const;
  // The first field of that name without regard to case, or for "name_N" the Nth field called
  // name when the data has no field "name_N"; -1 when absent.
  int fieldIndex(const QString &name) const;
};

// Rows held in memory (designer samples and tests).
class TReportMemoryData : public TReportData {
public:
  TReportMemoryData(QStringList fields, std::vector<QVector<QVariant>> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
  int fieldCount() const override { return int(m_fields.size()); }
  QString fieldName(int column) const override { return m_fields[column]; }
  int rowCount() const override { return int(m_rows.size()); }
  QVariant value(int row, int column) const override { return m_rows[row].value(column); }
private:
  QStringList m_fields;
  std::vector<QVector<QVariant>> m_rows;
};

// The visible rows of a data set, in its current order and filter.
class TReportDataSetSource : public TReportData {
public:
  explicit TReportDataSetSource(const TOvDataSet *dataSet) : m_ds(dataSet) {}
  int fieldCount() const override;
  QString fieldName(int column) const override;
  int rowCount() const override;
  QVariant value(int row, int column) const override;
  NFieldKind fieldKind(int column) const override;
  int fieldDecimals(int column) const override;
private:
  const TOvDataSet *m_ds;
};

struct TReportInput {
  // Data sets by alias; the first is the main one (detail bands without a data set name run over it).
  std::vector<std::pair<QString, const TReportData *>> dataSets;
  // Answers a variable by name; returns false when it knows no such variable.
  std::function<bool(const QString &name, QVariant &value)> variable;
  QByteArray logo;             // picture bytes (JPEG or PNG); empty when there is none
  QString imageFolder;         // folder of "file:" pictures
  QHash<QString, QImage> pictures;  // pictures the program draws for this print ("chart"), by source name

  const TReportData *dataSet(const QString &alias) const;  // without regard to case; nullptr when absent
  QString mainAlias() const { return dataSets.empty() ? QString() : dataSets.front().first; }
};
