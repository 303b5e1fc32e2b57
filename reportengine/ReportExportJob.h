#pragma once
// Runs an export on a thread of its own while the screen shows its progress and a "Batal" button,
// so that a long list neither freezes the window nor leaves a half file when cancelled.

#include <QString>
#include <functional>

class QWidget;
class TExportProgress;

// Waits (the screen's events still running) until work ends. The progress window shows when the
// work takes longer than a moment. Returns true when the work finished; false when it was cancelled
// (nothing said) or failed (its error shown in a warning).
bool RunExportJob(QWidget *parent, const QString &caption, const std::function<void(TExportProgress &)> &work);
