#pragma once

#include <memory>

#include "client/data/services/shell_logging.h"
#include "framework/platform/service_locator.h"

namespace client {

// A service of a subsystem that may not be part of this build yet: the registered instance, or
// null after logging that `what` is missing, so the caller skips the step.
template <class T>
std::shared_ptr<T> optionalService(const char* what) {
    if (!framework::getIt().isRegistered<T>()) {
        qCInfo(lcShell).noquote() << QLatin1String(what) << "is not registered; step skipped";
        return nullptr;
    }
    return framework::getIt().get<T>();
}

}  // namespace client
