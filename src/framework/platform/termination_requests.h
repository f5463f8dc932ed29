#pragma once

#include <QObject>

class QSocketNotifier;

namespace framework {

// Turns SIGTERM and SIGINT (the session ending, `kill`, Ctrl+C) into a signal on the UI thread,
// so that a request from outside to end the process goes through the application's own exit
// path instead of ending it between two statements. While an instance lives, the two signals no
// longer end the process by themselves; its destruction puts the previous handlers back. Build
// at most one, on the UI thread, after the QApplication.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

Q_SIGNALS:
    void requested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* _notifier = nullptr;
};

}  // namespace framework
