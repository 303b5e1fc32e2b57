/*
 * Runs a local event loop polling done() and percent() every 50 ms, while a window-modal progress
 * dialog appears only after 400 ms. Cancelling calls w.cancel once and relabels the dialog, but
 * the wait still ends only when done() is true.
 */
#include "ui/BackgroundWait.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

void WaitInBackground(QWidget *parent, const TBackgroundWait &w) {
  if (w.done()) return;
  // A maximum of 0 when there is no percent makes the bar a busy indicator.
  QProgressDialog dialog(w.caption, "Batal", 0, w.percent ? 100 : 0, parent);
  dialog.setObjectName(w.objectName);
  dialog.setWindowTitle(w.title);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(400);
  // With neither auto close nor auto reset, reaching 100 neither hides nor resets the dialog.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);
  if (!w.cancel) dialog.setCancelButton(nullptr);
  bool cancelled = false;
  QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
    if (cancelled || !w.cancel) return;
    cancelled = true;
    if (w.cancel) w.cancel();
    dialog.setLabelText(w.cancelling);
  });
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (w.done()) {
      loop.quit();
      return;
    }
    // Setting the bar back to its start would start the dialog's wait before showing anew.
    const int value = w.percent && !cancelled ? w.percent() : 0;
    if (value > dialog.value()) dialog.setValue(value);
  });
  poll.start(50);
  loop.exec();
  poll.stop();
  dialog.hide();
}
