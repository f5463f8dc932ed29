#include "client/features/common/resource_catalogue.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/components/nav_content_item_card.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/item_config_api.h"
#include "models/stores/item_store.h"

namespace client {

namespace {

// A guess until a card is measured: its title, description and buttons.
constexpr int kResourceCardEstimate = 180;

QWidget* noResources(QWidget* parent = nullptr) {
    return new framework::Empty(QStringLiteral("暂无资源"), {}, parent);
}

}  // namespace

ResourceCatalogue::ResourceCatalogue(Options options, Services services, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _store(std::move(services.items)),
      _api(std::move(services.api)),
      _categoryRow(new QWidget(this)),
      _body(new QStackedWidget(this)),
      _contentTabs(new QTabWidget) {
    new QHBoxLayout(_categoryRow);
    _categoryRow->layout()->setContentsMargins(0, 0, 0, 0);
    _categoryRow->layout()->setSpacing(0);
    buildCategoryTabs();
    _body->addWidget(new framework::CommonContainer(noResources(), 0));
    _body->addWidget(_contentTabs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_body);
}

void ResourceCatalogue::buildCategoryTabs() {
    QLayout* row = _categoryRow->layout();
    const int count = int(_options.categoryTabs.size());
    for (int i = 0; i < count; ++i) {
        auto* tab = new framework::TabItem(
            i == _categoryTab, i, _options.categoryTabs[i],
            [this](int index) { setCategoryTab(index); },
            {.isFirst = i == 0, .isLast = i == count - 1}, _categoryRow);
        tab->setObjectName(QStringLiteral("categoryTab"));
        row->addWidget(tab);
    }
}

void ResourceCatalogue::load() {
    if (_store->hasNavCategories()) {
        refreshContents();
        return;
    }
    framework::bindTo(
        this, _api->queryConfigResourcesByLanguage(languageType()),
        [this](QList<framework::NavCategory> categories) {
            _store->setNavCategories(std::move(categories));
            refreshContents();
        },
        QStringLiteral("Resource catalogue"));
}

void ResourceCatalogue::setCategoryTab(int index) {
    if (index < 0 || index >= _options.languageTypes.size()) return;
    _categoryTab = index;
    const QList<framework::TabItem*> tabs =
        _categoryRow->findChildren<framework::TabItem*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < tabs.size(); ++i) tabs[i]->setSelected(i == index);
    refreshContents();
}

void ResourceCatalogue::refreshContents() {
    _contents = _store->fetchAllContents(_options.nodeTypes, languageType());
    const int current = std::max(0, _contentTabs->currentIndex());
    while (_contentTabs->count() > 0) {
        QWidget* page = _contentTabs->widget(0);
        _contentTabs->removeTab(0);
        page->deleteLater();
    }
    for (int i = 0; i < _options.contentTabs.size(); ++i) {
        _contentTabs->addTab(grid(_contents.value(i)), _options.contentTabs[i]);
    }
    _contentTabs->setCurrentIndex(current);
    _body->setCurrentIndex(_store->hasNavCategories() ? 1 : 0);
    Q_EMIT contentsChanged();
}

QWidget* ResourceCatalogue::grid(const QList<framework::NavContentNodeData>& entries) {
    if (entries.isEmpty()) return noResources();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    // A library can hold many resources: a card is made when it comes near the view.
    auto* masonry = new framework::VirtualMasonryGrid(360, 20, page);
    masonry->setObjectName(QStringLiteral("resourceGrid"));
    auto* cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [this, entries](const framework::KeyedCards::Entry& at) -> QWidget* {
                const framework::NavContentNodeData& entry = entries[at.source];
                framework::NavContentItemCardOptions options;
                options.onStart = [this, entry](int, int, int, int) {
                    if (_options.onStart) _options.onStart(entry);
                };
                if (!_options.actionText.isEmpty()) {
                    options.showButton = true;
                    options.buttonText = _options.actionText;
                    options.onTap = [this, entry] {
                        if (_options.onAction) _options.onAction(entry);
                    };
                }
                options.bgColor = Qt::white;
                options.buttonTextColor = QColor(0xFF438AFF);
                auto* card = new framework::NavContentItemCard(entry, options);
                card->setObjectName(QStringLiteral("resourceCard"));
                return card;
            },
            kResourceCardEstimate),
        masonry);
    QList<framework::KeyedCards::Entry> rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) rows.append({QString::number(i), 0, 0, i});
    cards->setEntries(std::move(rows));
    masonry->setDelegate(cards);
    masonry->setModel(cards);
    column->addWidget(masonry);
    return page;
}

}  // namespace client
