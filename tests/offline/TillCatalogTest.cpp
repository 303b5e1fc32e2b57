// The till's local copy of the catalogue: loaded whole once, then only what changed, and read back
// the way the till rings up a line.

#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "documents/TillCatalog.h"

#include <QFile>
#include <functional>

// Adds nothing to OfflineFixture, so each test gets the fixture's database connection (OvDB), the
// local copy's path (LocalFile()), the server counter (Counter()) and the fixture's three items A,
// B and C.
class TillCatalogTest : public OfflineFixture {};

TEST_F(TillCatalogTest, TheFirstRefreshLoadsEverythingTheTillRingsUpALineWith) {
  TTillCatalog catalog(OvDB, LocalFile());
  // A catalogue that was never refreshed reports -1 as its version, so its first Refresh has
  // nothing to continue from and must load in full.
  EXPECT_EQ(catalog.Versi(), -1);
  const TCatalogRefresh r = catalog.Refresh();
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.items, 3);
  EXPECT_EQ(r.versi, Counter());
  EXPECT_EQ(catalog.Versi(), Counter());
  // The owner's bits and those of everybody else (the "user" bits only repeat what the tester may do).
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  // Masking with owner | others keeps only the owner's bits and everybody else's. The comparison
  // fails on any group or other bit, and on the owner's execute bit.
  EXPECT_EQ(QFile::permissions(LocalFile()) & (owner | others), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  const auto a = catalog.Find("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->nama, "Kopi Bubuk");
  EXPECT_EQ(a->barcode, "8990001");
  EXPECT_EQ(a->tipe, "Barang");
  EXPECT_EQ(a->satuan.idsatuan, 1);
  EXPECT_EQ(a->satuan.satuan, "Pcs");
  ASSERT_EQ(a->konversi.size(), 1);  // the base unit's own row is no conversion
  EXPECT_EQ(a->konversi[0].satuan, "Box");
  EXPECT_DOUBLE_EQ(a->konversi[0].faktor, 12);
  EXPECT_DOUBLE_EQ(a->harga.toDouble(), 15000);  // level 1, not level 2
  EXPECT_EQ(a->idsatuanHarga.toInt(), 1);
  EXPECT_TRUE(a->berpajak);
  EXPECT_TRUE(a->multisatuan);
  EXPECT_FALSE(a->konsinyasi);
  EXPECT_DOUBLE_EQ(a->stok, 40);  // warehouse 1 only

  // Find takes a barcode as well as an item code, so "8990002" leads to item B.
  const auto byBarcode = catalog.Find("8990002");
  ASSERT_TRUE(byBarcode);
  EXPECT_EQ(byBarcode->kodebarang, "B");
  EXPECT_TRUE(byBarcode->konsinyasi);
  EXPECT_DOUBLE_EQ(byBarcode->stok, 0);
  const auto c = catalog.Find("C");
  ASSERT_TRUE(c);
  // An item with no price gets a null harga rather than 0.
  EXPECT_TRUE(c->harga.isNull());
  EXPECT_EQ(c->tipe, "Jasa");
  // An unknown key gives an empty result, which tests false.
  EXPECT_FALSE(catalog.Find("X"));
  EXPECT_FALSE(catalog.Find(""));  // C's empty barcode finds nothing
}

TEST_F(TillCatalogTest, ALaterRefreshBringsOverOnlyWhatChanged) {
  struct TChange {
    const char *what;
    std::function<void()> change;
    int items;  // brought over
    std::function<void(const TTillCatalog &)> check;
  };
  // The cases run in order against one catalogue, so each expects what the earlier ones left. A
  // level-2 price counts as one item brought, yet the price read stays the level-1 16000. Stock in
  // warehouse 2 brings nothing, because only warehouse 1 is counted. A renamed unit brings no
  // item, yet the new name shows after the refresh.
  const TChange changes[] = {
    {"nothing", [] {}, 0, [](const TTillCatalog &c) { EXPECT_EQ(c.Count(), 3); }},
    {"level-1 price", [] { ExecSQL("update barang_harga set hargajual=16000 where kodebarang='A' and idharga=1"); }, 1,
     [](const TTillCatalog &c) { EXPECT_DOUBLE_EQ(c.Find("A")->harga.toDouble(), 16000); }},
    {"level-2 price only", [] { ExecSQL("update barang_harga set hargajual=14000 where kodebarang='A' and idharga=2"); },
     1, [](const TTillCatalog &c) { EXPECT_DOUBLE_EQ(c.Find("A")->harga.toDouble(), 16000); }},
    {"sale from warehouse 1", [] { AddStock("A", 1, -3); }, 1,
     [](const TTillCatalog &c) { EXPECT_DOUBLE_EQ(c.Find("A")->stok, 37); }},
    {"stock of warehouse 2", [] { AddStock("A", 2, 10); }, 0,
     [](const TTillCatalog &c) { EXPECT_DOUBLE_EQ(c.Find("A")->stok, 37); }},
    {"new item with a barcode",
     [] { ExecSQL("insert into barang (kodebarang, Barcode, nama, tipe, idsatuan) values ('D', '8990004', 'Gula', "
                  "'Barang', 2)"); }, 1,
     [](const TTillCatalog &c) {
       // D's idsatuan 2 is shown with the unit name Box.
       ASSERT_TRUE(c.Find("8990004"));
       EXPECT_EQ(c.Find("8990004")->satuan.satuan, "Box");
     }},
    {"new conversion",
     [] { ExecSQL("insert into barang_satuan (kodebarang, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) "
                  "values ('B', 1, 2, 24, 1)"); }, 1,
     [](const TTillCatalog &c) {
       // B had no conversion before, so the new row is its only one, with a factor of 24.
       ASSERT_EQ(c.Find("B")->konversi.size(), 1);
       EXPECT_DOUBLE_EQ(c.Find("B")->konversi[0].faktor, 24);
     }},
    {"conversion deleted", [] { ExecSQL("delete from barang_satuan where kodebarang='A' and idsatuan_konv=2"); }, 1,
     [](const TTillCatalog &c) { EXPECT_TRUE(c.Find("A")->konversi.isEmpty()); }},
    {"item closed", [] { ExecSQL("update barang set tutup=1 where kodebarang='B'"); }, 1,
     [](const TTillCatalog &c) { EXPECT_TRUE(c.Find("B")->tutup); }},
    {"unit renamed", [] { ExecSQL("update satuan set satuan='Biji' where idsatuan=1"); }, 0,
     [](const TTillCatalog &c) { EXPECT_EQ(c.Find("A")->satuan.satuan, "Biji"); }},
    {"item deleted", [] { ExecSQL("delete from barang where kodebarang='C'"); }, 1,
     [](const TTillCatalog &c) {
       EXPECT_FALSE(c.Find("C"));
       // The count stays 3 because D was added by an earlier case: A, B, C and D, less C.
       EXPECT_EQ(c.Count(), 3);
     }},
    {"item code changed", [] { ExecSQL("update barang set kodebarang='B2' where kodebarang='B'"); }, 2,
     [](const TTillCatalog &c) {
       // A changed code counts as two items, the old code gone and the new one brought. The
       // barcode now leads to B2.
       EXPECT_FALSE(c.Find("B"));
       ASSERT_TRUE(c.Find("8990002"));
       EXPECT_EQ(c.Find("8990002")->kodebarang, "B2");
     }},
  };
  // The full first load happens before the loop, so every case refreshes incrementally and expects
  // full to be false.
  TTillCatalog catalog(OvDB, LocalFile());
  catalog.Refresh();
  for (const TChange &change : changes) {
    // SCOPED_TRACE tags any failure inside this iteration with the case's name.
    SCOPED_TRACE(change.what);
    change.change();
    const TCatalogRefresh r = catalog.Refresh();
    EXPECT_FALSE(r.full);
    EXPECT_EQ(r.items, change.items);
    EXPECT_EQ(r.versi, Counter());
    change.check(catalog);
  }
}

TEST_F(TillCatalogTest, AChangeCommittedDuringARefreshIsBroughtByTheNext) {
  TTillCatalog catalog(OvDB, LocalFile());
  catalog.Refresh();
  auto writer = OwnConnection();
  {
    TDbTransaction open(writer.get());
    writer->Execute("update barang_harga set hargajual=16000 where kodebarang='A' and idharga=1");
    // The writer holds its number; the refresh reads past it without waiting and without it.
    const TCatalogRefresh during = catalog.Refresh();
    // The uncommitted price is not brought, and the catalogue keeps 15000.
    EXPECT_EQ(during.items, 0);
    EXPECT_DOUBLE_EQ(catalog.Find("A")->harga.toDouble(), 15000);
    open.Commit();
  }
  // The refresh taken while the writer was open did not move past its change. Once it is
  // committed, the next refresh brings exactly that one item.
  EXPECT_EQ(catalog.Refresh().items, 1);
  EXPECT_DOUBLE_EQ(catalog.Find("A")->harga.toDouble(), 16000);
}

TEST_F(TillCatalogTest, ACopyIsKeptAcrossRestartsAndLoadedAnewWhenTheCounterWentBack) {
  {
    // The scoped catalogue writes its copy to LocalFile() and is destroyed before the restart
    // below.
    TTillCatalog catalog(OvDB, LocalFile());
    catalog.Refresh();
  }
  ExecSQL("update barang set nama='Kopi' where kodebarang='A'");
  // Built over the same file, the catalogue answers from the stored copy before any refresh.
  TTillCatalog restarted(OvDB, LocalFile());
  EXPECT_EQ(restarted.Find("A")->nama, "Kopi Bubuk");  // offline: as it was last brought over
  TCatalogRefresh r = restarted.Refresh();
  // The stored version survives the restart, so this refresh is incremental and brings only A.
  EXPECT_FALSE(r.full);
  EXPECT_EQ(r.items, 1);
  EXPECT_EQ(restarted.Find("A")->nama, "Kopi");
  // A database put back from an older backup: its counter is behind the copy's, and what the copy
  // holds may be newer than the database.
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('D', 'Gula', 1)");
  // This brings D into the local copy.
  restarted.Refresh();
  // D is removed, every katalog_hapus row is cleared and the counter is set to 1. Nothing is left
  // that an incremental refresh could use to drop D.
  ExecSQL("delete from barang where kodebarang='D'");
  ExecSQL("delete from katalog_hapus");
  ExecSQL("update versi_data set versi=1 where nama='katalog'");
  r = restarted.Refresh();
  // With the counter behind the copy's version, Refresh reloads in full: 3 items, and D is gone.
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.items, 3);
  EXPECT_FALSE(restarted.Find("D"));
}
