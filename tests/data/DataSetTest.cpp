#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

class DataSet : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ConnectEmptyTestDatabase();
    ExecSQL("create table satuan (idsatuan int NOT NULL AUTO_INCREMENT, satuan varchar(20), "
            "PRIMARY KEY (idsatuan)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
    ExecSQL("create table harga (idsatuan int NOT NULL, hargajual decimal(19,4), tanggal date, "
            "PRIMARY KEY (idsatuan)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
  }
  void SetUp() override {
    ExecSQL("delete from satuan");
    ExecSQL("delete from harga");
    ExecSQL("insert into satuan (idsatuan, satuan) values (10, 'PCS'), (20, 'BOX'), (30, 'LUSIN')");
    ExecSQL("insert into harga values (10, 1500.25, '2024-02-29'), (20, 18000, null)");
  }
};

TEST_F(DataSet, FieldsByNameFirstMatchWinsAndTypes) {
  auto q = OpenQuery("select s.*, h.* from satuan s left join harga h on h.idsatuan=s.idsatuan order by s.idsatuan");
  ASSERT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(q->Value("IDSATUAN").toLongLong(), 10);  // satuan's column, the first of the two
  EXPECT_EQ(q->AsFloat("hargajual"), 1500.25);
  EXPECT_EQ(q->Value("tanggal").toDate(), QDate(2024, 2, 29));
  q->Last();
  EXPECT_TRUE(q->IsNull("hargajual"));
  EXPECT_TRUE(q->IsNull("tanggal"));
  EXPECT_THROW(q->Value("tidakada"), EOvError);
  EXPECT_EQ(q->Field(0).orgTable, "satuan");
  EXPECT_TRUE(q->Field(0).primaryKey);
  EXPECT_TRUE(q->Field(0).autoIncrement);
}

TEST_F(DataSet, NavigationSortAndFilter) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  EXPECT_EQ(q->RecNo(), 0);
  q->Next();
  EXPECT_EQ(q->AsString("satuan"), "BOX");
  SortData(q.get(), "satuan");  // ascending by name; the current row stays BOX
  EXPECT_EQ(q->AsString("satuan"), "BOX");
  EXPECT_EQ(q->RecNo(), 0);
  EXPECT_EQ(q->Value(2, "satuan").toString(), "PCS");
  SortData(q.get(), "satuan");  // same field again: descending
  EXPECT_EQ(q->Value(0, "satuan").toString(), "PCS");
  q->SetFilter([](const QVector<QVariant> &row, const QString &) { return row[1].toString().contains("S"); });
  EXPECT_EQ(q->RecordCount(), 2);
  q->SetFilter({});
  EXPECT_EQ(q->RecordCount(), 3);
  int seen = 0;
  for (q->First(); !q->Eof(); q->Next()) ++seen;
  EXPECT_EQ(seen, 3);
}

TEST_F(DataSet, RowTextIsMadeOncePerRowAndAgainAfterTheRowChanges) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  int made = 0;
  q->SetRowText([&made](const QVector<QVariant> &row) {
    ++made;
    return row[1].toString();
  });
  auto containing = [](const QString &part) {
    return [part](const QVector<QVariant> &, const QString &text) { return text.contains(part); };
  };
  q->SetFilter(containing("S"));
  q->SetFilter(containing("U"));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(q->RecordCount(), 1);  // LUSIN

  q->Edit();
  q->SetValue("satuan", "KODI");
  q->Post();
  q->SetFilter(containing("KODI"));
  EXPECT_EQ(made, 4);
  EXPECT_EQ(q->RecordCount(), 1);
  q->SetFilter(containing("LUSIN"));
  EXPECT_EQ(q->RecordCount(), 0);
}

TEST_F(DataSet, RefreshModes) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  ASSERT_TRUE(q->Locate("idsatuan", 20));
  ExecSQL("insert into satuan (idsatuan, satuan) values (1, 'GRAM'), (2, 'KG')");
  RefreshData(q.get(), 1);  // same record though two rows came before it
  EXPECT_EQ(q->AsString("satuan"), "BOX");
  EXPECT_EQ(q->RecNo(), 3);
  RefreshData(q.get(), 0);  // same position
  EXPECT_EQ(q->RecNo(), 3);
  RefreshData(q.get(), 2);
  EXPECT_EQ(q->RecNo(), 0);
  ExecSQL("delete from satuan where idsatuan=20");
  q->MoveTo(3);
  RefreshData(q.get(), 1);  // the record is gone: the position is kept within the rows
  EXPECT_GE(q->RecNo(), 0);
}

TEST_F(DataSet, EditInsertAndDeletePostToTheTable) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  q->Append();
  q->SetValue("satuan", "KARTON");
  q->Post();
  const qlonglong id = q->AsInteger("idsatuan");
  EXPECT_GT(id, 30);
  EXPECT_EQ(GetSQLValue("select satuan from satuan where idsatuan=" + QString::number(id), NFieldKind::fkString).toString(), "KARTON");

  ASSERT_TRUE(q->Locate("idsatuan", 20));
  q->Edit();
  q->SetValue("satuan", "DUS'S");
  q->Post();
  EXPECT_EQ(GetSQLValue("select satuan from satuan where idsatuan=20", NFieldKind::fkString).toString(), "DUS'S");

  q->Edit();
  q->SetValue("satuan", "BATAL");
  q->Cancel();
  EXPECT_EQ(q->AsString("satuan"), "DUS'S");

  q->Delete();
  EXPECT_EQ(GetSQLValue("select count(*) from satuan where idsatuan=20", NFieldKind::fkInteger).toInt(), 0);
  EXPECT_EQ(q->RecordCount(), 3);

  auto ro = OpenReadOnlyQuery("select * from satuan");
  EXPECT_THROW(ro->Edit(), EOvError);
}
