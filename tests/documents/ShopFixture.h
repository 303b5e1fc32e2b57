#pragma once
// A small shop for the tests of the entry windows and their period lists: two warehouses, two
// employees, a customer, a supplier, two items with stock, and a posted sale and purchase to
// return from. The windows are driven the way a user drives them: search buttons, the row picked
// in the lookup with the mouse or the keys, typed grid cells, "Simpan".
//   A (Kopi): 10 in Toko and 10 in Gudang Belakang     B (Teh): 20 in Toko
//   JL9000001, JL9000002: posted sales to Toko Maju out of Toko of 4 A, and of 5 B
//   BL9000001, BL9000002: posted purchases into Toko from CV Sumber of 6 A, and of 7 B
//   (all four already counted in the stock above)

#include "tests/support/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QVariant>
#include <gtest/gtest.h>

class QPoint;
class TDBGrid;
class TfrmData;
class TfrmEntry;

extern const QDate Today;

qlonglong Count(const QString &sql);
double Value(const QString &sql);
// The item's stock in the warehouse, from the kept balance.
double Stok(const QString &kode, int gudang);

// A stored transfer of qty A from Toko to Gudang Belakang, as its window saves it; its number.
QString StoredTransfer(double qty);
// The middle of the first shown cell of the list's row where field has value; (-1,-1) and a test
// failure when there is none.
QPoint RowPoint(TfrmData *list, const QString &field, const QVariant &value);
// Clicks that row, as a user chooses the row a command acts on.
void ClickRow(TfrmData *list, const QString &field, const QVariant &value);
// In the lookup window that opens next: the keyword box emptied (as the user deletes what the
// field held), then the row where field has value picked: clicked and Enter, or double clicked.
void PickInLookup(const QString &field, const QVariant &value, bool doubleClick = false);
// The text typed into the cell of field in the grid row of the line, as the grid hands it to the
// window when the cell is left.
void TypeInCell(TfrmEntry &form, int row, const QString &field, const QString &text);
// The grid row of the entry window's line with this item code ("" for the blank line), -1 if none.
int RowOf(TfrmEntry &form, const QString &kode);
// Clicks the window's child button (a search button, "Simpan").
void ClickButton(QWidget *window, const QString &name);

class ShopFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  TPresenterScope messages;
};
