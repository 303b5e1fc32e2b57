/*
 * Implements the shared test helpers. TestServer reads the server from VELMORA_TEST_* variables,
 * falling back to defaults. The connect functions point the shared OvDB at it, and the loopback
 * helpers open sockets for connection tests. The scratch classes swap global paths or settings for
 * temporary folders and put the previous values back in their destructors.
 */
#include "tests/support/TestSupport.h"

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "ui/OvMessages.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TPresenterScope::TPresenterScope() : m_presenter(std::make_shared<TRecordingPresenter>()) {
  // The previous presenter is kept, so nested scopes each restore their predecessor as they end in
  // reverse order.
  m_previous = SetMessagePresenter(m_presenter);
}

TPresenterScope::~TPresenterScope() { SetMessagePresenter(m_previous); }

TTestServer TestServer() {
  auto env = [](const char *name, const char *def) {
    QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString(def) : v;
  };
  // An exported but empty variable counts as unset, so it falls back to its default; a port that
  // is not a number becomes 0 through toInt.
  return {env("VELMORA_TEST_HOST", "127.0.0.1"), env("VELMORA_TEST_PORT", "9393").toInt(),
          env("VELMORA_TEST_USER", "root"), env("VELMORA_TEST_PASSWORD", "tupk418"),
          env("VELMORA_TEST_DB", "vt_scratch")};
}

void ConnectTestServer() {
  TTestServer s = TestServer();
  OvDB->ConnectTo(s.host, s.port, s.user, s.password, "");
}

int ListenOnLoopback(int &port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Binding port 0 lets the system pick a free port, which getsockname then reports; when bind,
  // listen or getsockname fails, port stays 0 and the descriptor is still returned.
  port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(fd, 8) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  return fd;
}

int FreeLoopbackPort() {
  int port = 0;
  ::close(ListenOnLoopback(port));
  return port;
}

void ConnectEmptyTestDatabase() {
  TTestServer s = TestServer();
  OvDB->ConnectTo(s.host, s.port, s.user, s.password, "");
  OvDB->Execute("DROP DATABASE IF EXISTS `" + s.database + "`");
  OvDB->Execute("CREATE DATABASE `" + s.database + "` CHARACTER SET utf8 COLLATE utf8_general_ci");
  OvDB->ConnectTo(s.host, s.port, s.user, s.password, s.database);
}

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

void SaveScreenshot(QWidget *widget, const QString &name) {
  const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  widget->grab().save(QDir(dir).filePath(name + ".png"));
  // On a real X server (xvfb-run, with or without a window manager) the whole screen as well: it
  // shows what the window manager adds or leaves out (title bars, frames).
  if (QGuiApplication::platformName() == "xcb")
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
      // Repaint and process events first, so the widget's latest drawing reaches the X server
      // before window 0, the whole screen, is grabbed.
      widget->repaint();
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      screen->grabWindow(0).save(QDir(dir).filePath(name + "-screen.png"));
    }
}

TScratchSettings::TScratchSettings() : m_previous(OvDB->SettingsFolder) { OvDB->SettingsFolder = m_dir.path(); }
TScratchSettings::~TScratchSettings() { OvDB->SettingsFolder = m_previous; }

// Only saves the five path globals and both XDG variables; nothing changes until Start.
TScratchAppPaths::TScratchAppPaths()
  : m_previous{AppPath, ReportPath, ImagePath, ConfigPath, DataPath}, m_config(qgetenv("XDG_CONFIG_HOME")),
    m_data(qgetenv("XDG_DATA_HOME")) {}

TScratchAppPaths::~TScratchAppPaths() {
  AppPath = m_previous[0], ReportPath = m_previous[1], ImagePath = m_previous[2];
  ConfigPath = m_previous[3], DataPath = m_previous[4];
  qputenv("XDG_CONFIG_HOME", m_config);
  qputenv("XDG_DATA_HOME", m_data);
}

void TScratchAppPaths::Start() const { InitAppPathsIn(m_program.path(), m_home.path()); }

TScratchDataFolder::TScratchDataFolder() : m_previous(DataPath) { DataPath = m_dir.path() + '/'; }
TScratchDataFolder::~TScratchDataFolder() { DataPath = m_previous; }
