/*
 * Tests posting, unposting and deleting documents through the document operations against the full
 * schema. Each call returns doDone when the document was in the expected state and was changed,
 * and doChanged when its state had already moved, e.g. posting twice. The suite creates master
 * rows once. Each test starts with 100 units of each item on the stock card and two equal unposted
 * sales of two lines.
 */
#include "documents/DocumentOps.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
}

class DocumentOps : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1), ('B', 'Teh', 1)");
  }
  void SetUp() override {
    // Child tables are cleared before their parents.
    for (const char *t : {"kartu_stok", "returjual_detail", "returjual", "jualdetail", "jual"}) ExecSQL(QString("delete from ") + t);
    // Stock for both sales: posting checks it, as a save does.
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('A', 1, 1, 'BL0000001', '2024-02-01', 100, 2), ('B', 1, 1, 'BL0000001', '2024-02-01', 100, 2)");
    for (const char *nota : {"JL0000001", "JL0000002"}) {
      ExecSQL(QString("insert into jual (nonota, tanggal, idgudang, subtotal, posting, iduser) values ('") + nota +
              "', '2024-03-01', 1, 3000, 0, 1)");
      ExecSQL(QString("insert into jualdetail (nonota, nourut, kodebarang, qty, hargajual) values ('") + nota +
              "', 1, 'A', 2, 1000), ('" + nota + "', 2, 'B', 1, 1000)");
    }
  }
};

// Posting books one card row of kind 1 per sale line, two for JL0000001; a repeated post changes
// nothing.
TEST_F(DocumentOps, PostUnpostAndPostAgainOnlyFromTheExpectedState) {
  EXPECT_EQ(PostDocument(DocJual, "JL0000001"), NDocumentOutcome::doDone);
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000001' and jenistransaksi=1"), 2);
  EXPECT_EQ(PostDocument(DocJual, "JL0000001"), NDocumentOutcome::doChanged);  // a second workstation
  EXPECT_EQ(count("select count(*) from kartu_stok where jenistransaksi=1"), 2);
  PostDocument(DocJual, "JL0000002");
  // Another kind's row with the same number is not touched.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 9, 'JL0000001', now(), 1, 4)");
  // Unposting removes only this sale's kind-1 rows, leaving the kind-4 row with the same number,
  // and clears posting.
  EXPECT_EQ(UnpostDocument(DocJual, "JL0000001"), NDocumentOutcome::doDone);
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi='JL0000001'"), 1);
  EXPECT_EQ(count("select posting from jual where nonota='JL0000001'"), 0);
  EXPECT_EQ(UnpostDocument(DocJual, "JL0000001"), NDocumentOutcome::doChanged);
  // The re-posted line for A is numbered one past the highest line still on A's card, 9, giving
  // 10.
  EXPECT_EQ(PostDocument(DocJual, "JL0000001"), NDocumentOutcome::doDone);
  // Booked again after the rows still on the card: A has JL2's line 2 and the adjustment's line 9.
  EXPECT_EQ(count("select max(nourut) from kartu_stok where kodebarang='A' and jenistransaksi=1 and kodetransaksi='JL0000001'"), 10);
}

// A posted document cannot be deleted and keeps its lines; once unposted, the header and lines go,
// and a third delete finds nothing.
TEST_F(DocumentOps, DeleteOnlyAnUnpostedDocument) {
  PostDocument(DocJual, "JL0000001");
  EXPECT_EQ(DeleteDocument(DocJual, "JL0000001"), NDocumentOutcome::doChanged);
  EXPECT_EQ(count("select count(*) from jualdetail where nonota='JL0000001'"), 2);
  UnpostDocument(DocJual, "JL0000001");
  EXPECT_EQ(DeleteDocument(DocJual, "JL0000001"), NDocumentOutcome::doDone);
  EXPECT_EQ(count("select count(*) from jual where nonota='JL0000001'"), 0);
  EXPECT_EQ(count("select count(*) from jualdetail where nonota='JL0000001'"), 0);
  EXPECT_EQ(DeleteDocument(DocJual, "JL0000001"), NDocumentOutcome::doChanged);
  EXPECT_EQ(count("select count(*) from jual"), 1);
}

// The sale's retur flag stays set while another return for it remains and is cleared when the last
// one is deleted.
TEST_F(DocumentOps, DeletingOneReturnClearsTheSaleFlagOnlyWhenNoneRemains) {
  ExecSQL("update jual set retur=1 where nonota='JL0000001'");
  ExecSQL("insert into returjual (noreturjual, tanggal, nonota, idgudangretur, posting) values "
          "('RJ0000001', '2024-03-02', 'JL0000001', 1, 0), ('RJ0000002', '2024-03-03', 'JL0000001', 1, 0)");
  ExecSQL("insert into returjual_detail (noreturjual, kodebarang, qty) values ('RJ0000001', 'A', 1), ('RJ0000002', 'B', 1)");
  EXPECT_EQ(DeleteDocument(DocReturJual, "RJ0000001"), NDocumentOutcome::doDone);
  EXPECT_EQ(count("select retur from jual where nonota='JL0000001'"), 1);
  EXPECT_EQ(DeleteDocument(DocReturJual, "RJ0000002"), NDocumentOutcome::doDone);
  EXPECT_EQ(count("select retur from jual where nonota='JL0000001'"), 0);
  EXPECT_EQ(count("select count(*) from returjual_detail"), 0);
}

// Without the stock procedure, posting throws and the sale stays unposted.
TEST_F(DocumentOps, AFailingProcedureLeavesTheDocumentUnposted) {
  ExecSQL("drop procedure sp_kartu_stok_jual");
  EXPECT_THROW(PostDocument(DocJual, "JL0000001"), EDatabaseError);
  EXPECT_EQ(count("select posting from jual where nonota='JL0000001'"), 0);
  // The schema and master rows are rebuilt so later tests have the procedure again.
  CreateTestDatabase();
  SetUpTestSuite();
}
