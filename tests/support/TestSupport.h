#pragma once
// Shared pieces of the test programs: the application object, the connection to the test
// server started by scripts/test.sh, and a message presenter that records and answers.

#include "data/OvFunctions.h"
#include "ui/OvMessages.h"

#include <QString>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

// Records every message; answers confirmations from a queue (default answer when it is empty).
// Questions asked with No as their default answer are also listed in defaultNo.
class TRecordingPresenter : public TMessagePresenter {
public:
  std::vector<std::pair<NMessageKind, QString>> messages;
  std::vector<QString> defaultNo;
  std::deque<bool> answers;
  bool defaultAnswer = true;
  // The detail shown with each message (empty for messages without one), in step with messages.
  std::vector<QString> details;
  void show(NMessageKind kind, const QString &text) override { showDetail(kind, text, {}); }
  void showDetail(NMessageKind kind, const QString &text, const QString &detail) override {
    messages.emplace_back(kind, text);
    details.push_back(detail);
  }
  bool confirm(const QString &text) override {
    messages.emplace_back(NMessageKind::mkConfirm, text);
    details.emplace_back();
    if (answers.empty()) return defaultAnswer;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  bool confirmDefaultNo(const QString &text) override {
    defaultNo.push_back(text);
    return confirm(text);
  }
  QString last() const { return messages.empty() ? QString() : messages.back().second; }
  QString lastDetail() const { return details.empty() ? QString() : details.back(); }
  void clear() {
    messages.clear();
    details.clear();
  }
};

// Installs a fresh recording presenter for the lifetime of the object.
class TPresenterScope {
public:
  TPresenterScope();
  ~TPresenterScope();
  TRecordingPresenter &operator*() { return *m_presenter; }
  TRecordingPresenter *operator->() { return m_presenter.get(); }
private:
  std::shared_ptr<TRecordingPresenter> m_presenter;
  std::shared_ptr<TMessagePresenter> m_previous;
};

struct TTestServer {
  QString host;
  int port;
  QString user;
  QString password;
  QString database;  // this test program's scratch database
};
// The test server from the environment (VELMORA_TEST_*).
TTestServer TestServer();

// Connects OvDB to the test server with this program's scratch database dropped and created
// empty (utf8). The database has no tables.
void ConnectEmptyTestDatabase();
// Connects OvDB to the test server without choosing a database.
void ConnectTestServer();
// A socket listening on a free loopback port: the system accepts connections, nobody reads until
// the caller does. Returns the descriptor (the caller closes it) and sets port.
int ListenOnLoopback(int &port);
// A loopback port nothing listens on (free when asked).
int FreeLoopbackPort();

// Readable QString values in test failure messages.
#include <ostream>
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Points OvDB's setting.ini at a scratch folder for the lifetime of the object.
#include <QTemporaryDir>
class TScratchSettings {
public:
  TScratchSettings();
  ~TScratchSettings();
  QString Folder() const { return m_dir.path(); }
private:
  QTemporaryDir m_dir;
  QString m_previous;
};

// The program's folder and the user's folders as a program installed in a scratch folder for a
// user whose home is another scratch folder would have them, for the lifetime of the object.
class TScratchAppPaths {
public:
  TScratchAppPaths();
  ~TScratchAppPaths();
  // Starts the program again: InitAppPaths with these folders.
  void Start() const;
  QString ProgramFolder() const { return m_program.path(); }
private:
  QTemporaryDir m_program, m_home;
  QStringList m_previous;
  QByteArray m_config, m_data;
};

// Points the user's data folder (the till's held sales, saved sale and lock) at a scratch folder for
// the lifetime of the object.
class TScratchDataFolder {
public:
  TScratchDataFolder();
  ~TScratchDataFolder();
  QString Folder() const { return m_dir.path(); }
private:
  QTemporaryDir m_dir;
  QString m_previous;
};

class QWidget;
// Saves a picture of the widget as <name>.png in VELMORA_SCREENSHOT_DIR when that is set.
void SaveScreenshot(QWidget *widget, const QString &name);

// The child of window with this object name, as T; fails the test (and returns null) when there is
// none. Screens are driven through the names their controls carry, not through their members.
#include <QObject>
#include <gtest/gtest.h>
template <typename T>
T *Child(QObject *window, const QString &objectName) {
  T *child = window->findChild<T *>(objectName);
  EXPECT_NE(child, nullptr) << "no " << objectName.toStdString() << " in " << window->objectName().toStdString();
  return child;
}
