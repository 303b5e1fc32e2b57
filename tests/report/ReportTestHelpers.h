#pragma once
// Helpers of the report tests: scratch templates and settings, and answering modal windows.

#include "data/OvDBModule.h"
#include "data/OvIniFile.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

// A scratch folder for templates and setting.ini (with a printer that does not exist, so that
// printing fails the same way on every machine).
struct TReportScratch {
  QTemporaryDir dir;
  QString oldSettings = OvDB->SettingsFolder;
  explicit TReportScratch(const QString &printer = "VelmoraTidakAda") {
    OvDB->SettingsFolder = dir.path();
    TIniFile ini(dir.filePath("setting.ini"));
    ini.WriteString("printer", "name", printer);
    ini.UpdateFile();
  }
  ~TReportScratch() { OvDB->SettingsFolder = oldSettings; }
  QString write(const QString &name, const QString &xml) const {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(xml.toUtf8());
    return f.fileName();
  }
};

// Runs an action on the next modal window as soon as it shows, then closes that window. The
// watch ends with the object, so a test that fails before the window opens leaves nothing behind.
class TOnNextModal {
public:
  explicit TOnNextModal(std::function<void(QWidget *)> action) : m_action(std::move(action)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget *w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      m_timer.stop();
      m_action(w);
      w->close();
    });
    m_timer.start();
  }
private:
  std::function<void(QWidget *)> m_action;
  QTimer m_timer;
};

// The text of a PDF file as pdftotext gives it.
inline QString PdfText(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
