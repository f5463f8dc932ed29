#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/models/lobby/nav_content_node_data.h"

class QStackedWidget;
class QTabWidget;

namespace models {
class ItemConfigApi;
class ItemStore;
}  // namespace models

namespace client {

// The configured resources by category tab (a language type) and content tab (a node type), as
// virtualised masonry grid of content cards per content tab; "暂无资源" without categories or
// entries. The categories are requested only while the item store holds none and stay there; a
// category tab filters locally. Each card offers "立即开始" and, with `actionText`, a second
// button. It reads the item store and the item configuration client of `services`. UI thread.
class ResourceCatalogue : public QWidget {
    Q_OBJECT
public:
    // The node and language types of the whole library; pages that offer less take a prefix.
    static inline const QList<qint64> kNodeTypes{330, 326, 325, 324, 346};
    static inline const QList<qint64> kLanguageTypes{0, 1, 2, 9, 6};

    struct Options {
        QStringList contentTabs;
        QList<qint64> nodeTypes;
        QStringList categoryTabs;
        QList<qint64> languageTypes;
        std::function<void(const framework::NavContentNodeData&)> onStart;
        QString actionText;
        std::function<void(const framework::NavContentNodeData&)> onAction;
    };

    struct Services {
        std::shared_ptr<models::ItemStore> items;
        std::shared_ptr<models::ItemConfigApi> api;
    };

    ResourceCatalogue(Options options, Services services, QWidget* parent = nullptr);

    // Takes the store's categories, or requests them first.
    void load();
    void setCategoryTab(int index);
    int categoryTab() const { return _categoryTab; }
    qint64 languageType() const { return _options.languageTypes.value(_categoryTab); }
    // The segmented category tabs, for the page's app bar.
    QWidget* categoryTabs() const { return _categoryRow; }
    QTabWidget* contentTabs() const { return _contentTabs; }
    // The entries of each content tab as shown now.
    const QList<QList<framework::NavContentNodeData>>& contents() const { return _contents; }

Q_SIGNALS:
    void contentsChanged();

private:
    void buildCategoryTabs();
    void refreshContents();
    QWidget* grid(const QList<framework::NavContentNodeData>& entries);

    Options _options;
    std::shared_ptr<models::ItemStore> _store;
    std::shared_ptr<models::ItemConfigApi> _api;
    int _categoryTab = 0;
    QList<QList<framework::NavContentNodeData>> _contents;
    QWidget* _categoryRow;
    QStackedWidget* _body;
    QTabWidget* _contentTabs;
};

}  // namespace client
