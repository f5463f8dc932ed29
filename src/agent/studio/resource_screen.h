#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <memory>

#include "framework/models/lobby/nav_category.h"
#include "models/studio/studio_resource.h"

class QTabWidget;

namespace framework {
class KeyedCards;
}
namespace models {
class ItemConfigApi;
class ResourceApi;
}  // namespace models

namespace agent {

// The navigation resource library of the product line, one tab per category, in the bench's
// "资源库" dialog: each entry's card attaches it to the agent ("添加") or detaches it ("移除").
// Entries already attached (by json id and flow type) are marked when the library loads. A
// card is inactive while its request runs, so a second press sends nothing. Each tab is a
// virtualised grid: a card is made when it comes near the view, and a toggle makes only its own
// card again. UI thread only.
class ResourceScreen : public QWidget {
    Q_OBJECT

public:
    // Both clients must not be null.
    struct Services {
        std::shared_ptr<models::ItemConfigApi> library;
        std::shared_ptr<models::ResourceApi> resources;
    };

    ResourceScreen(Services services, qint64 agentId, QList<models::StudioResource> resources,
                   int productLine, QWidget* parent = nullptr);

    const QList<framework::NavCategory>& categories() const { return _categories; }
    // Per category and entry, whether it is attached.
    const QList<QList<bool>>& selected() const { return _selected; }
    // Whether each entry's json id and flow type (from its table type) match an attached
    // resource's; all false when either list is empty.
    static QList<QList<bool>> markAttached(const QList<framework::NavCategory>& categories,
                                           const QList<models::StudioResource>& resources);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildGrid(int category);
    QWidget* card(int category, int entry);
    // Makes the entry's card again (its button and state) when it is live.
    void refreshCard(int category, int entry);
    void toggle(int category, int entry);

    Services _services;
    qint64 _agentId;
    QList<models::StudioResource> _resources;
    int _productLine;
    QList<framework::NavCategory> _categories;
    QList<QList<bool>> _selected;
    QSet<QPair<int, int>> _busy;
    bool _loaded = false;
    QTabWidget* _tabs = nullptr;
    QList<framework::KeyedCards*> _cardLists;  // per category; null for an empty one
};

}  // namespace agent
