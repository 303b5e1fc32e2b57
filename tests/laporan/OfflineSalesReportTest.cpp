// The list of the till's sales rung up offline: each as it reached the server, with its total, the
// goods it took below nothing, and the number a save begun online had stored it under.
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "documents/LaporanQuery.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/LaporanForm.h"
#include "laporan/LaporanUnit.h"
#include "tests/support/EntryWindowParts.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(OfflineSalesReport, ListsEachSaleOfThePeriodWithWhatWentBelowNothing) {
  CreateTestDatabase();
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idtermin, subtotal, diskpersen, disknilai, posting, idgudang, "
          "iduser) values ('JP0000101', '2026-11-10', 1, 1, 30000, 0, 1000, 1, 1, 1), "
          "('JP0000050', '2026-11-11', 1, 1, 5000, 0, 0, 1, 1, 1)");
  ExecSQL("insert into jual_offline (nonota, komputer, waktu_jual, waktu_kirim, stok_minus, tersimpan_sebagai) values "
          "('JP0000101', 'KASIR-1', '2026-11-10 10:00:00', '2026-11-10 10:05:00', 'Kopi Bubuk', null), "
          "('JP0000102', 'KASIR-2', '2026-11-11 09:00:00', '2026-11-11 09:30:00', null, 'JP0000050'), "
          "('JP0000103', 'KASIR-2', '2026-12-01 08:00:00', '2026-12-01 08:01:00', null, null)");
  TLapFilter f;
  f.dari = QDate(2026, 11, 1);
  f.sampai = QDate(2026, 11, 30);
  auto rows = OpenQuery(LaporanSQL(LaporanDef(NLaporan::lpOffline), f));
  ASSERT_EQ(rows->RecordCount(), 2);  // the sale of December is another period's
  EXPECT_EQ(rows->Value(0, "nonota").toString(), "JP0000101");
  EXPECT_EQ(rows->Value(0, "komputer").toString(), "KASIR-1");
  EXPECT_EQ(rows->Value(0, "dijual").toString(), "10/11/2026 10:00");
  EXPECT_EQ(rows->Value(0, "dikirim").toString(), "10/11/2026 10:05");
  EXPECT_DOUBLE_EQ(rows->Value(0, "total").toDouble(), 29000);
  EXPECT_EQ(rows->Value(0, "stok_minus").toString(), "Kopi Bubuk");
  // Its receipt was printed offline; the sale is stored once, under the number its online save drew.
  EXPECT_EQ(rows->Value(1, "tersimpan").toString(), "JP0000050");
  EXPECT_DOUBLE_EQ(rows->Value(1, "total").toDouble(), 5000);

  // In its window, for a user with its right, and refused without it.
  TPresenterScope presenter;
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  EXPECT_THROW(ShowLaporan(NLaporan::lpOffline), EAbort);
  EXPECT_EQ(presenter->last(), "Anda tidak diperkenankan mengakses menu ini");
  CurrentUser.Hak[mnLapOffline] = 31;
  TfrmLaporan *window = ShowLaporan(NLaporan::lpOffline);
  ASSERT_NE(window, nullptr);
  window->resize(1280, 600);
  QTest::mouseClick(Child<QToolButton>(window, "btnPrevMonth"), Qt::LeftButton);
  EXPECT_EQ(Child<TDBGrid>(window, "dbgDaftar")->model()->rowCount(), 2);
  SaveScreenshot(window, "laporan-penjualan-offline");
  window->close();
  CurrentUser = TUser();
}
