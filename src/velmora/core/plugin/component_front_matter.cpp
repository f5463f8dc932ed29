#include "velmora/core/plugin/component_front_matter.h"

#include <QRegularExpression>
#include <string>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/yaml_to_json.h"

namespace velmora {

using framework::Json;

namespace {

const QRegularExpression& blockPattern() {
    static const QRegularExpression pattern(QStringLiteral("^---\\n(.*?)\\n---"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

}  // namespace

Json ComponentFrontMatter::extract(const QString& text) {
    const QRegularExpressionMatch match = blockPattern().match(text);
    if (!match.hasMatch()) return Json::object();
    Json map = yamlToJson(match.captured(1));
    return map.is_object() ? map : Json::object();
}

QString ComponentFrontMatter::removeFrontMatter(const QString& text) {
    const QRegularExpressionMatch match = blockPattern().match(text);
    if (!match.hasMatch()) return text.trimmed();
    return text.mid(match.capturedEnd()).trimmed();
}

std::optional<QString> ComponentFrontMatter::optText(const Json& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        throw framework::FormatError(
            QStringLiteral("\"") + QString::fromUtf8(key.data(), key.size()) +
            QStringLiteral("\" must be a text, found ") + QString::fromUtf8(it->type_name()));
    }
    return framework::json::utf8Text(it->get<std::string>());
}

QList<QString> ComponentFrontMatter::trimmedItems(const Json& list) {
    QList<QString> items;
    for (const Json& item : list) {
        const QString text = framework::json::textForm(item).trimmed();
        if (!text.isEmpty()) items.append(text);
    }
    return items;
}

QList<QString> ComponentFrontMatter::commaList(const QString& text) {
    QList<QString> pieces;
    for (const QString& piece : text.split(u',')) {
        if (!piece.trimmed().isEmpty()) pieces.append(piece.trimmed());
    }
    return pieces;
}

}  // namespace velmora
