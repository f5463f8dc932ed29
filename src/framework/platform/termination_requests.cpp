#include "framework/platform/termination_requests.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <stdexcept>

namespace framework {

namespace {

constexpr std::array<int, 2> kTerminationSignals = {SIGTERM, SIGINT};

// The handler may only write to a descriptor; the notifier reads the other end on the UI thread.
int terminationPipe[2] = {-1, -1};
struct sigaction previousActions[kTerminationSignals.size()];

void onTerminationSignal(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    // Nothing can be done about a full pipe inside a handler; the pending bytes ask already.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[0], &byte, 1);
}

}  // namespace

TerminationRequests::TerminationRequests(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationPipe) != 0) {
        throw std::runtime_error("cannot create the termination signal pipe");
    }
    _notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &TerminationRequests::readPending);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        ::sigaction(kTerminationSignals[i], &action, &previousActions[i]);
    }
}

TerminationRequests::~TerminationRequests() {
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        ::sigaction(kTerminationSignals[i], &previousActions[i], nullptr);
    }
    delete _notifier;
    ::close(terminationPipe[0]);
    ::close(terminationPipe[1]);
    terminationPipe[0] = terminationPipe[1] = -1;
}

void TerminationRequests::readPending() {
    char byte = 0;
    if (::read(terminationPipe[1], &byte, 1) == 1) Q_EMIT requested(static_cast<int>(byte));
}

}  // namespace framework
