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
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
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

namespace {

// The value where a text is due: absent gives the empty text, anything but a text is an error.
QString valueAsText(const framework::Json& value) {
    if (value.is_null()) return QString();
    if (!value.is_string()) {
        throw framework::JsonTypeError("value",
                                       std::string("expected string, found ") + value.type_name());
    }
    return QString::fromStdString(value.get<std::string>());
}

bool valuePresent(const framework::Json& value) {
    if (value.is_null()) return false;
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    if (value.is_structured()) return !value.empty();
    throw framework::JsonTypeError(
        "value", std::string("expected string or collection, found ") + value.type_name());
}

}  // namespace

QString CategoryItemData::content() const {
    if (label && !label->isEmpty() && !(value.is_string() && *label == valueAsText(value))) {
        return *label;
    }
    return valueAsText(value);
}

bool CategoryItemData::isTime(const std::optional<QString>& text) {
    return text && text->contains(u':') && text->size() >= 5 && text->size() <= 8;
}

QString CategoryItemData::valueFirst() const {
    const bool sameAsLabel = label && value.is_string() && *label == valueAsText(value);
    if (valuePresent(value) && !sameAsLabel) return isTime(label) ? content() : valueAsText(value);
    return label.value_or(QString());
}

size_t qHash(const CategoryItemData& item, size_t seed) { return ::qHash(item.nodeId, seed); }

}  // namespace models
