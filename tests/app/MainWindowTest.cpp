/*
 * Drives the main window through its ribbon layout, its start-up against missing, refused, empty
 * and ready databases, a database switch from the ribbon and the question asked before closing.
 * TPresenterScope catches the messages the window shows, and its answers list supplies the replies
 * to its questions in order. WhenModal callbacks handle the modal windows that open meanwhile.
 * Each test that saves database settings does so inside a TScratchSettings scope.
 */
#include "app/MenuUtamaUnit.h"
#include "app/Ribbon.h"
#include "data/OvDBModule.h"
#include "data/TypeUnit.h"
#include "ui/OvMessages.h"
#include "schema/SchemaScripts.h"
#include "settings/SettingDBUnit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {


}  // namespace

TEST(MainWindow, RibbonPagesGroupsAndActions) {
  TfrmMenuUtama w;
  EXPECT_EQ(w.windowTitle(), "Velmora - Menu Utama");
  EXPECT_GE(w.minimumWidth(), 980);
  EXPECT_GE(w.minimumHeight(), 680);
  TRibbon *r = w.Ribbon();
  ASSERT_EQ(r->PageCount(), 6);
  EXPECT_EQ(r->PageCaption(0), "Akses Pengguna");
  EXPECT_EQ(r->PageCaption(4), "Laporan");
  EXPECT_EQ(r->PageCaption(5), "Panduan");
  EXPECT_EQ(r->CurrentPage(), 0);
  // The ribbon holds 34 actions; adding or removing one must change this count.
  EXPECT_EQ(w.Actions().size(), 34);
  EXPECT_EQ(w.Action("_Barang")->text(), "Produk");
  EXPECT_EQ(w.Action("_About")->shortcut(), QKeySequence(Qt::Key_F1));
  // Once logged out, only the four actions named below stay enabled; each other action must be
  // disabled, checked one by one.
  w.SetLogin(false);
  for (QAction *a : w.Actions()) {
    const QString n = a->objectName();
    const bool always = n == "_Login" || n == "_SettingDB" || n == "_Keluar" || n == "_About";
    EXPECT_EQ(a->isEnabled(), always) << n.toStdString();
  }
}

TEST(MainWindow, WithoutSettingsAsksAndEndsOnNo) {
  TScratchSettings settings;
  TPresenterScope messages;
  // The single false answers No to the settings question, so StartUp gives up and returns false.
  messages->answers = {false};
  // Disconnecting first makes StartUp find no usable connection and ask about the settings.
  OvDB->Disconnect();
  TfrmMenuUtama w;
  EXPECT_FALSE(w.StartUp());
  ASSERT_FALSE(messages->messages.empty());
  const QString question = messages->messages.front().second;
  EXPECT_TRUE(question.startsWith("Setting database belum ada")) << question.toStdString();
  EXPECT_TRUE(question.endsWith("Ganti setting database kemudian mencoba terkoneksi dengan database lagi?"));
  EXPECT_EQ(w.PanelText(0), "Terputus");
}

TEST(MainWindow, AFailedConnectionSaysWhyBeforeOfferingTheSettings) {
  const TTestServer server = TestServer();
  // Three reasons a connection fails: a wrong password, a database the server lacks, and a free
  // loopback port nobody answers on. Each case expects its own wording in the message.
  struct TCase {
    int port;
    QString password, database, why;
  } cases[] = {
      {server.port, "bukan-passwordnya", "vt_app", "menolak user \"" + server.user + "\": username atau password salah"},
      {server.port, server.password, "vt_tidak_ada", "Database \"vt_tidak_ada\" tidak ada di server"},
      {FreeLoopbackPort(), server.password, "vt_app", "tidak menjawab"},
  };
  // Each case saves its own settings and disconnects, so StartUp must connect from the saved
  // values. The one expected message is the question, which must carry the reason.
  for (const TCase &c : cases) {
    TScratchSettings settings;
    OvDB->HostName = server.host;
    OvDB->Port = c.port;
    OvDB->User = server.user;
    OvDB->Password = c.password;
    OvDB->Database = c.database;
    OvDB->SaveDBSetting();
    OvDB->Disconnect();
    TPresenterScope messages;
    messages->answers = {false};
    TfrmMenuUtama w;
    EXPECT_FALSE(w.StartUp());
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_TRUE(messages->messages[0].second.contains(c.why)) << messages->messages[0].second.toStdString();
  }
}

TEST(MainWindow, ADatabaseWithoutTablesIsRefusedWithAHint) {
  TScratchSettings settings;
  ConnectEmptyTestDatabase();
  OvDB->SaveDBSetting();
  OvDB->Disconnect();
  TPresenterScope messages;
  messages->answers = {false};
  TfrmMenuUtama w;
  EXPECT_FALSE(w.StartUp());
  // Two messages, in order: a warning pointing to Buat Database, then the same settings question
  // as when no settings exist.
  ASSERT_EQ(messages->messages.size(), 2u);
  EXPECT_EQ(messages->messages[0].first, NMessageKind::mkWarning);
  EXPECT_TRUE(messages->messages[0].second.contains("Buat Database"));
  EXPECT_EQ(messages->messages[1].second, "Ganti setting database kemudian mencoba terkoneksi dengan database lagi?");
}

