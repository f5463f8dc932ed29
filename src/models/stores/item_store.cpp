#include "models/stores/item_store.h"

#include <QStringList>

namespace models {

namespace {

template <class T>
QString listText(const QList<T>& records) {
    QStringList items;
    for (const T& record : records) items.append(framework::json::dump(record.toJson()));
    return u'[' + items.join(QStringLiteral(", ")) + u']';
}

}  // namespace

void ItemStore::setNavCategories(QList<framework::NavCategory> categories) {
    _navCategories = std::move(categories);
    Q_EMIT navCategoriesChanged();
}

void ItemStore::setMurnPackages(QList<PackageConfigNodeData> packages) {
    _murnPackages = std::move(packages);
    Q_EMIT murnPackagesChanged();
}

void ItemStore::setMaps(QList<MapConfigNodeData> maps) {
    _maps = std::move(maps);
    Q_EMIT mapsChanged();
}

QList<framework::NavContentNodeData> ItemStore::fetchContents(qint64 nodeType,
                                                              qint64 language) const {
    for (const framework::NavCategory& category : _navCategories) {
        if (category.nodeType != nodeType) continue;
        if (language < 1) return category.list;
        QList<framework::NavContentNodeData> selected;
        for (const framework::NavContentNodeData& entry : category.list) {
            if (entry.language == language) selected.append(entry);
        }
        if (!selected.isEmpty()) return selected;
    }
    return {};
}

QList<QList<framework::NavContentNodeData>> ItemStore::fetchAllContents(
    const QList<qint64>& nodeTypes, qint64 language) const {
    QList<QList<framework::NavContentNodeData>> contents;
    for (qint64 nodeType : nodeTypes) contents.append(fetchContents(nodeType, language));
    return contents;
}

QString ItemStore::toString() const {
    return QStringLiteral("navCategories: ") + listText(_navCategories) +
           QStringLiteral(",\nmurnPackages: ") + listText(_murnPackages) +
           QStringLiteral(",\nmaps: ") + listText(_maps) + QStringLiteral("\n    ");
}

}  // namespace models
