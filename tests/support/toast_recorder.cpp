#include "support/toast_recorder.h"

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"

namespace testing_support {

ToastRecorder::ToastRecorder()
    : _handle(framework::Application::on(
          framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
          true)) {}

ToastRecorder::~ToastRecorder() {
    framework::Application::off(framework::EventType::toast, _handle);
}

}  // namespace testing_support
