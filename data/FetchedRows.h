#pragma once
// A statement's result as the connection hands it over: its fields and its rows, as values or
// packed as the server sent them (for data sets).

#include "data/FieldDef.h"
#include "data/PackedRow.h"

#include <QVariant>
#include <QVector>
#include <vector>

// Rows and fields as fetched by TOvDB::Fetch.
struct TFetchedRows {
  QVector<TFieldDef> fields;
  std::vector<QVector<QVariant>> rows;
};

// Rows and fields as fetched by TOvDB::FetchPacked, for data sets.
struct TPackedRows {
  QVector<TFieldDef> fields;
  std::vector<TPackedRow> rows;
};
