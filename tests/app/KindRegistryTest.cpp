// Every kind of document walked through every place its entry feeds: the masters it keeps in use, an
// item's use and activities, the stock-card procedures installed, the period list's printed lines, its
// menu and rights, the ribbon action opening its list and the opener of its entry window. A kind added
// to the table without what these need, or a column of a kind's table left out of its entry, fails here.
#include "access/LoginUnit.h"
#include "access/Menus.h"
#include "app/MenuUtamaUnit.h"
#include "app/Openers.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "documents/BarangDoc.h"
#include "documents/DocumentKinds.h"
#include "documents/KindLists.h"
#include "framework/DataDtlOptForm.h"
#include "framework/EntryForm.h"
#include "framework/KindOpeners.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/PelangganUnit.h"
#include "master/SatuanUnit.h"
#include "master/SupplierUnit.h"
#include "master/TerminUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "schema/SchemaScripts.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

namespace {

class KindRegistry : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    RegisterOpeners();
  }
  void SetUp() override {
    Company[NCompany::cpNama] = "Toko Uji";  // no settings dialog after the login
    ASSERT_TRUE(LoginUser("admin", ""));
  }
  void TearDown() override {
    Company[NCompany::cpNama].clear();
    CurrentUser = TUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TPresenterScope messages;
};

QString text(const TTableColumn &c) { return c.table + "." + c.column; }

// The master a column of a document's table names, by the column's name; none for other columns.
std::optional<NKindMaster> masterOf(const QString &column) {
  if (column.startsWith("idgudang")) return NKindMaster::kmGudang;
  const std::pair<const char *, NKindMaster> exact[] = {
    {"idkaryawan", NKindMaster::kmKaryawan}, {"idsatuan", NKindMaster::kmSatuan},
    {"idtermin", NKindMaster::kmTermin},     {"idpelanggan", NKindMaster::kmPelanggan},
    {"idsupplier", NKindMaster::kmSupplier}, {"kodebarang", NKindMaster::kmBarang}};
  for (const auto &[name, master] : exact)
    if (column == name) return master;
  return std::nullopt;
}

// The columns a kind's entry names for a master.
QVector<TTableColumn> declared(const TDocumentDef &d, NKindMaster master) {
  QVector<TTableColumn> columns;
  auto add = [&columns](const char *table, const char *column) {
    if (column) columns << TTableColumn{table, column};
  };
  switch (master) {
  case NKindMaster::kmGudang:
    for (const TKindActivity &a : d.activities)
      if (a.gudang)
        columns << TTableColumn{QString(a.gudang).startsWith("d.") ? d.detailTable : d.headerTable,
                                QString(a.gudang).mid(2)};
    break;
  case NKindMaster::kmKaryawan: add(d.headerTable, d.employeeColumn); break;
  case NKindMaster::kmTermin: add(d.headerTable, d.termColumn); break;
  case NKindMaster::kmPelanggan: add(d.headerTable, d.customerColumn); break;
  case NKindMaster::kmSupplier: add(d.headerTable, d.supplierColumn); break;
  case NKindMaster::kmSatuan: add(d.detailTable, d.unitColumn); break;
  case NKindMaster::kmBarang: add(d.detailTable, d.itemColumn); break;
  }
  return columns;
}

}  // namespace

// What the database holds decides: each column of a kind's header and lines that names a master is
// in the kind's entry (or the entry of a kind sharing the table), and each column an entry names exists.
TEST_F(KindRegistry, EntriesNameEveryMasterColumnOfTheirTables) {
  QSet<QString> tables;
  for (int k = 1; k <= DocumentKindCount; ++k) tables << DocumentDef(k).headerTable << DocumentDef(k).detailTable;
  QStringList quoted;
  for (const QString &t : tables) quoted << "'" + t + "'";
  auto rows = OpenQuery("select table_name, column_name from information_schema.columns where table_schema=database() "
                        "and table_name in (" + quoted.join(',') + ")");
  QSet<QString> stored, named;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const QString table = rows->Value(r, 0).toString(), column = rows->Value(r, 1).toString();
    stored << table + "." + column;
    if (masterOf(column)) named << table + "." + column;
  }
  ASSERT_FALSE(named.isEmpty());
  QSet<QString> inEntries;
  for (int k = 1; k <= DocumentKindCount; ++k)
    for (NKindMaster m : {NKindMaster::kmGudang, NKindMaster::kmKaryawan, NKindMaster::kmSatuan, NKindMaster::kmTermin,
                          NKindMaster::kmPelanggan, NKindMaster::kmSupplier, NKindMaster::kmBarang})
      for (const TTableColumn &c : declared(DocumentDef(k), m)) {
        inEntries << text(c);
        EXPECT_TRUE(stored.contains(text(c))) << DocumentDef(k).numbering << ": no column " << text(c).toStdString();
        EXPECT_EQ(masterOf(c.column), m) << text(c).toStdString();
      }
  for (const QString &c : named) EXPECT_TRUE(inEntries.contains(c)) << c.toStdString() << " is in no kind's entry";
}

