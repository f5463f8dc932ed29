#include "models/harness/harness_suite_values.h"

#include "framework/core/json/value_text.h"
#include "models/harness/harness_values.h"

namespace models::suite_read {

namespace {

std::optional<Json> decodedText(const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    return framework::json::tryParse(QByteArray::fromStdString(value.get<std::string>()));
}

}  // namespace

QList<Json> suiteObjectList(const Json& value, const char* key) {
    QList<Json> out;
    if (!value.is_array()) return out;
    for (const Json& e : value) {
        if (e.is_null()) continue;
        if (!e.is_object()) {
            throw framework::JsonTypeError(
                key, std::string("expected object element, found ") + e.type_name());
        }
        out.append(e);
    }
    return out;
}

bool suiteBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_null()) return true;
    const QString t = framework::json::valueText(value).toLower();
    return !(t == u"false" || t == u"0" || t == u"no");
}

QList<qint64> intList(const Json& value) {
    QList<qint64> out;
    if (!value.is_array()) return out;
    for (const Json& e : value) {
        if (auto n = harness_read::intOrNone(e)) out.append(*n);
    }
    return out;
}

QList<QString> capabilities(const Json& value) {
    if (value.is_array()) return harness_read::textList(value);
    if (auto decoded = decodedText(value); decoded && decoded->is_array()) {
        return harness_read::textList(*decoded);
    }
    return {};
}

std::optional<Json> detail(const Json& value) {
    if (value.is_object()) return value;
    if (auto decoded = decodedText(value); decoded && decoded->is_object()) return decoded;
    return std::nullopt;
}

}  // namespace models::suite_read
