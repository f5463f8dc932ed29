#pragma once

#include <QString>
#include <functional>

#include "framework/core/event/event_bus.h"

namespace client {

// Registers one handler without "multi"; the caller keeps what it needs to remove it again.
using EventRegistrar =
    std::function<void(const QString& name, framework::EventBus::Listener listener)>;

// Registers, through `on`, the app shell's handlers of "toast" (Global::showSnackBar),
// "routerGo" (Global::go) and "routerPush" (Global::push without an extra), in that order, so
// they are the only handlers of these names. Each takes its argument as text. The app's event
// wiring calls this at their place in its registration order, after "versionUpdate" and before
// "onNodeError", and removes them with its other handlers.
void registerNavigationEvents(const EventRegistrar& on);

}  // namespace client
