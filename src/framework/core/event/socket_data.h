#pragma once

#include <QDebug>

#include "framework/core/json/json.h"

namespace framework {

// The argument of every "onSocketMsg_" event: one gateway frame's command, payload type and
// decoded payload (a JSON value; the payload text itself as a JSON string when it is not JSON).
struct SocketData {
    int cmd = 0;
    int type = 0;
    Json data;

    bool operator==(const SocketData&) const = default;
};

// For event log lines; secret-named values are redacted.
QDebug operator<<(QDebug debug, const SocketData& socketData);

}  // namespace framework
