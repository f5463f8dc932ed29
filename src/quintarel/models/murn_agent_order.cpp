#include "quintarel/models/murn_agent_order.h"

#include <QStringDecoder>

#include "framework/core/json/json.h"

namespace quintarel {

namespace {

// An id as written: Qt's UTF-8 conversion would drop a leading U+FEFF, so the order would not
// read back as it was stored.
QString orderEntry(const std::string& text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

}  // namespace

QStringList readMurnAgentOrder(const std::optional<QString>& text) {
    QStringList order;
    if (!text) return order;
    const std::optional<framework::Json> value = framework::json::tryParse(text->toUtf8());
    if (!value || !value->is_array()) return order;
    for (const framework::Json& id : *value) {
        if (id.is_string()) order.append(orderEntry(id.get_ref<const std::string&>()));
    }
    return order;
}

QString writeMurnAgentOrder(const QStringList& order) {
    framework::Json array = framework::Json::array();
    for (const QString& id : order) array.push_back(id.toStdString());
    return framework::json::dump(array);
}

QString murnAgentOrderKey(const std::optional<QString>& murnId) {
    return QStringLiteral("murn_agent_order_") + murnId.value_or(QStringLiteral("default"));
}

}  // namespace quintarel
