#pragma once
// The display server's side of a finished frame.

namespace bench {

// Waits until the X server has handled every request sent so far (a painted picture among them),
// without handling any event meanwhile as QGuiApplication::sync() would. Other platforms have no
// server to wait for and return at once.
void WaitForDisplayServer();

} // namespace bench
