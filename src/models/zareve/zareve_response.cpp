#include "models/zareve/zareve_response.h"

#include <limits>

#include "models/zareve/zareve_api_failure.h"

namespace models {

const framework::Json& decodeZareveResponse(const framework::Json& reply) {
    auto code = reply.is_object() ? reply.find("code") : reply.end();
    if (!reply.is_object() || code == reply.end() || !code->is_number_integer() ||
        (code->is_number_unsigned() &&
         code->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        throw ZareveApiFailure(QStringLiteral("invalid_response"),
                               QStringLiteral("Zareve Result.code must be an integer"));
    }
    const qint64 resultCode = code->get<qint64>();
    if (resultCode == 200) return reply;
    QString errorCode = QStringLiteral("request_failed");
    if (auto it = reply.find("errorCode"); it != reply.end() && it->is_string()) {
        const QString text = framework::json::utf8Text(it->get<std::string>());
        if (!text.trimmed().isEmpty()) errorCode = text;
    }
    QString errorMsg = QStringLiteral("Zareve request failed");
    if (auto it = reply.find("errorMsg"); it != reply.end() && it->is_string()) {
        errorMsg = framework::json::utf8Text(it->get<std::string>());
    }
    throw ZareveApiFailure(errorCode, errorMsg, resultCode);
}

}  // namespace models
