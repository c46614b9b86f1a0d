#pragma once

#include <functional>

class QObject;
class QUrl;

// How long the desktop's opener is waited for before it counts as having handed the address
// over: one that still runs by then keeps the program it started in the foreground.
inline constexpr int kDesktopOpenerWaitMs = 3000;

// Hands the address (a file, a folder or a web address) to the desktop and says whether the
// desktop took it. "xdg-open" from the search path does it, and its exit status tells: any status
// but 0 (no program for the address, a path that is not there, a desktop that refused) is a
// failure. The windows keep painting meanwhile but take no input. Without xdg-open, Qt's own
// opener is asked, which can only say whether it started something.
//
// An opener still running when the wait ends counts as having taken the address; when it ends in
// failure after all (a browser that gives up on a busy machine), `failedLater` is called then,
// on this thread, unless `context` has gone by that time.
bool OpenWithDesktop(const QUrl& url, int waitMs = kDesktopOpenerWaitMs,
                     const QObject* context = nullptr,
                     std::function<void()> failedLater = std::function<void()>());
