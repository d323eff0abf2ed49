#pragma once
// The application object. An exception that escapes an event handler is shown in the error box and
// the event loop goes on with the next event.

#include <QApplication>

namespace window {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace window
