#pragma once
// Work that takes minutes on the thread of a program with a screen (counting a big shop's figures
// anew at its first connect after an upgrade): it runs on a thread of its own while the program
// waits for it the way it chose (a window saying what is being done), so the screen neither
// freezes nor looks hung. Without a way set, the caller just waits.

#include <QString>
#include <functional>

// Waits until done() is true, saying caption meanwhile.
using TLongWorkWaiter = std::function<void(const QString &caption, const std::function<bool()> &done)>;
void SetLongWorkWaiter(TLongWorkWaiter waiter);

// Runs work on a thread of its own and returns once it ended; its exception is raised here.
void RunLongWork(const QString &caption, const std::function<void()> &work);