// Each master's window, before deleting a row, looks for it in every column of the kinds that names it.
TEST_F(KindRegistry, EveryMasterWindowLooksForItsRowsInEveryKind) {
  using TMake = std::function<TfrmDataDtl *()>;
  const std::pair<NKindMaster, TMake> masters[] = {
    {NKindMaster::kmGudang, [] { return new TfrmDataGudang(qApp); }},
    {NKindMaster::kmKaryawan, [] { return new TfrmDataKaryawan(qApp); }},
    {NKindMaster::kmSatuan, [] { return new TfrmDataSatuan(qApp); }},
    {NKindMaster::kmTermin, [] { return new TfrmDataTermin(qApp); }},
    {NKindMaster::kmPelanggan, [] { return new TfrmDataPelanggan(qApp); }},
    {NKindMaster::kmSupplier, [] { return new TfrmDataSupplier(qApp); }}};
  for (const auto &[master, make] : masters) {
    std::unique_ptr<TfrmDataDtl> window(make());
    const QVector<TTableColumn> &references = window->References();
    int found = 0;
    for (int k = 1; k <= DocumentKindCount; ++k)
      for (const TTableColumn &c : declared(DocumentDef(k), master)) {
        EXPECT_TRUE(references.contains(c)) << window->objectName().toStdString() << " misses " << text(c).toStdString();
        ++found;
      }
    EXPECT_GT(found, 0) << window->objectName().toStdString();
  }
}

// An item is in use by the lines of every kind, and its activity tab reads every kind's lines.
TEST_F(KindRegistry, AnItemIsLookedForInTheLinesOfEveryKind) {
  ExecSQL("insert into barang (kodebarang, nama) values ('KR-1', 'Dipakai')");
  const QString activities = TBarangDoc::AktifitasSQL("KR-1");
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    SCOPED_TRACE(d.numbering);
    EXPECT_TRUE(activities.contains(QString(" from %1 d join %2 h ").arg(d.detailTable, d.headerTable)));
    for (const TKindActivity &a : d.activities)
      if (a.label) {
        EXPECT_TRUE(activities.contains(QString("'%1' jenistransaksi").arg(a.label))) << a.label;
      }
    // A line of the kind alone keeps the item in use and shows among its activities (the other
    // columns of the rows take their implicit defaults).
    const QString number = "KR-" + QString::number(k);
    ExecSQL(QString("insert ignore into %1 (%2) values ('%3')").arg(d.headerTable, d.numberColumn, number));
    ExecSQL(QString("insert ignore into %1 (%2, %3) values ('%4', 'KR-1')").arg(d.detailTable, d.numberColumn, d.itemColumn, number));
    EXPECT_TRUE(BarangDipakai("KR-1", OvDB));
    EXPECT_GE(GetSQLValue("select count(*) from (" + TBarangDoc::AktifitasSQL("KR-1").remove("\norder by tanggal") +
                          ") a where a.kodetransaksi='" + number + "'").toInt(), 1);
    ExecSQL(QString("delete from %1 where %2='%3'").arg(d.detailTable, d.numberColumn, number));
    ExecSQL(QString("delete from %1 where %2='%3'").arg(d.headerTable, d.numberColumn, number));
    EXPECT_FALSE(BarangDipakai("KR-1", OvDB));
  }
  ExecSQL("delete from barang where kodebarang='KR-1'");
}

// The procedure booking each kind is among the routines installed with this version.
TEST_F(KindRegistry, EveryKindsProcedureIsInstalled) {
  const QStringList routines = SchemaRoutines();
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const QString procedure = DocumentDef(k).procedure;
    EXPECT_TRUE(routines.contains(procedure)) << procedure.toStdString();
    EXPECT_EQ(GetSQLValue("select count(*) from information_schema.routines where routine_schema=database() "
                          "and routine_name='" + procedure + "'").toInt(), 1) << procedure.toStdString();
  }
  EXPECT_EQ(routines.size(), QSet<QString>(routines.begin(), routines.end()).size());
  for (const char *other : {"sp_kartu_stok_tambah", "sp_kode", "fn_konversi", "fn_versi_data"}) EXPECT_TRUE(routines.contains(other));
}

