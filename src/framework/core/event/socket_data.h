#pragma once

#include <QDebug>
#include <QVariant>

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

// The frame an event's argument holds, read where it is (a copy would copy its whole payload);
// nullptr when the argument holds something else. Valid while the argument lives.
const SocketData* socketDataIn(const QVariant& argument);

// For event log lines; secret-named values are redacted.
QDebug operator<<(QDebug debug, const SocketData& socketData);

}  // namespace framework
