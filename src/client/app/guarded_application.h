#pragma once

#include <QApplication>

namespace client {

// The process's QApplication with the entry point's handler of uncaught errors. An exception
// that leaves an event handler, a slot, a timer's callback or a queued call (an event-bus
// listener that failed, rethrown to its emitter, for one) is caught where Qt delivers the event,
// instead of unwinding through the event loop, which would end the process. It is logged as
// "Uncaught error: <text> (<type>)" at critical level on client.main, shown to the user as a
// toast, and the event counts as handled: the application goes on. UI thread.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace client