// A new database holds the stock-card kind of every kind under its name, and nothing else there.
TEST_F(KindRegistry, EveryKindsStockCardKindIsSeeded) {
  QSet<int> ids;
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    ids << d.stockKind;
    EXPECT_EQ(GetSQLValue("select jenistransaksi from jenistransaksi where id=" + QString::number(d.stockKind)).toString(),
              QString(d.stockKindName)) << d.numbering;
  }
  EXPECT_EQ(GetSQLValue("select count(*) from jenistransaksi").toInt(), ids.size());
}

// The printed lines of a period run for every kind.
TEST_F(KindRegistry, EveryKindsPeriodLinesRun) {
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const QString sql = PeriodLinesSQL(DocumentDef(k));
    EXPECT_TRUE(sql.endsWith(" where")) << sql.toStdString();
    EXPECT_NO_THROW(OpenQuery(sql + " false")) << sql.toStdString();
  }
}

// Each kind has its own menu, named in the rights matrix, covered by the rights of the first level.
TEST_F(KindRegistry, EveryKindHasItsMenuAndRights) {
  QSet<int> menus;
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    SCOPED_TRACE(d.numbering);
    menus << d.idMenu;
    const TMenuInfo *menu = MenuInfo(d.idMenu);
    ASSERT_TRUE(menu);
    EXPECT_STREQ(menu->name, d.menuCaption);
    EXPECT_STREQ(menu->action, d.menuAction);
    EXPECT_EQ(GetSQLValue("select status+tambah+ubah+hapus+cetak from user_hakakses where idlevel=1 and idmenu=" +
                          QString::number(d.idMenu)).toInt(), 5);
  }
  EXPECT_EQ(menus.size(), DocumentKindCount);
  for (int id = 1; id <= MenuCount; ++id) {
    EXPECT_EQ(Menus()[id - 1].id, id);
    EXPECT_TRUE(Menus()[id - 1].name && *Menus()[id - 1].name) << id;
  }
}

// The ribbon action of a kind's menu opens the kind's own list (the till for the till's kind).
TEST_F(KindRegistry, EveryKindsMenuOpensItsOwnList) {
  TfrmMenuUtama main;
  main.SetLogin(true);
  main.show();
  for (int k = 1; k <= DocumentKindCount; ++k) {
    const TDocumentDef &d = DocumentDef(k);
    SCOPED_TRACE(d.numbering);
    const TKindOpeners *openers = KindOpeners(k);
    ASSERT_TRUE(openers && openers->list && openers->entry);
    QAction *action = main.Action(d.menuAction);
    ASSERT_TRUE(action && action->isEnabled());
    EXPECT_EQ(action->text(), QString::fromUtf8(d.button.caption));
    EXPECT_EQ(action->property("category").toString(), QString::fromUtf8(d.button.category));
    if (k == dkPenjualanPOS) {
      ASSERT_TRUE(openers->list.target<void (*)()>());
      EXPECT_EQ(*openers->list.target<void (*)()>(), &ShowPenjualanPOS);
      continue;
    }
    messages->clear();
    action->trigger();
    EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
    const QList<QMdiSubWindow *> opened = main.MdiArea()->subWindowList();
    ASSERT_EQ(opened.size(), 1);
    auto *list = qobject_cast<TfrmDataDtlOpt *>(opened.first()->widget());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Def().document, &d);
    opened.first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  main.SetLogin(false);
}

// A kind's entry opener opens the window editing that kind (the till, where its sales are rung up
// one after another, for the till's kind).
TEST_F(KindRegistry, EveryKindsEntryOpenerOpensItsOwnEntryWindow) {
  for (int k = 1; k <= DocumentKindCount; ++k) {
    if (k == dkPenjualanPOS) continue;
    const TDocumentDef &d = DocumentDef(k);
    SCOPED_TRACE(d.numbering);
    const TDocumentDef *entered = nullptr;
    WhenModal([&entered](QWidget *w) {
      if (auto *entry = qobject_cast<TfrmEntry *>(w)) entered = &entry->DocumentKind();
      w->close();
    });
    KindOpeners(k)->entry({}, {});
    EXPECT_EQ(entered, &d);
  }
}
