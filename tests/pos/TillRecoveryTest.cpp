// The sale on the till outlives a lost connection and a restart of the program; a save waits only
// briefly for another till and does not hold up tills selling other items.
#include "documents/DocumentSave.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/PendingStore.h"
#include "documents/PosSale.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

TPosLine line(const QString &kode, double qty, double harga) { return {kode, "Barang " + kode, qty, 1, "Pcs", harga, 0}; }

}  // namespace

class TillRecovery : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1), ('B', 'Teh', 1), ('C', 'Gula', 1)");
    ExecSQL("insert into barang_stok values ('A', 1), ('B', 1), ('C', 1)");
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('A', 1, 1, 'BL0000001', now(), 100, 2), ('B', 1, 1, 'BL0000001', now(), 100, 2), "
            "('C', 1, 1, 'BL0000001', now(), 100, 2)");
  }
  void SetUp() override {
    ConnectToTestDatabase(OvDB);
    for (const char *t : {"jualdetail", "jual", "jual_ref"}) ExecSQL(QString("delete from ") + t);
    ExecSQL("delete from kartu_stok where jenistransaksi=1");
    ExecSQL("update tempnomor set noakhir=0 where tabel='PenjualanPOS'");
    sale = std::make_unique<TPosSale>(OvDB, file());
    sale->CreateTempTable();
    sale->Reset();
  }
  QString file() const { return dir.filePath("till.mdb"); }
  TPosHeader header() const {
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 1;
    h.tanggal = QDate(2026, 12, 13);
    return h;
  }
  // Another till of the same database on a connection of its own.
  static void killConnectionOf(TOvDB *db) {
    const qlonglong id = db->GetSQLValue("select connection_id()", NFieldKind::fkInteger).toLongLong();
    TOvDB other;
    ConnectToTestDatabase(&other);
    other.Execute("KILL CONNECTION " + QString::number(id));
  }
  // Another program on this computer, started from folder, holding its till (store: its default
  // when empty) until it is killed; its process, or -1 when it could not claim the till.
  static pid_t claimTillElsewhere(const QString &store, const QString &folder) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t holder = fork();
    if (holder == 0) {
      try {
        if (!QDir::setCurrent(folder)) _exit(1);
        TPosSale other(OvDB, store);
        other.ClaimTill();
        if (write(ready[1], "x", 1) != 1) _exit(1);
        for (;;) pause();
      } catch (...) {
        _exit(1);
      }
    }
    close(ready[1]);
    char c;
    const bool claimed = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (claimed) return holder;
    waitpid(holder, nullptr, 0);
    return -1;
  }
  QTemporaryDir dir;
  std::unique_ptr<TPosSale> sale;
};

// The connection dies (server restart, network) or comes back as a new session without the
// till's table: the next scan works and the earlier lines are all there.
TEST_F(TillRecovery, TheNextScanAfterALostConnectionWorksWithEveryLine) {
  const std::function<void()> losses[] = {[] { killConnectionOf(OvDB); }, [] { OvDB->Reconnect(); }};
  for (const auto &lose : losses) {
    sale->Reset();
    sale->AddLine(line("A", 2, 10000));
    sale->AddLine(line("B", 1, 5000));
    lose();
    EXPECT_TRUE(sale->AddLine(line("A", 1, 10000)));  // merged into the line kept from before
    EXPECT_EQ(sale->LineCount(), 2);
    EXPECT_EQ(sale->SubTotal(), 35000);
    EXPECT_EQ(count("select qty from jualdetailtemp where kodebarang='A'"), 3);
    EXPECT_EQ(sale->Save(header()).left(2), "JP");
  }
  EXPECT_EQ(count("select count(*) from jual"), 2);
}

// The program (or the workstation) stopped with a sale on the till: a new start on another
// connection finds it, offers it back and puts back exactly its lines.
TEST_F(TillRecovery, ARestartedTillGetsTheInterruptedSaleBack) {
  sale->AddLine(line("A", 2, 10000));
  sale->AddLine(line("C", 3, 4000));
  sale->UpdateLine("C", 4, 4000, 500, 100);
  sale.reset();

  TOvDB restarted;
  ConnectToTestDatabase(&restarted);
  TPosSale again(&restarted, file());
  again.CreateTempTable();
  const TInterruptedSale left = again.Interrupted();
  EXPECT_TRUE(left.stored.isEmpty());
  EXPECT_EQ(left.lines, 2);
  again.Resume();
  EXPECT_EQ(again.LineCount(), 2);
  EXPECT_EQ(again.SubTotal(), 20000 + 4 * 3500);
  again.Reset();  // the cashier declined it, or it was sold
  EXPECT_EQ(again.Interrupted().lines, 0);
}

