#include "quintarel/pages/murn_chat_page/murn_remote_command.h"

namespace quintarel {

QVariantMap extractRemotePayload(const QVariant& argument) {
    if (argument.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap map = argument.toMap();
    QVariantMap payload;
    for (const QString& key : {QStringLiteral("murnId"), QStringLiteral("opId")}) {
        if (map.contains(key)) payload.insert(key, map.value(key));
    }
    const QVariant inner = map.value(QStringLiteral("payload"));
    if (inner.typeId() == QMetaType::QVariantMap) {
        const QVariantMap entries = inner.toMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) payload.insert(it.key(), *it);
    }
    return payload;
}

bool isCurrentRemoteMurn(const QVariantMap& payload, const QString& murnId) {
    const QString target = payload.value(QStringLiteral("murnId")).toString();
    return target.isEmpty() || target == murnId;
}

QString remotePromptText(const QVariantMap& payload) {
    const QString key = payload.contains(QStringLiteral("prompt")) ? QStringLiteral("prompt")
                                                                   : QStringLiteral("text");
    return payload.value(key).toString().trimmed();
}

}  // namespace quintarel
