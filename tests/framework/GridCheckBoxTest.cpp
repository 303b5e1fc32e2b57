/*
 * Checks that a grid column declared as a flag shows its values as check boxes rather than as
 * text.
 */
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "framework/DBGrid.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(GridCheckBox, FlagColumnsShowAsCheckBoxes) {
  ConnectEmptyTestDatabase();
  auto q = OpenQuery("select 'JL1' nonota, 1 posting union all select 'JL2', 0 union all select 'JL3', null");
  TDBGrid grid;
  grid.SetDataSet(q.get());
  grid.SetColumns({{"nonota", "No.Nota", 80}, {"posting", "Posting", 55, {}, true, true}});
  auto *m = grid.model();
  // 1 is checked; both 0 and null are unchecked.
  EXPECT_EQ(m->data(m->index(0, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->data(m->index(1, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(m->data(m->index(2, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // The flag column gives no display text, and the text column gives no check state.
  EXPECT_FALSE(m->data(m->index(0, 1), Qt::DisplayRole).isValid());
  EXPECT_FALSE(m->data(m->index(0, 0), Qt::CheckStateRole).isValid());
  EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "JL1");
}
