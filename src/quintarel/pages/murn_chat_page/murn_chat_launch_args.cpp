#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"

namespace quintarel {

namespace {

std::optional<QString> trimmedLaunchText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

framework::Json MurnChatLaunchArgs::hostMetadata() const {
    framework::Json metadata = framework::Json::object();
    if (hostContext.is_object() && !hostContext.empty()) metadata["hostContext"] = hostContext;
    return metadata;
}

std::optional<QString> MurnChatLaunchArgs::trimmedInitialPrompt() const {
    return trimmedLaunchText(initialPrompt);
}

std::optional<QString> MurnChatLaunchArgs::trimmedSessionUuid() const {
    return trimmedLaunchText(sessionUuid);
}

QString murnChatReturnRoute(const std::optional<MurnChatLaunchArgs>& args) {
    if (args && args->returnRoute && !args->returnRoute->isEmpty()) return *args->returnRoute;
    return QStringLiteral("/murns");
}

}  // namespace quintarel
