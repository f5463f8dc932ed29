#include "agent/preinquiry/pre_inquiry_route_params.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "framework/core/json/json.h"

namespace agent {

namespace {

using framework::Json;

std::optional<qint64> wholeNumber(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    try {
        return framework::json::toInt(*it, key);
    } catch (const framework::JsonDecodeError&) {
        return std::nullopt;
    }
}

QString text(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                                            : QString();
}

}  // namespace

PreInquiryParams preInquiryParamsFromExtra(const QVariantMap& extra) {
    PreInquiryParams params;
    const QByteArray encoded =
        QJsonDocument(QJsonObject::fromVariantMap(extra)).toJson(QJsonDocument::Compact);
    const std::optional<Json> parsed = framework::json::tryParse(encoded);
    const Json map = parsed && parsed->is_object() ? *parsed : Json::object();

    Json subject;
    if (const auto it = map.find("subjectJson"); it != map.end() && it->is_string()) {
        const std::optional<Json> decoded =
            framework::json::tryParse(QByteArray::fromStdString(it->get<std::string>()));
        if (decoded && decoded->is_object()) subject = *decoded;
    } else if (const auto s = map.find("subject"); s != map.end() && s->is_object()) {
        subject = *s;
    }

    const QString title = text(map, "title");
    const QString subjectName = subject.is_object() ? text(subject, "name") : QString();
    if (!title.isEmpty()) {
        params.title = title;
    } else if (!subjectName.isEmpty()) {
        params.title = subjectName;
    }
    params.tableType = static_cast<int>(wholeNumber(map, "tableType").value_or(25));
    params.tplId = static_cast<int>(wholeNumber(map, "tplId").value_or(-1));
    params.modeType = static_cast<int>(wholeNumber(map, "modeType").value_or(1));
    params.productLine = static_cast<int>(wholeNumber(map, "productLine").value_or(3));
    params.twinId = wholeNumber(map, "twinId");
    if (!params.twinId && subject.is_object()) params.twinId = wholeNumber(subject, "id");
    params.doctorId = wholeNumber(map, "doctorId");
    params.extra = map;
    return params;
}

}  // namespace agent
