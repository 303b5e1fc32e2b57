/*
 * Polls every 10 ms from a timer owned by the application until a visible, active modal window
 * exists, then stops the timer, schedules its deletion and runs the step once on that window.
 */
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void WhenModal(std::function<void(QWidget *)> step) {
  auto *timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !modal->isActiveWindow()) return;
    timer->stop();
    timer->deleteLater();
    step(modal);
  });
  timer->start();
}
