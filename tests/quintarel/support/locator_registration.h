#pragma once

#include <memory>

#include "framework/platform/service_locator.h"

namespace quintarel_testing {

// Registers a singleton in the global service locator for the lifetime of the object.
template <class T>
class LocatorRegistration {
public:
    explicit LocatorRegistration(std::shared_ptr<T> instance) : instance(std::move(instance)) {
        framework::getIt().registerSingleton<T>(this->instance);
    }
    ~LocatorRegistration() { framework::getIt().unregister<T>(); }
    LocatorRegistration(const LocatorRegistration&) = delete;
    LocatorRegistration& operator=(const LocatorRegistration&) = delete;

    std::shared_ptr<T> instance;
};

}  // namespace quintarel_testing
