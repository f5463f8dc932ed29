#include "velmora/widgets/debug/shared/debug_utils.h"

#include <optional>

namespace velmora {

QString debugFormatTimestamp(const QDateTime& time) {
    return time.time().toString(QStringLiteral("HH:mm:ss"));
}

QColor debugGetRoleColor(const QString& role) {
    const QString key = role.toLower();
    if (key == u"user") return QColor(0x21, 0x96, 0xF3);
    if (key == u"assistant") return QColor(0x4C, 0xAF, 0x50);
    if (key == u"system") return QColor(0xFF, 0x98, 0x00);
    if (key == u"tool") return QColor(0x9C, 0x27, 0xB0);
    return QColor(0x9E, 0x9E, 0x9E);
}

QString debugFormatJson(const framework::Json& value) {
    if (value.is_object() || value.is_array()) return QString::fromStdString(value.dump(2));
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const std::optional<framework::Json> parsed = framework::json::tryParse(text);
        return parsed ? QString::fromStdString(parsed->dump(2)) : framework::json::utf8Text(text);
    }
    return QString::fromStdString(value.dump());
}

}  // namespace velmora