TEST(MainWindow, ConnectsAndShowsServerDate) {
  TScratchSettings settings;
  CreateTestDatabase();
  ExecSQL("delete from tempnomor where idnomor=7");  // a database from before POS numbering
  // The company setting is stored as a name, char(127), then the value, here followed by CR LF.
  // The expected "Toko Sinar" shows the trailing CR LF is not kept in the loaded value.
  ExecSQL("replace into setting (nama, nilai) values ('company', concat('Nama', char(127), 'Toko Sinar', char(13), char(10)))");
  OvDB->SaveDBSetting();
  OvDB->Disconnect();
  TPresenterScope messages;
  TfrmMenuUtama w;
  w.resize(1280, 720);
  bool loginShown = false;
  // The login dialog opens modally during StartUp; closing it stands for a cancelled login.
  WhenModal([&](QWidget *login) {
    loginShown = login->objectName() == "frmLogin";
    login->close();  // cancelled: the program stays logged out
  });
  EXPECT_TRUE(w.StartUp());
  EXPECT_TRUE(loginShown);
  EXPECT_TRUE(w.Action("_Login")->isEnabled());
  EXPECT_TRUE(OvDB->Connected());
  EXPECT_EQ(w.PanelText(0), "Terhubung");
  EXPECT_EQ(w.PanelText(1), FormatDateTime("dd mmmm yyyy", OvDB->ServerTime));
  EXPECT_EQ(w.PanelText(4), "Login : ");
  EXPECT_EQ(Company[NCompany::cpNama], "Toko Sinar");  // stored settings loaded
  // The numbering row deleted above is put back by StartUp, with prefix JP.
  EXPECT_EQ(GetSQLValue("select prefix from tempnomor where idnomor=7", NFieldKind::fkString).toString(), "JP");
  SaveScreenshot(&w, "main-window");
}

TEST(MainWindow, SwitchingTheDatabaseFromTheRibbonPreparesItAndReadsItsSettings) {
  TScratchSettings settings;
  TPresenterScope messages;
  const QString other = TestServer().database + "_other";
  CreateTestDatabase();
  ExecSQL("replace into setting (nama, nilai) values ('company', concat('Nama', char(127), 'Toko Sinar'))");
  // The second database is created with older traits: its company name differs, and its stock
  // balance triggers and table are dropped. The connection then returns to the first database.
  ExecSQL("DROP DATABASE IF EXISTS `" + other + "`");
  CreateDatabase(OvDB, other);
  ExecSQL("replace into setting (nama, nilai) values ('company', concat('Nama', char(127), 'Toko Lain'))");
  DropStokSaldoTriggers(OvDB);  // made by a version without the stock balance
  ExecSQL("drop table kartu_stok_saldo");
  ConnectToTestDatabase(OvDB);
  OvDB->SaveDBSetting();

  TfrmMenuUtama w;
  w.AfterConnect();  // as at start-up
  EXPECT_EQ(Company[NCompany::cpNama], "Toko Sinar");
  WhenModal([&](QWidget *dialog) {
    auto *form = qobject_cast<TfrmSettingDB *>(dialog);
    if (!form) {
      ADD_FAILURE() << "unexpected window " << dialog->objectName().toStdString();
      dialog->close();
      return;
    }
    // Typing the other database's name and pressing OK switches the connection from inside the
    // ribbon's settings action.
    form->findChild<QLineEdit *>("edtDatabase")->setText(other);
    form->btnOKClick();
  });
  w.Action("_SettingDB")->trigger();

  ASSERT_EQ(OvDB->Database, other) << messages->last().toStdString();
  // After the switch, the company name is read from the new database. Its missing kartu_stok_saldo
  // table is made again.
  EXPECT_EQ(Company[NCompany::cpNama], "Toko Lain");
  EXPECT_EQ(GetSQLValue("select count(*) from information_schema.tables where table_schema=database() "
                        "and table_name='kartu_stok_saldo'", NFieldKind::fkInteger).toInt(), 1);
  ExecSQL("DROP DATABASE `" + other + "`");
}

TEST(MainWindow, AsksBeforeClosing) {
  TPresenterScope messages;
  TfrmMenuUtama w;
  w.show();
  // Answering No keeps the window open, so close() returns false; the next answer, Yes, lets it
  // close.
  messages->answers = {false};
  EXPECT_FALSE(w.close());
  EXPECT_EQ(messages->last(), "Anda yakin ingin keluar dari aplikasi?");
  messages->answers = {true};
  EXPECT_TRUE(w.close());
}
