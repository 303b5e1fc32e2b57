#pragma once
// Data sets opened on a query, and the refresh and sort that lists ask of them.

#include "data/OvDataSet.h"

#include <QString>
#include <memory>

class TOvDB;

// db: the connection to use, the shared one when null.
std::unique_ptr<TOvDataSet> OpenQuery(const QString &sql, TOvDB *db = nullptr);
std::unique_ptr<TOvDataSet> OpenReadOnlyQuery(const QString &sql);

// Mode 0: back to the same position; 1: to the row with the same first field; 2: first row;
// other: no repositioning.
void RefreshData(TOvDataSet *dataSet, int mode);
// Sorts on field, or reverses the direction when already sorted on it.
void SortData(TOvDataSet *dataSet, const QString &fieldName);
