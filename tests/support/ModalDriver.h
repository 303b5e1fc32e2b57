#pragma once
// Drives a modal window from a test: the step runs inside the window's own event loop, on the
// window that is modal then, once it is shown.

#include <functional>

class QWidget;

// Schedules step for the next modal window; it runs once (the window is passed in).
void WhenModal(std::function<void(QWidget *modal)> step);
