#include "velmora/widgets/common/chat_item_view_state.h"

#include <QStringList>
#include <QVariantMap>

namespace velmora {

namespace {

const QString timelineKey = QStringLiteral("timelineExpanded");
const QString detailsKey = QStringLiteral("expandedDetailIds");
const QString reasoningKey = QStringLiteral("reasoningExpanded");
const QString fieldsKey = QStringLiteral("fieldTexts");
const QString tablesKey = QStringLiteral("tableOffsets");

}  // namespace

ChatItemViewState ChatItemViewState::fromVariantHash(const QVariantHash& hash) {
    ChatItemViewState s;
    if (hash.value(timelineKey).typeId() == QMetaType::Bool)
        s.timelineExpanded = hash.value(timelineKey).toBool();
    for (const QString& id : hash.value(detailsKey).toStringList()) s.expandedDetailIds.insert(id);
    s.reasoningExpanded = hash.value(reasoningKey).toBool();
    const QVariantMap fields = hash.value(fieldsKey).toMap();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool ok = false;
        const int index = it.key().toInt(&ok);
        if (ok) s.fieldTexts.insert(index, it.value().toString());
    }
    const QVariantMap tables = hash.value(tablesKey).toMap();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        bool ok = false;
        const int index = it.key().toInt(&ok);
        if (ok) s.tableOffsets.insert(index, it.value().toInt());
    }
    return s;
}

QVariantHash ChatItemViewState::toVariantHash() const {
    QVariantHash hash;
    hash.insert(timelineKey, timelineExpanded);
    hash.insert(detailsKey, QStringList(expandedDetailIds.begin(), expandedDetailIds.end()));
    hash.insert(reasoningKey, reasoningExpanded);
    QVariantMap fields;
    for (auto it = fieldTexts.begin(); it != fieldTexts.end(); ++it)
        fields.insert(QString::number(it.key()), it.value());
    hash.insert(fieldsKey, fields);
    QVariantMap tables;
    for (auto it = tableOffsets.begin(); it != tableOffsets.end(); ++it)
        tables.insert(QString::number(it.key()), it.value());
    hash.insert(tablesKey, tables);
    return hash;
}

}  // namespace velmora
