#pragma once
// Waiting for work that runs on another thread (an export, a long report) without freezing the
// screen: its events keep running, and a window with the work's caption and a "Batal" button shows
// once the wait lasts longer than a moment.

#include <QString>
#include <functional>

class QWidget;

struct TBackgroundWait {
  QString title;                    // the window's title
  QString caption;                  // what is being done
  QString objectName;               // of the window, for whoever looks for it
  std::function<bool()> done;       // true once the work has ended
  std::function<int()> percent;     // the bar's value 0-100; none: a bar that only says busy
  std::function<void()> cancel;     // "Batal"; the wait goes on until done() says the work ended;
                                    // none: the work cannot be stopped, and no button offers it
  QString cancelling = "Membatalkan...";
};

// Returns once w.done() is true.
void WaitInBackground(QWidget *parent, const TBackgroundWait &w);
