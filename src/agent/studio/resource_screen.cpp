#include "agent/studio/resource_screen.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/components/nav_content_item_card.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/item_config_api.h"
#include "models/api/resource_api.h"

namespace agent {

namespace {

// A guess until a card is measured: its title, description and footer.
constexpr int kStudioResourceCardEstimate = 200;

QString keyOf(qint64 jsonId, qint64 tableType) {
    return QString::number(jsonId) + QLatin1Char('-') + QString::number(tableType);
}

}  // namespace

ResourceScreen::ResourceScreen(Services services, qint64 agentId,
                               QList<models::StudioResource> resources, int productLine,
                               QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _agentId(agentId),
      _resources(std::move(resources)),
      _productLine(productLine) {
    setObjectName(QStringLiteral("resourceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    rebuild();
}

QList<QList<bool>> ResourceScreen::markAttached(const QList<framework::NavCategory>& categories,
                                                const QList<models::StudioResource>& resources) {
    // Compared by flow type: several table types share one (26 and 41 to 47 give 39), so a
    // table type taken back from the flow type would miss them.
    QSet<QString> attached;
    for (const models::StudioResource& r : resources) attached.insert(keyOf(r.jsonId, r.flowType));
    QList<QList<bool>> marks;
    for (const framework::NavCategory& category : categories) {
        QList<bool> row;
        for (const framework::NavContentNodeData& entry : category.list) {
            row.append(!resources.isEmpty() && entry.jsonId && entry.tableType &&
                       attached.contains(keyOf(*entry.jsonId, entry.flowType())));
        }
        marks.append(row);
    }
    return marks;
}

void ResourceScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_loaded) return;
    _loaded = true;
    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, _services.library->queryConfigResources(_productLine),
            [this](QList<framework::NavCategory> categories) {
                _categories = std::move(categories);
                _selected = markAttached(_categories, _resources);
                rebuild();
            },
            QStringLiteral("resource library"));
    });
}

void ResourceScreen::rebuild() {
    QLayout* column = layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    _cardLists.clear();
    if (_categories.isEmpty()) {
        column->addWidget(new framework::Empty(QStringLiteral("暂无资源")));
        return;
    }
    const int current = _tabs ? _tabs->currentIndex() : 0;
    _tabs = new QTabWidget(this);
    _cardLists.resize(_categories.size(), nullptr);
    _tabs->setObjectName(QStringLiteral("resourceTabs"));
    for (int i = 0; i < _categories.size(); ++i) _tabs->addTab(buildGrid(i), _categories[i].text);
    _tabs->setCurrentIndex(std::max(0, current));
    column->addWidget(_tabs);
}

QWidget* ResourceScreen::buildGrid(int category) {
    const QList<framework::NavContentNodeData>& entries = _categories[category].list;
    if (entries.isEmpty()) return new framework::Empty(QStringLiteral("暂无资源"));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 10, 10);
    auto* grid = new framework::VirtualMasonryGrid(320, 20, page);
    auto* cards =
        new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                      [this, category](const framework::KeyedCards::Entry& entry) {
                                          return card(category, int(entry.source));
                                      },
                                      kStudioResourceCardEstimate),
                                  grid);
    QList<framework::KeyedCards::Entry> rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) rows.append({QString::number(i), 0, 0, i});
    cards->setEntries(std::move(rows));
    grid->setDelegate(cards);
    grid->setModel(cards);
    _cardLists[category] = cards;
    column->addWidget(grid);
    return page;
}

QWidget* ResourceScreen::card(int category, int entry) {
    const bool selected = _selected.value(category).value(entry);
    framework::NavContentItemCardOptions options;
    options.buttonText = selected ? QStringLiteral("移除") : QStringLiteral("添加");
    options.buttonTextColor = selected ? QColor(244, 67, 54, 200) : QColor(0x43, 0x8A, 0xFF);
    options.showButton = true;
    options.hideFooter = false;
    // As wide as its column, which is at most 320: a fixed 320 would cut its button off.
    options.bgColor = Qt::white;
    options.onTap = [this, category, entry] { toggle(category, entry); };
    auto* card = new framework::NavContentItemCard(_categories[category].list[entry], options);
    card->setObjectName(QStringLiteral("resourceCard"));
    card->setEnabled(!_busy.contains({category, entry}));
    return card;
}

void ResourceScreen::refreshCard(int category, int entry) {
    if (framework::KeyedCards* cards = _cardLists.value(category)) cards->touch(entry);
}

void ResourceScreen::toggle(int category, int entry) {
    if (_busy.contains({category, entry})) return;
    const bool selected = _selected.value(category).value(entry);
    _busy.insert({category, entry});
    refreshCard(category, entry);
    const auto api = _services.resources;
    framework::bindTo(
        this,
        [](std::shared_ptr<models::ResourceApi> client, qint64 agentId, qint64 status,
           framework::NavContentNodeData data) -> QCoro::Task<std::optional<qint64>> {
            try {
                QCoro::Task<models::StudioResource> call =
                    client->updateStudioResource(agentId, status, std::move(data));
                const models::StudioResource stored = co_await std::move(call);
                co_return stored.status;
            } catch (const std::exception&) {
                co_return std::nullopt;  // reported by the client
            }
        }(api, _agentId, selected ? 0 : 1, _categories[category].list[entry]),
        [this, category, entry](std::optional<qint64> status) {
            _busy.remove({category, entry});
            if (status && category < _selected.size() && entry < _selected[category].size()) {
                _selected[category][entry] = *status == 1;
            }
            refreshCard(category, entry);
        },
        QStringLiteral("resource attach"));
}

}  // namespace agent
