#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "framework/models/lobby/nav_content_node_data.h"

class QButtonGroup;
class QStackedLayout;
class QTabWidget;

namespace models {
class ItemConfigApi;
class ItemStore;
}  // namespace models

namespace client {

// The quiz evaluator: the catalogue's questionnaires and tools by category tab, each entry with
// its picture, title, minutes and "立即开始", which opens it on the task card page. The catalogue
// is requested only while the item store holds none. Without subject selection yet, an entry
// opens with the product line alone. UI thread only.
class EvaluatorScreen : public QWidget {
    Q_OBJECT
public:
    // The content node types of the "问卷" and "工具" tabs, and the language type of each
    // category tab ("所有", "治疗", "咨询", "科研").
    static inline const QList<qint64> kContentNodeTypes{330, 326};
    static inline const QList<qint64> kLanguageTypes{0, 1, 2, 9};

    explicit EvaluatorScreen(std::shared_ptr<models::ItemStore> store = {},
                             std::shared_ptr<models::ItemConfigApi> api = {},
                             QWidget* parent = nullptr);

    // The entries of each content tab as shown now.
    const QList<QList<framework::NavContentNodeData>>& contents() const { return _contents; }
    void onTabChange(int index);
    // "立即开始" of an entry.
    void start(const framework::NavContentNodeData& entry);

Q_SIGNALS:
    void contentsChanged();

private:
    void startUp();
    void refreshContents();
    QWidget* grid(const QList<framework::NavContentNodeData>& entries);
    QWidget* entryCard(const framework::NavContentNodeData& entry);

    std::shared_ptr<models::ItemStore> _store;
    std::shared_ptr<models::ItemConfigApi> _api;
    int _selectedTab = 0;
    QList<QList<framework::NavContentNodeData>> _contents;
    QButtonGroup* _tabs;
    QStackedLayout* _body;
    QTabWidget* _contentTabs;
};

}  // namespace client
