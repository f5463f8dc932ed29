#include "quintarel/stores/hub_store_text.h"

#include <QStringList>
#include <algorithm>

namespace quintarel {

HubStoreText& HubStoreText::add(const QString& name, const QString& value) {
    _lines.append(name + QStringLiteral(": ") + value);
    return *this;
}

HubStoreText& HubStoreText::add(const QString& name, const std::optional<QString>& value) {
    return add(name, value.value_or(QStringLiteral("null")));
}

HubStoreText& HubStoreText::add(const QString& name, bool value) {
    return add(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

HubStoreText& HubStoreText::add(const QString& name, qint64 value) {
    return add(name, QString::number(value));
}

HubStoreText& HubStoreText::add(const QString& name,
                                const std::optional<framework::HarnessPackageGroup::Entry>& value) {
    return add(name,
               value ? framework::HarnessPackageGroup::toString(*value) : QStringLiteral("null"));
}

HubStoreText& HubStoreText::addList(const QString& name, const QList<QString>& values) {
    return add(
        name, QLatin1Char('[') + QStringList(values).join(QStringLiteral(", ")) + QLatin1Char(']'));
}

HubStoreText& HubStoreText::addSet(const QString& name, const QSet<QString>& values) {
    QStringList sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    return add(name, QLatin1Char('{') + sorted.join(QStringLiteral(", ")) + QLatin1Char('}'));
}

QString HubStoreText::text() const {
    return QStringList(_lines).join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

}  // namespace quintarel
