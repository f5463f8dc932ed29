#pragma once

#include <QHostAddress>

namespace velmora {

// Which addresses the web fetch tool may connect to: public unicast ones only. Refused are
// loopback, link-local, multicast, broadcast and unspecified addresses, 0.0.0.0/8, 10.0.0.0/8,
// 100.64.0.0/10, 172.16.0.0/12, 192.168.0.0/16, IPv6 unique-local (fc00::/7) and site-local
// (fec0::/10), and the IPv4-mapped form of any refused IPv4 address. `allowLoopback` admits
// exactly 127.0.0.1 and ::1 besides. Any thread.
bool isFetchAddressAllowed(const QHostAddress& address, bool allowLoopback);

}  // namespace velmora
