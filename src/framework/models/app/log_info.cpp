#include "framework/models/app/log_info.h"

#include <array>

namespace framework {

QString toName(SlsLevel level) {
    static const std::array<QString, 4> names = {QStringLiteral("debug"), QStringLiteral("info"),
                                                 QStringLiteral("warning"),
                                                 QStringLiteral("error")};
    return names.at(static_cast<size_t>(level));
}

QString toName(SlsEvent event) {
    static const std::array<QString, 12> names = {
        QStringLiteral("sys"),  QStringLiteral("sdk"),    QStringLiteral("http"),
        QStringLiteral("wss"),  QStringLiteral("push"),   QStringLiteral("action"),
        QStringLiteral("auth"), QStringLiteral("record"), QStringLiteral("gate"),
        QStringLiteral("chat"), QStringLiteral("device"), QStringLiteral("exit")};
    return names.at(static_cast<size_t>(event));
}

Json LogInfo::toJson() const {
    return Json{{"level", toName(level)}, {"event", toName(event)}, {"content", content}};
}

QDebug operator<<(QDebug debug, const LogInfo& info) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << json::dump(info.toJson());
    return debug;
}

}  // namespace framework
