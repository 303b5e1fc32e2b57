// Blocks of sale numbers drawn ahead by tills: never a number twice, handed out in order through a
// restart, and the numbers no sale used recorded as such when given back.

#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "documents/LocalStore.h"
#include "documents/NumberBlock.h"
#include "tests/support/CutProxy.h"
#include "tests/support/SchemaFixture.h"

#include <QSet>
#include <QThread>

class NumberBlockTest : public OfflineFixture {};

TEST_F(NumberBlockTest, TwoTillsAndOnlineSavesNeverDrawTheSameNumber) {
  constexpr int Blocks = 15, Size = 7, Online = 40;
  const qlonglong before = Count("select noakhir from tempnomor where tabel='PenjualanPOS'");
  QStringList tills[2];
  QString errors[2];
  QThread *threads[2];
  for (int t = 0; t < 2; ++t) {
    threads[t] = QThread::create([this, t, &tills, &errors] {
      try {
        TOvDB db;
        ConnectToTestDatabase(&db);
        TNumberBlock block(&db, m_dir.filePath(QString("till%1.db").arg(t)));
        for (int i = 0; i < Blocks; ++i) block.Reserve(Size);
        while (block.Remaining() > 0) tills[t] << block.Next();
      } catch (const std::exception &e) {
        errors[t] = QString::fromUtf8(e.what());
      }
    });
    threads[t]->start();
  }
  QStringList online;
  for (int i = 0; i < Online; ++i) online << NewDocumentNumber(dkPenjualanPOS, OvDB);
  for (QThread *t : threads) {
    ASSERT_TRUE(t->wait(60000));
    delete t;
  }
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  ASSERT_EQ(tills[0].size(), Blocks * Size);
  ASSERT_EQ(tills[1].size(), Blocks * Size);
  const QStringList all = tills[0] + tills[1] + online;
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
  // Every number drawn is one of these: none skipped, none lost.
  EXPECT_EQ(Count("select noakhir from tempnomor where tabel='PenjualanPOS'"), before + all.size());
  for (const QString &n : all) EXPECT_TRUE(n.startsWith("JP") && n.size() == 9) << n.toStdString();
  // A till hands its numbers out in order.
  for (const QStringList &till : tills) {
    QStringList sorted = till;
    sorted.sort();
    EXPECT_EQ(sorted, till);
  }
}

TEST_F(NumberBlockTest, ARestartedTillGoesOnAndTheUnusedNumbersAreRecordedWhenGivenBack) {
  QString first, third;
  qlonglong idblok = 0;
  {
    TNumberBlock block(OvDB, LocalFile());
    EXPECT_TRUE(block.TopUp(10, 5));
    EXPECT_FALSE(block.TopUp(3, 5));
    EXPECT_EQ(block.Remaining(), 5);
    first = block.Next();
    block.Next();
    idblok = Count("select max(idblok) from nomor_blok");
    EXPECT_EQ(Count("select count(*) from nomor_blok where idblok=" + QString::number(idblok) +
                    " and tabel='PenjualanPOS' and prefix='JP' and akhir-awal=4 and dikembalikan is null and komputer=" +
                    QuoteText(ComputerName().left(64))), 1);
  }
  TNumberBlock restarted(OvDB, LocalFile());
  EXPECT_EQ(restarted.Remaining(), 3);
  third = restarted.Next();
  const int n = first.mid(2).toInt();
  EXPECT_EQ(third, "JP" + QString::number(10000000 + n + 2).right(7));
  EXPECT_EQ(restarted.ReturnUnused(), 2);
  EXPECT_EQ(restarted.Remaining(), 0);
  QStringList unused;
  for (const auto &row : OvDB->Fetch("select nomor from nomor_tidak_terpakai where idblok=" + QString::number(idblok) +
                                     " order by nomor").rows)
    unused << row[0].toString();
  EXPECT_EQ(unused, QStringList({"JP" + QString::number(10000000 + n + 3).right(7),
                                 "JP" + QString::number(10000000 + n + 4).right(7)}));
  EXPECT_EQ(Count("select count(*) from nomor_blok where dikembalikan is null"), 0);
  EXPECT_EQ(restarted.ReturnUnused(), 0);
  try {
    restarted.Next();
    ADD_FAILURE() << "a number handed out of a block given back";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Nomor penjualan offline habis");
  }
}

TEST_F(NumberBlockTest, ABlockGivenBackWithoutTheServerIsClosedAndRecordedLater) {
  const TTestServer s = TestServer();
  TCutProxy proxy(s.host, s.port);
  TOvDB db;
  db.ReadTimeout = 2;
  db.ConnectTo("127.0.0.1", proxy.Port(), s.user, s.password, s.database);
  TNumberBlock block(&db, LocalFile());
  block.Reserve(4);
  const QString used = block.Next();
  proxy.Cut();
  EXPECT_THROW(block.ReturnUnused(), EDatabaseError);
  EXPECT_EQ(block.Remaining(), 0);  // nothing more out of it: the numbers may be recorded unused already
  EXPECT_THROW(block.Next(), EOvError);
  EXPECT_THROW(block.Reserve(4), EDatabaseError);
  proxy.Restore();
  ASSERT_TRUE(db.Reconnect());
  EXPECT_EQ(block.ReturnUnused(), 3);
  EXPECT_EQ(Count("select count(*) from nomor_tidak_terpakai"), 3);
  EXPECT_EQ(Count("select count(*) from nomor_tidak_terpakai where nomor=" + QuoteText(used)), 0);
}

// The drawing of a block committed on the server, and the till stopped (or lost the answer) before it
// wrote the block down: what it wrote before asking, the drawing's token, finds the block again.
TEST_F(NumberBlockTest, ABlockWhoseDrawingLostItsAnswerIsTakenOverNotDrawnAgain) {
  const QString key = TLocalStore::DatabaseKey(OvDB) + "#PenjualanPOS";
  auto loseTheAnswer = [&] {
    const TFetchedRows drawn = OvDB->Fetch("select idblok, token from nomor_blok order by idblok desc limit 1");
    TLocalStore store(LocalFile());
    store.Exec("delete from nomor_blok where kunci=? and idblok=?", {key, drawn.rows[0][0]});
    store.Exec("insert into nomor_pesan (kunci, token, ukuran) values (?, ?, 4)", {key, drawn.rows[0][1]});
  };
  {
    TNumberBlock block(OvDB, LocalFile());
    block.Reserve(4);
  }
  loseTheAnswer();
  {
    TNumberBlock restarted(OvDB, LocalFile());
    EXPECT_EQ(restarted.Remaining(), 0);
    EXPECT_TRUE(restarted.TopUp(10, 4));
    EXPECT_EQ(restarted.Remaining(), 4);
    EXPECT_EQ(Count("select count(*) from nomor_blok"), 1);  // taken over, not drawn again
    restarted.Next();
    restarted.Reserve(4);  // a second block, whose answer is lost too
  }
  loseTheAnswer();
  // Given back while that drawing is unsettled: its numbers are recorded unused with the first's rest.
  TNumberBlock closing(OvDB, LocalFile());
  EXPECT_EQ(closing.ReturnUnused(), 3 + 4);
  EXPECT_EQ(Count("select count(*) from nomor_blok where dikembalikan is null"), 0);
  EXPECT_EQ(Count("select count(*) from nomor_tidak_terpakai"), 7);
}
