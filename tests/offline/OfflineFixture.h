#pragma once
// The test database of the offline groundwork, built once per program, with a small catalogue put
// back before each test:
//   A "Kopi Bubuk", barcode 8990001, Pcs and Box = 12 Pcs, level-1 price 15000, stock 40 in
//     warehouse 1 and 5 in warehouse 2
//   B "Teh Celup", barcode 8990002, Pcs, level-1 price 7000, no stock
//   C "Ongkos Antar", a service without a price
// and a scratch folder for the workstation's local store.

#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class TOvDB;

qlonglong Count(const QString &sql);
// The catalogue's change counter now.
qint64 Counter();
// A stock-card row of qty (negative: out) for the item in the warehouse, as a stock count books it.
void AddStock(const QString &kode, int gudang, double qty);
// A connection of its own to the test database.
std::unique_ptr<TOvDB> OwnConnection();

class OfflineFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  QString LocalFile() const { return m_dir.filePath("kasiroffline.db"); }
  TPresenterScope messages;
  QTemporaryDir m_dir;
};
