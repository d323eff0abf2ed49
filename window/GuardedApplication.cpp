/*
 * Wraps each event delivered through notify in the error box guard; an event whose handler throws
 * counts as not handled.
 */
#include "window/GuardedApplication.h"

#include "window/ExceptionBox.h"

namespace window {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ShowingExceptions([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace window
