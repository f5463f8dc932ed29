#include "quintarel/pages/murn_chat_page/murn_session_context.h"

#include <QSysInfo>

#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"
#include "velmora/core/session/session.h"

namespace quintarel {

QString murnDeviceId() { return QStringLiteral("windows:") + QSysInfo::machineHostName(); }

void mergeInto(framework::Json& target, const framework::Json& entries) {
    if (!target.is_object()) target = framework::Json::object();
    if (!entries.is_object()) return;
    for (const auto& [key, value] : entries.items()) target[key] = value;
}

framework::Json buildMurnSandboxMetadata(const QString& murnId,
                                         const std::optional<MurnChatLaunchArgs>& args) {
    framework::Json metadata = framework::Json::object();
    metadata["murn_id"] = murnId;
    metadata["biz_type"] = "murn";
    if (args) mergeInto(metadata, args->hostMetadata());
    return metadata;
}

void applyMurnSessionContext(velmora::Session& session, qint64 userId, qint64 twinId,
                             const QString& murnId, const std::optional<MurnChatLaunchArgs>& args,
                             const QString& deviceId) {
    if (userId > 0) session.userId = userId;
    if (twinId > 0) session.twinId = twinId;
    framework::Json config = session.sandboxConfig && session.sandboxConfig->is_object()
                                 ? *session.sandboxConfig
                                 : framework::Json::object();
    config["bizType"] = "murn";
    config["murnId"] = murnId;
    if (args) mergeInto(config, args->hostMetadata());
    config["deviceId"] = deviceId;
    session.sandboxConfig = std::move(config);
}

}  // namespace quintarel
