#pragma once

#include <QHostAddress>

namespace framework {

// Which addresses a fetch on behalf of outside text (the web fetch tool, pictures in a model's
// answer) may connect to: globally reachable unicast ones only. Refused are every special-purpose
// IPv4 range that is not global (0/8, 10/8, 100.64/10, 127/8, 169.254/16, 172.16/12, 192.0.0/24,
// 192.0.2/24, 192.88.99/24, 192.168/16, 198.18/15, 198.51.100/24, 203.0.113/24, multicast and
// 240/4 with the broadcast address) and every IPv6 address outside 2000::/3 or in its
// non-global parts (2001::/23 with Teredo, 2001:db8::/32, 3fff::/20). An IPv4 address carried
// inside an IPv6 one (mapped ::ffff:0:0/96, NAT64 64:ff9b::/96, 6to4 2002::/16) is judged as that
// IPv4 address; the other embedding forms (IPv4-compatible ::/96, translated ::ffff:0:0:0/96)
// are refused. `allowLoopback` admits exactly 127.0.0.1 and ::1 besides. Any thread.
bool isFetchAddressAllowed(const QHostAddress& address, bool allowLoopback);

// The deployment key "web_fetch_allow_loopback" ("true" or "1"): whether such fetches may reach
// 127.0.0.1 and ::1, for development against the stand-in.
bool fetchAllowsLoopback();

}  // namespace framework
