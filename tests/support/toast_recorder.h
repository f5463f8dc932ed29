#pragma once

#include <QStringList>

#include "framework/core/event/event_bus.h"

namespace testing_support {

// Collects the toasts raised on the app event bus while it lives.
class ToastRecorder {
public:
    ToastRecorder();
    ~ToastRecorder();
    ToastRecorder(const ToastRecorder&) = delete;
    ToastRecorder& operator=(const ToastRecorder&) = delete;

    QStringList toasts;

private:
    framework::EventBus::Handle _handle;
};

}  // namespace testing_support
