#include "chat/widgets/state/chat_conversation_core.h"

#include <QUuid>
#include <cmath>

namespace chat::chat_conversation_core {

std::optional<qint64> readMessageType(const framework::Json& frame) {
    if (!frame.is_object()) return std::nullopt;
    const auto it = frame.find("type");
    if (it == frame.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<qint64>();
    if (it->is_number_float()) {
        const double value = it->get<double>();
        if (!std::isfinite(value) || std::fabs(value) > 9.0e18) return std::nullopt;
        return qint64(std::trunc(value));
    }
    return std::nullopt;
}

QString ensureMessageId(const framework::Json& frame) {
    if (frame.is_object()) {
        const auto it = frame.find("id");
        if (it != frame.end() && it->is_string()) {
            const QString id = framework::json::utf8Text(it->get<std::string>());
            if (!id.trimmed().isEmpty()) return id;
        }
    }
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace chat::chat_conversation_core
