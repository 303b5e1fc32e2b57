#pragma once
// The shop the purchasing tests work in: a supplier, two warehouses, coffee sold by the piece and
// bought by the box of 12 (12 pieces in stock at a cost of 4,000, level 1 at 6,000, level 2 at
// 5,500), tea (level 1 at 2,500, cost 2,000), and a user holding every right.

#include "documents/LineTable.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

class TBeliDoc;

inline const QDate Today = QDate::currentDate();

qlonglong Count(const QString &sql);
double Value(const QString &sql);
// The rows of a query, each as its values joined by "|".
QStringList Rows(const QString &sql);

class PurchasingFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A new purchase from the supplier into the shop, dated tanggal (today by default).
  static void Fill(TBeliDoc &doc, const QDate &tanggal = Today);
  // A line of the base unit with these figures.
  static void AddLine(TBeliDoc &doc, const QString &kode, double qty, double hargabeli, double diskpersen,
                      double pajakpersen, double hargajual);
  // A saved purchase of "kode qty" lines at the items' costs; its number.
  static QString SavePurchase(const QList<std::pair<QString, double>> &lines, const QDate &tanggal = Today);
  // Every right on every menu except those taken away on menu.
  static void SetRights(int menu = 0, unsigned take = 0);

  TPresenterScope messages;
};
