#include "framework/models/lobby/option_item.h"

namespace framework {

QAnswerItem QAnswerItem::fromJson(const Json& j) {
    json::expectObject(j, "QAnswerItem");
    return {json::requireString(j, "text"), json::requireDouble(j, "score")};
}

Json QAnswerItem::toJson() const { return {{"text", text}, {"score", score}}; }

QString OptionItem::displayText() const {
    if (text && !text->isEmpty()) return *text;
    if (subtext && !subtext->isEmpty()) return *subtext;
    return QStringLiteral("继续");
}

OptionItem OptionItem::fromJson(const Json& j) {
    json::expectObject(j, "OptionItem");
    OptionItem o;
    o.text = json::optString(j, "text");
    o.subtext = json::optString(j, "subtext");
    o.type = json::optString(j, "type");
    o.key = json::optString(j, "key");
    if (auto it = j.find("value"); it != j.end()) o.value = *it;
    o.action = json::optString(j, "action");
    o.icon = json::optString(j, "icon");
    o.dimId = json::optString(j, "dimId");
    o.required = json::optBool(j, "required");
    o.options = json::optList<QAnswerItem>(j, "options", &QAnswerItem::fromJson);
    return o;
}

Json OptionItem::toJson() const {
    return {{"text", json::orNull(text)},
            {"subtext", json::orNull(subtext)},
            {"type", json::orNull(type)},
            {"key", json::orNull(key)},
            {"value", value},
            {"action", json::orNull(action)},
            {"icon", json::orNull(icon)},
            {"dimId", json::orNull(dimId)},
            {"required", json::orNull(required)},
            {"options", json::orNull(options)}};
}

}  // namespace framework