// The workstation stopped during F10. On the next start the till settles the save first: stored
// (the sale is done and not offered again) or not (offered back, stored once by the next F10).
TEST_F(TillRecovery, ASaveInterruptedByACrashIsSettledAtTheNextStart) {
  sale->AddLine(line("A", 1, 10000));
  TPendingStore local(file(), OvDB);
  local.SetTillSaving(true);
  ExecSQL("insert into jual_ref (ref, nonota) values (" + QuoteText(local.Till().ref) + ", 'JP0000042')");
  TInterruptedSale left = sale->Interrupted();
  EXPECT_EQ(left.stored, "JP0000042");
  EXPECT_EQ(left.lines, 0);
  sale->Reset();  // the till starts empty

  sale->AddLine(line("B", 2, 5000));
  local.SetTillSaving(true);
  const QString spent = local.Till().ref;
  left = sale->Interrupted();
  EXPECT_TRUE(left.stored.isEmpty());
  EXPECT_EQ(left.lines, 1);
  // The save that was under way can no longer commit: its reference is taken without a sale.
  EXPECT_EQ(count("select count(*) from jual_ref where nonota is null and ref=" + QuoteText(spent)), 1);
  EXPECT_NE(local.Till().ref, spent);
  EXPECT_EQ(sale->Save(header()), "JP0000001");
  EXPECT_EQ(count("select count(*) from jual"), 1);
}

// One till waits for an item another workstation holds; it gives up with a clear message within a
// bounded time, and meanwhile a till selling another item saves at once.
TEST_F(TillRecovery, AHeldItemMakesOneTillWaitBrieflyAndNoOtherTill) {
  TOvDB holder;
  ConnectToTestDatabase(&holder);
  holder.Execute("start transaction");
  holder.Execute("select * from kartu_stok_saldo where kodebarang='A' and idgudang=1 for update");

  QString waitingResult;
  qint64 waited = 0;
  std::unique_ptr<QThread> waiting(QThread::create([&] {
    TOvDB db;
    ConnectToTestDatabase(&db);
    TPosSale first(&db, dir.filePath("first.mdb"));
    first.CreateTempTable();
    first.Reset();
    first.AddLine(line("A", 1, 10000));
    QElapsedTimer clock;
    clock.start();
    try {
      waitingResult = first.Save(header());
    } catch (const EOvError &e) {
      waitingResult = e.message();
    }
    waited = clock.elapsed();
  }));
  waiting->start();
  QThread::msleep(500);
  sale->AddLine(line("B", 1, 5000));
  QElapsedTimer clock;
  clock.start();
  const QString other = sale->Save(header());
  EXPECT_LT(clock.elapsed(), 1000) << "a sale of another item queued behind the waiting one";
  EXPECT_EQ(other, "JP0000001");
  waiting->wait();
  holder.Execute("rollback");
  EXPECT_EQ(waitingResult, SaveBusyMessage);
  EXPECT_GT(waited, SaveLockWaitSeconds * 1000);
  EXPECT_LT(waited, (SaveRetrySeconds + SaveLockWaitSeconds + 1) * 1000);
  EXPECT_EQ(count("select count(*) from jual"), 1);
}

// A held sale is not also offered back as interrupted; recalled, it is the till's sale again.
TEST_F(TillRecovery, AHeldSaleIsNotOfferedBackTwice) {
  sale->AddLine(line("A", 1, 10000));
  sale->AddLine(line("B", 1, 5000));
  TPendingStore local(file(), OvDB);
  const int held = local.Park(QDateTime::currentDateTime());
  EXPECT_EQ(sale->Interrupted().lines, 0);
  local.Recall(held);
  EXPECT_EQ(sale->Interrupted().lines, 2);
}

// The answer to F10 was lost and the server stays away: after a bounded wait the till says it
// cannot tell yet. The next F10, with the server back, settles first and stores the sale once.
TEST_F(TillRecovery, AnOutcomeTheServerCannotTellYetIsSaidSoAndSettledByTheNextF10) {
  TOvDB db;
  ConnectToTestDatabase(&db);
  TPosSale till(&db, dir.filePath("away.mdb"));
  till.CreateTempTable();
  till.Reset();
  till.AddLine(line("A", 1, 10000));
  TPendingStore(dir.filePath("away.mdb"), &db).SetTillSaving(true);  // F10 begun, its answer lost
  const int port = db.Port;
  db.Disconnect();
  db.Port = 1;  // nothing listens there
  QElapsedTimer clock;
  clock.start();
  try {
    till.Save(header());
    ADD_FAILURE() << "saved without a server";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), TPosSale::UnsureMessage);
  }
  EXPECT_GE(clock.elapsed(), TPosSale::SettleSeconds * 1000);
  EXPECT_LT(clock.elapsed(), (TPosSale::SettleSeconds + 5) * 1000);
  db.Port = port;
  EXPECT_EQ(till.Save(header()), "JP0000001");
  EXPECT_FALSE(till.Settled);  // it had not been stored: stored now, once
  EXPECT_EQ(count("select count(*) from jual"), 1);
  EXPECT_EQ(count("select count(*) from jualdetail"), 1);
}

