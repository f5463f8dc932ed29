#include "client/features/subject/plain_map_text.h"

#include <QStringList>

namespace client {

QString encodePlainMapText(const framework::Json& value) {
    if (value.is_object()) {
        QStringList entries;
        for (const auto& [key, item] : value.items()) {
            entries.append(framework::json::utf8Text(key) + QStringLiteral(": ") +
                           encodePlainMapText(item));
        }
        return u'{' + entries.join(QStringLiteral(", ")) + u'}';
    }
    if (value.is_array()) {
        QStringList items;
        for (const framework::Json& item : value) items.append(encodePlainMapText(item));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    if (value.is_null()) return QStringLiteral("null");
    return QString::fromStdString(value.dump());
}

}  // namespace client
