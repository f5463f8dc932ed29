#include "framework/core/event/socket_data.h"

#include "framework/core/log_redaction.h"

namespace framework {

QDebug operator<<(QDebug debug, const SocketData& socketData) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "SocketData(cmd: " << socketData.cmd
                              << ", type: " << socketData.type
                              << ", data: " << json::dump(redactSecrets(socketData.data)) << ')';
    return debug;
}

}  // namespace framework
