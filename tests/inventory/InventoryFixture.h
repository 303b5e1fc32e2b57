#pragma once
// A small shop for the inventory tests: three warehouses, four items and yesterday's deliveries.
//   A (cost 1000): 10 in Toko          B (cost 500): 20 in Toko
//   C (cost 2000, level-1 price 11000): 8 in Gudang Belakang only
//   D (cost 300, no level-1 price): 5 in Gudang Belakang only
// Gudang Baru (3) holds nothing.

#include "documents/LineTable.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QTime>
#include <QVariant>
#include <gtest/gtest.h>

extern const QDate Today;

qlonglong Count(const QString &sql);
double Value(const QString &sql);
// The item's stock in the warehouse, from the kept balance.
double Stok(const QString &kode, int gudang);
// Stock-card rows as another workstation books them: a sale (kind 1) and a delivery (kind 2), at
// ten o'clock of the day unless another time is given.
void Sell(const QString &kode, int gudang, double qty, const QDate &tanggal, const QTime &jam = QTime(10, 0));
void Receive(const QString &kode, int gudang, double qty, const QDate &tanggal);
// The time the tests count stock at, after the ten o'clock rows.
extern const QTime CountTime;

class InventoryFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  TPresenterScope messages;
};
