#include "velmora/core/tool/tools/fetch_address_policy.h"

#include <QPair>
#include <array>

namespace velmora {

namespace {

bool isRefusedIPv4(const QHostAddress& address) {
    static const std::array<QPair<QHostAddress, int>, 7> refusedNetworks = {{
        {QHostAddress(QStringLiteral("0.0.0.0")), 8},
        {QHostAddress(QStringLiteral("10.0.0.0")), 8},
        {QHostAddress(QStringLiteral("100.64.0.0")), 10},
        {QHostAddress(QStringLiteral("127.0.0.0")), 8},
        {QHostAddress(QStringLiteral("169.254.0.0")), 16},
        {QHostAddress(QStringLiteral("172.16.0.0")), 12},
        {QHostAddress(QStringLiteral("192.168.0.0")), 16},
    }};
    if (address.isMulticast() || address.isBroadcast()) return true;
    for (const auto& [network, prefix] : refusedNetworks) {
        if (address.isInSubnet(network, prefix)) return true;
    }
    return false;
}

bool isRefusedIPv6(const QHostAddress& address) {
    static const std::array<QPair<QHostAddress, int>, 2> refusedNetworks = {{
        {QHostAddress(QStringLiteral("fc00::")), 7},
        {QHostAddress(QStringLiteral("fec0::")), 10},
    }};
    if (address.isLoopback() || address.isLinkLocal() || address.isMulticast() ||
        address == QHostAddress(QHostAddress::AnyIPv6))
        return true;
    for (const auto& [network, prefix] : refusedNetworks) {
        if (address.isInSubnet(network, prefix)) return true;
    }
    return false;
}

}  // namespace

bool isFetchAddressAllowed(const QHostAddress& address, bool allowLoopback) {
    if (address.isNull()) return false;
    if (allowLoopback && (address == QHostAddress(QHostAddress::LocalHost) ||
                          address == QHostAddress(QHostAddress::LocalHostIPv6)))
        return true;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return !isRefusedIPv4(address);
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped) return !isRefusedIPv4(QHostAddress(ipv4));
    return !isRefusedIPv6(address);
}

}  // namespace velmora
