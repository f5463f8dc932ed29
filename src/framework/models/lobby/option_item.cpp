#include "framework/models/lobby/option_item.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kQAnswerItemFields =
    json::fields<QAnswerItem>("QAnswerItem", json::required("text", &QAnswerItem::text),
                              json::required("score", &QAnswerItem::score));

QAnswerItem QAnswerItem::fromJson(const Json& j) { return kQAnswerItemFields.decode(j); }

Json QAnswerItem::toJson() const { return kQAnswerItemFields.encode(*this); }

QString OptionItem::displayText() const {
    if (text && !text->isEmpty()) return *text;
    if (subtext && !subtext->isEmpty()) return *subtext;
    return QStringLiteral("继续");
}

constexpr auto kOptionItemFields = json::fields<OptionItem>(
    "OptionItem", json::field("text", &OptionItem::text),
    json::field("subtext", &OptionItem::subtext), json::field("type", &OptionItem::type),
    json::field("key", &OptionItem::key), json::field("value", &OptionItem::value),
    json::field("action", &OptionItem::action), json::field("icon", &OptionItem::icon),
    json::field("dimId", &OptionItem::dimId), json::field("required", &OptionItem::required),
    json::field("options", &OptionItem::options));

OptionItem OptionItem::fromJson(const Json& j) { return kOptionItemFields.decode(j); }

Json OptionItem::toJson() const { return kOptionItemFields.encode(*this); }

}  // namespace framework
