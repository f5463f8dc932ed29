#include "framework/platform/process_exit.h"

#include <QCoreApplication>
#include <utility>

namespace framework {

namespace {

ProcessExit::Handler& exitHandler() {
    static ProcessExit::Handler handler;
    return handler;
}

}  // namespace

void ProcessExit::exit(int code) {
    if (const ProcessExit::Handler& handler = exitHandler()) {
        handler(code);
        return;
    }
    QCoreApplication::exit(code);
}

ProcessExit::Handler ProcessExit::setHandler(Handler handler) {
    return std::exchange(exitHandler(), std::move(handler));
}

}  // namespace framework
