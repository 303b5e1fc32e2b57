/*
 * Runs the export callback on its own QThread while WaitInBackground keeps the caller's events
 * going. It polls whether the thread has finished and its percent, and it forwards Cancel to the
 * shared TExportProgress. Afterwards a cancel or a failure is turned into the return value or a
 * warning.
 */
#include "reportengine/ReportExportJob.h"

#include "data/OvFunctions.h"
#include "reportengine/ReportExportFiles.h"
#include "ui/BackgroundWait.h"
#include "ui/OvMessages.h"

#include <QThread>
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

  thread->start();
  WaitInBackground(parent, {.title = "Ekspor",
                            .caption = caption,
                            .objectName = "dlgEkspor",
                            .done = [&] { return thread->isFinished(); },
                            .percent = [&] { return progress.Percent(); },
                            .cancel = [&] { progress.Cancel(); }});
  // Joins the thread before reading progress, failure and cancelled, which the thread's lambda
  // captured by reference.
  thread->wait();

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
