#include "framework/core/event/socket_data.h"

#include "framework/core/log_redaction.h"

namespace framework {

const SocketData* socketDataIn(const QVariant& argument) {
    if (argument.metaType() != QMetaType::fromType<SocketData>()) return nullptr;
    return static_cast<const SocketData*>(argument.constData());
}

QDebug operator<<(QDebug debug, const SocketData& socketData) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "SocketData(cmd: " << socketData.cmd
                              << ", type: " << socketData.type
                              << ", data: " << json::dump(redactSecrets(socketData.data)) << ')';
    return debug;
}

}  // namespace framework
