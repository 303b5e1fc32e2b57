#include "reportengine/ReportExportJob.h"

#include "data/OvFunctions.h"
#include "ui/OvMessages.h"
#include "reportengine/ReportExportFiles.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

bool RunExportJob(QWidget *parent, const QString &caption, const std::function<void(TExportProgress &)> &work) {
  TExportProgress progress;
  std::exception_ptr failure;
  bool cancelled = false;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work(progress);
    } catch (const EExportCancelled &) {
      cancelled = true;
    } catch (...) {
      failure = std::current_exception();
    }
  }));

  QProgressDialog dialog(caption, "Batal", 0, 100, parent);
  dialog.setObjectName("dlgEkspor");
  dialog.setWindowTitle("Ekspor");
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(400);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);
  QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
    progress.Cancel();
    dialog.setLabelText("Membatalkan...");
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!progress.Cancelled()) dialog.setValue(progress.Percent());
  });
  QEventLoop loop;
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  poll.start(50);
  loop.exec();
  thread->wait();
  poll.stop();
  dialog.hide();

  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const EOvError &e) {
      ShowWarning(e.message());
    } catch (const std::exception &e) {
      ShowWarning(QString("Ekspor gagal: %1").arg(QString::fromUtf8(e.what())));
    }
    return false;
  }
  return !cancelled;
}
