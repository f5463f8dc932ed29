#include "framework/data/network/fetch_address_policy.h"

#include <QPair>
#include <array>

#include "framework/platform/deployment_settings.h"

namespace framework {

namespace {

bool isRefusedIPv4(quint32 address) {
    static const std::array<QPair<quint32, int>, 15> refusedNetworks = {{
        {0x00000000, 8},   // "this network"
        {0x0A000000, 8},   // private
        {0x64400000, 10},  // shared address space
        {0x7F000000, 8},   // loopback
        {0xA9FE0000, 16},  // link-local
        {0xAC100000, 12},  // private
        {0xC0000000, 24},  // protocol assignments
        {0xC0000200, 24},  // documentation
        {0xC0586300, 24},  // 6to4 relay anycast
        {0xC0A80000, 16},  // private
        {0xC6120000, 15},  // benchmarking
        {0xC6336400, 24},  // documentation
        {0xCB007100, 24},  // documentation
        {0xE0000000, 4},   // multicast
        {0xF0000000, 4},   // reserved, broadcast
    }};
    for (const auto& [network, prefix] : refusedNetworks) {
        const quint32 mask = ~quint32(0) << (32 - prefix);
        if ((address & mask) == network) return true;
    }
    return false;
}

// The first `prefix` bits of `address` equal those of `network`.
bool inIPv6Net(const Q_IPV6ADDR& address, const Q_IPV6ADDR& network, int prefix) {
    for (int bit = 0; bit < prefix; ++bit) {
        const int byte = bit / 8;
        const quint8 mask = quint8(0x80 >> (bit % 8));
        if ((address[byte] & mask) != (network[byte] & mask)) return false;
    }
    return true;
}

Q_IPV6ADDR ipv6(const char* text) {
    return QHostAddress(QString::fromLatin1(text)).toIPv6Address();
}

quint32 ipv4At(const Q_IPV6ADDR& address, int byte) {
    return quint32(address[byte]) << 24 | quint32(address[byte + 1]) << 16 |
           quint32(address[byte + 2]) << 8 | quint32(address[byte + 3]);
}

bool isAllowedIPv6(const Q_IPV6ADDR& address) {
    static const Q_IPV6ADDR mapped = ipv6("::ffff:0:0");
    static const Q_IPV6ADDR nat64 = ipv6("64:ff9b::");
    static const Q_IPV6ADDR sixToFour = ipv6("2002::");
    static const Q_IPV6ADDR globalUnicast = ipv6("2000::");
    static const std::array<QPair<Q_IPV6ADDR, int>, 3> refusedNetworks = {{
        {ipv6("2001::"), 23},      // protocol assignments, Teredo among them
        {ipv6("2001:db8::"), 32},  // documentation
        {ipv6("3fff::"), 20},      // documentation
    }};
    if (inIPv6Net(address, mapped, 96) || inIPv6Net(address, nat64, 96))
        return !isRefusedIPv4(ipv4At(address, 12));
    if (inIPv6Net(address, sixToFour, 16)) return !isRefusedIPv4(ipv4At(address, 2));
    if (!inIPv6Net(address, globalUnicast, 3)) return false;
    for (const auto& [network, prefix] : refusedNetworks) {
        if (inIPv6Net(address, network, prefix)) return false;
    }
    return true;
}

}  // namespace

bool isFetchAddressAllowed(const QHostAddress& address, bool allowLoopback) {
    if (address.isNull()) return false;
    if (allowLoopback && (address == QHostAddress(QHostAddress::LocalHost) ||
                          address == QHostAddress(QHostAddress::LocalHostIPv6)))
        return true;
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return !isRefusedIPv4(address.toIPv4Address());
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return false;
    return isAllowedIPv6(address.toIPv6Address());
}

bool fetchAllowsLoopback() {
    const QString value =
        DeploymentSettings::value(QStringLiteral("web_fetch_allow_loopback")).trimmed().toLower();
    return value == QLatin1String("true") || value == QLatin1String("1");
}

}  // namespace framework
