#include "velmora/core/utils/json_text_form.h"

#include <QStringList>

namespace velmora {

QString jsonTextForm(const framework::Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_array()) {
        QStringList items;
        for (const auto& item : value) items.append(jsonTextForm(item));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_object()) {
        QStringList entries;
        for (auto it = value.begin(); it != value.end(); ++it) {
            entries.append(QString::fromStdString(it.key()) + QStringLiteral(": ") +
                           jsonTextForm(it.value()));
        }
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return QString::fromStdString(value.dump());
}

std::optional<QString> optTextForm(const framework::Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    return jsonTextForm(*it);
}

}  // namespace velmora
