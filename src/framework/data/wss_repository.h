#pragma once

namespace framework {

// Registered beside the gateway client as the place for gateway-backed data access; the
// gateway nodes carry every command today, so it has no operations.
class WssRepository {};

}  // namespace framework
