#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "framework/constants/harness_package_group.h"

namespace quintarel {

// The pieces of a hub store's text form: "name: value" lines joined by ",\n", ending in a line
// break and four spaces. Values: texts as they are, none as "null", lists as "[a, b]", sets as
// "{a, b}" in sorted order, flags as "true"/"false".
class HubStoreText {
public:
    HubStoreText& add(const QString& name, const QString& value);
    HubStoreText& add(const QString& name, const std::optional<QString>& value);
    HubStoreText& add(const QString& name, bool value);
    HubStoreText& add(const QString& name, qint64 value);
    HubStoreText& add(const QString& name,
                      const std::optional<framework::HarnessPackageGroup::Entry>& value);
    HubStoreText& addList(const QString& name, const QList<QString>& values);
    HubStoreText& addSet(const QString& name, const QSet<QString>& values);
    QString text() const;

private:
    QList<QString> _lines;
};

}  // namespace quintarel
