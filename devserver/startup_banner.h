#pragma once

#include <QString>

namespace devserver {

class DevServer;

// What the stand-in prints when it starts by hand: its addresses and every seeded account a
// person can sign in with.
QString startupBanner(const DevServer& server);

}  // namespace devserver
