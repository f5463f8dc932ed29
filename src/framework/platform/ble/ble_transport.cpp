#include "framework/platform/ble/ble_transport.h"

namespace framework {

QString toString(BleLinkState state) {
    switch (state) {
        case BleLinkState::disconnected:
            return QStringLiteral("BleLinkState.disconnected");
        case BleLinkState::connecting:
            return QStringLiteral("BleLinkState.connecting");
        case BleLinkState::connected:
            return QStringLiteral("BleLinkState.connected");
        case BleLinkState::disconnecting:
            return QStringLiteral("BleLinkState.disconnecting");
    }
    return {};
}

}  // namespace framework
