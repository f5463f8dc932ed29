#pragma once

namespace client {

// Registers the app shell's handlers of "toast" (Global::showSnackBar), "routerGo"
// (Global::go) and "routerPush" (Global::push without an extra), in that order and without
// "multi", so they are the only handlers of these names. Each takes its argument as text. The
// app's event wiring calls this at their place in its registration order, after
// "versionUpdate" and before "onNodeError".
void registerNavigationEvents();

}  // namespace client