// Two tills that run the program from one shared folder: each keeps its own sale in progress and
// its own reference, so neither can settle a lost answer with the other's sale.
TEST_F(TillRecovery, TillsSharingTheProgramFolderKeepTheirOwnSale) {
  const QByteArray previous = qgetenv("COMPUTERNAME");
  sale.reset();
  qputenv("COMPUTERNAME", "KASIR-1");
  TPosSale first(OvDB, file());
  first.CreateTempTable();
  first.AddLine(line("A", 1, 10000));
  qputenv("COMPUTERNAME", "KASIR-2");
  TOvDB otherWorkstation;
  ConnectToTestDatabase(&otherWorkstation);
  TPosSale second(&otherWorkstation, file());
  second.CreateTempTable();
  EXPECT_EQ(second.Interrupted().lines, 0);  // the first till's lines are not offered here
  second.AddLine(line("B", 2, 5000));
  const QString nonota = second.Save(header());
  EXPECT_EQ(first.Save(header()).left(2), "JP");  // its own reference: no clash with the second's
  EXPECT_EQ(count("select count(*) from jual"), 2);
  EXPECT_EQ(count("select count(distinct ref) from jual_ref where nonota is not null"), 2);
  EXPECT_EQ(count("select count(*) from jualdetail where nonota=" + QuoteText(nonota) + " and kodebarang='B'"), 1);
  if (previous.isNull()) qunsetenv("COMPUTERNAME");
  else qputenv("COMPUTERNAME", previous);
}

// Two programs on one computer would share the till's copy of the sale and its reference: while one
// keeps its till open another is refused, until the first is gone, even killed. A computer running
// the program from the same folder claims a till of its own.
TEST_F(TillRecovery, ASecondProgramOnTheSameComputerIsRefusedTheTill) {
  const QByteArray previous = qgetenv("COMPUTERNAME");
  qputenv("COMPUTERNAME", "KASIR-KLAIM");  // a till no other test of this program has claimed
  const pid_t holder = claimTillElsewhere(file(), QDir::currentPath());
  ASSERT_GT(holder, 0) << "the other program could not claim the till";
  try {
    sale->ClaimTill();
    ADD_FAILURE() << "both programs hold the till";
  } catch (const EOvError &e) {
    EXPECT_TRUE(e.message().contains("sudah dibuka oleh program lain")) << e.message().toStdString();
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_NO_THROW(sale->ClaimTill());
  EXPECT_NO_THROW(TPosSale(OvDB, file()).ClaimTill());  // the same program opening its till again

  qputenv("COMPUTERNAME", "KASIR-LAIN");
  EXPECT_NO_THROW(TPosSale(OvDB, file()).ClaimTill());
  if (previous.isNull()) qunsetenv("COMPUTERNAME");
  else qputenv("COMPUTERNAME", previous);
}


// The till's store and its lock are in the user's data folder, not the folder the program was
// started from: a program started from another folder is refused the till while the first keeps
// it, and after a crash the interrupted sale is found whichever folder the program starts from.
TEST_F(TillRecovery, TheTillIsTheSameWhicheverFolderTheProgramStartsFrom) {
  const QString startedFrom = QDir::currentPath();
  QTemporaryDir desktop, home;
  const QByteArray previous = qgetenv("COMPUTERNAME");
  qputenv("COMPUTERNAME", "KASIR-FOLDER");
  const pid_t holder = claimTillElsewhere({}, desktop.path());  // the program started from the desktop
  ASSERT_GT(holder, 0) << "the other program could not claim the till";
  ASSERT_TRUE(QDir::setCurrent(home.path()));
  TPosSale here(OvDB);
  EXPECT_THROW(here.ClaimTill(), EOvError);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  {  // rung up from the home folder, then the program dies
    here.ClaimTill();
    here.CreateTempTable();
    here.Reset();
    here.AddLine(line("C", 3, 2000));
  }
  ASSERT_TRUE(QDir::setCurrent(desktop.path()));
  TOvDB restarted;
  ConnectToTestDatabase(&restarted);
  TPosSale again(&restarted);
  again.CreateTempTable();
  EXPECT_EQ(again.Interrupted().lines, 1);
  again.Reset();
  QDir::setCurrent(startedFrom);
  EXPECT_FALSE(QFile::exists(QDir(desktop.path()).filePath(TPendingStore::DefaultFileName)));
  EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(TPendingStore::DefaultFileName)));
  if (previous.isNull()) qunsetenv("COMPUTERNAME");
  else qputenv("COMPUTERNAME", previous);
}
