#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "framework/models/lobby/nav_category.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "models/nodes/config_node_data.h"

namespace models {

// The item configuration several screens share: the navigation categories with their content
// entries, the tenant's personal-agent packages and its maps. Each setter replaces its list and
// notifies once. Holds no provider settings or keys. UI thread only.
class ItemStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QList<framework::NavCategory> navCategories READ navCategories NOTIFY navCategoriesChanged)
    Q_PROPERTY(QList<models::PackageConfigNodeData> murnPackages READ murnPackages NOTIFY
                   murnPackagesChanged)
    Q_PROPERTY(QList<models::MapConfigNodeData> maps READ maps NOTIFY mapsChanged)
    Q_PROPERTY(bool hasNavCategories READ hasNavCategories NOTIFY navCategoriesChanged)

public:
    using QObject::QObject;

    const QList<framework::NavCategory>& navCategories() const { return _navCategories; }
    const QList<PackageConfigNodeData>& murnPackages() const { return _murnPackages; }
    const QList<MapConfigNodeData>& maps() const { return _maps; }
    bool hasNavCategories() const { return !_navCategories.isEmpty(); }

    void setNavCategories(QList<framework::NavCategory> categories);
    void setMurnPackages(QList<PackageConfigNodeData> packages);
    void setMaps(QList<MapConfigNodeData> maps);

    // The content entries of the category of `nodeType`: in any language when `language` is
    // below 1, else those of the first such category that has entries in that language.
    QList<framework::NavContentNodeData> fetchContents(qint64 nodeType, qint64 language) const;
    // fetchContents for each node type, in order.
    QList<QList<framework::NavContentNodeData>> fetchAllContents(const QList<qint64>& nodeTypes,
                                                                 qint64 language) const;

    // "navCategories: …,\nmurnPackages: …,\nmaps: …\n    ".
    QString toString() const;

Q_SIGNALS:
    void navCategoriesChanged();
    void murnPackagesChanged();
    void mapsChanged();

private:
    QList<framework::NavCategory> _navCategories;
    QList<PackageConfigNodeData> _murnPackages;
    QList<MapConfigNodeData> _maps;
};

}  // namespace models
