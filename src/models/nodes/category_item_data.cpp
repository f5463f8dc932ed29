#include "models/nodes/category_item_data.h"

#include <QHash>
#include <cmath>

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kCategoryItemDataFields = json::fields<CategoryItemData>(
    "CategoryItemData", json::required("nodeId", &CategoryItemData::nodeId),
    json::required("icon", &CategoryItemData::icon), json::field("text", &CategoryItemData::text),
    json::required("key", &CategoryItemData::key), json::field("label", &CategoryItemData::label),
    json::field("value", &CategoryItemData::value));

}  // namespace

CategoryItemData CategoryItemData::fromJson(const framework::Json& j) {
    return kCategoryItemDataFields.decode(j);
}
framework::Json CategoryItemData::toJson() const { return kCategoryItemDataFields.encode(*this); }

QString CategoryItemData::valueText() const {
    if (value.is_null()) return QString();
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15) {
            return QString::number(qint64(number));
        }
        return QString::number(number, 'g', 17);
    }
    return QString::fromStdString(value.dump());
}

QString CategoryItemData::content() const {
    const QString v = valueText();
    if (label && !label->isEmpty() && *label != v) return *label;
    return v;
}

bool CategoryItemData::isTime(const std::optional<QString>& text) {
    return text && text->contains(u':') && text->size() >= 5 && text->size() <= 8;
}

QString CategoryItemData::valueFirst() const {
    const QString v = valueText();
    const bool hasValue =
        !value.is_null() && !v.isEmpty() && !(value.is_structured() && value.empty());
    if (hasValue && (!label || *label != v)) return isTime(label) ? content() : v;
    return label.value_or(QString());
}

size_t qHash(const CategoryItemData& item, size_t seed) { return ::qHash(item.nodeId, seed); }

}  // namespace models
