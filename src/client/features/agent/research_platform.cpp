#include "client/features/agent/research_platform.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "agent/studio/studio_create_popups.h"
#include "client/data/services/shell_logging.h"
#include "client/features/common/global.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/agent_api.h"
#include "models/api/dataset_api.h"
#include "models/api/template_api.h"
#include "widgets/studio/dataset_card.h"
#include "widgets/studio/studio_agent_card.h"
#include "widgets/studio/template_card.h"

namespace client {

namespace {

const QString kTabTitles[] = {QStringLiteral("智能体"), QStringLiteral("模板库"),
                              QStringLiteral("知识库")};
// The studio grids: columns at most 380 wide, 20 apart both ways.
constexpr int kCardColumnWidth = 380;
constexpr int kCardSpacing = 20;
// A guess until a card is measured.
constexpr int kStudioCardEstimate = 150;

const QString kEmptyTexts[] = {QStringLiteral("暂无智能体"), QStringLiteral("暂无模板"),
                               QStringLiteral("暂无知识库")};

// Loads one list into the page; a failure keeps the list as it was (the API client has
// reported it).
template <class T, class Query, class Apply>
QCoro::Task<> loadStudioList(QPointer<ResearchPlatform> page, Query query, Apply apply) {
    QList<T> items = co_await query();
    if (page) apply(*page, std::move(items));
}

template <class Created>
QCoro::Task<> createStudioItem(QPointer<ResearchPlatform> page, QCoro::Task<Created> create,
                               void (ResearchPlatform::*reload)()) {
    try {
        co_await std::move(create);
    } catch (const std::exception& e) {
        qCWarning(lcShell).noquote() << "Creating a studio item failed:" << e.what();
        co_return;
    }
    if (page) ((*page).*reload)();
}

QCoro::Task<> pushStudioRoute(QString route) { co_await Global::push(std::move(route)); }

// The account's permitted group-3 flow index entries, the template kinds it may create.
QList<framework::FlowIndexNodeData> permittedTemplateKinds(
    const std::shared_ptr<framework::AuthStore>& auth) {
    return auth ? auth->getIndexByGroup() : QList<framework::FlowIndexNodeData>();
}

}  // namespace

ResearchPlatform::ResearchPlatform(Services services, QWidget* parent)
    : QWidget(parent),
      _auth(std::move(services.auth)),
      _agentApi(std::move(services.agents)),
      _templateApi(std::move(services.templates)),
      _datasetApi(std::move(services.datasets)),
      _addButton(new QPushButton),
      _refreshButton(new QPushButton(QStringLiteral("刷新"))),
      _tabBar(new QHBoxLayout),
      _stack(new QStackedWidget) {
    setObjectName(QStringLiteral("researchPlatform"));
    _addButton->setObjectName(QStringLiteral("addStudioItem"));
    _addButton->setFlat(true);
    _addButton->setIcon(framework::kitIcon(QStringLiteral("add"), QColor(0x43, 0x8A, 0xFF), 18));
    _refreshButton->setObjectName(QStringLiteral("refreshStudio"));
    _refreshButton->setFlat(true);
    _refreshButton->setIcon(
        framework::kitIcon(QStringLiteral("refresh"), QColor(0x43, 0x8A, 0xFF), 18));
    connect(_addButton, &QPushButton::clicked, this, &ResearchPlatform::add);
    connect(_refreshButton, &QPushButton::clicked, this, &ResearchPlatform::refresh);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new framework::PageAppBar(QStringLiteral("智能体平台"),
                                                {_addButton, _refreshButton}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("platformBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#platformBody { background: white; }"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(8, 8, 8, 8);
    bodyColumn->setSpacing(10);
    _tabBar->setSpacing(0);
    _tabBar->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto* item = new framework::TabItem(i == _currentTab, i, kTabTitles[i],
                                            [this](int tab) { setCurrentTab(tab); },
                                            {.isFirst = i == 0, .isLast = i == 2});
        item->setFixedHeight(30);
        item->setObjectName(QStringLiteral("studioTab%1").arg(i));
        _tabItems.append(item);
        _tabBar->addWidget(item);
    }
    _tabBar->addStretch();
    bodyColumn->addLayout(_tabBar);
    for (int i = 0; i < 3; ++i) {
        // A studio list can grow long: a card is made when it comes near the view.
        auto* page = new QWidget;
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 10, 10, 10);
        TabCards& tab = _tabCards[i];
        tab.empty = new framework::Empty(kEmptyTexts[i], {}, page);
        tab.grid = new framework::VirtualMasonryGrid(kCardColumnWidth, kCardSpacing, page);
        tab.cards =
            new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                          [this, i](const framework::KeyedCards::Entry& entry) {
                                              return studioCard(i, entry.source);
                                          },
                                          kStudioCardEstimate),
                                      tab.grid);
        tab.grid->setDelegate(tab.cards);
        tab.grid->setModel(tab.cards);
        pageColumn->addWidget(tab.empty);
        pageColumn->addWidget(tab.grid, 1);
        _stack->addWidget(page);
        rebuildTab(i);
    }
    bodyColumn->addWidget(_stack, 1);
    column->addWidget(body, 1);
    setCurrentTab(0);

    QTimer::singleShot(0, this, &ResearchPlatform::refresh);
}

QString ResearchPlatform::label() const {
    switch (_currentTab) {
        case 0:
            return QStringLiteral("智能体");
        case 1:
            return QStringLiteral("模板");
        case 2:
            return QStringLiteral("知识库");
        default:
            return {};
    }
}

void ResearchPlatform::setCurrentTab(int tab) {
    _currentTab = tab;
    _stack->setCurrentIndex(tab);
    for (int i = 0; i < _tabItems.size(); ++i) _tabItems[i]->setSelected(i == tab);
    _addButton->setText(QStringLiteral(" 新增") + label());
}

QWidget* ResearchPlatform::tabPage(int tab) const { return _stack->widget(tab); }

void ResearchPlatform::queryAgents() {
    if (!_agentApi) return;
    framework::fireAndForget(loadStudioList<models::StudioAgent>(
                                 this,
                                 [api = _agentApi] {
                                     return api->queryStudioAgentsByProject(
                                         kProjectId, framework::Config::productLine);
                                 },
                                 [](ResearchPlatform& page, QList<models::StudioAgent> items) {
                                     page.setAgents(std::move(items));
                                 }),
                             QStringLiteral("Studio agents"));
}

void ResearchPlatform::queryTemplates() {
    if (!_templateApi) return;
    framework::fireAndForget(loadStudioList<models::StudioTemplate>(
                                 this,
                                 [api = _templateApi] {
                                     return api->queryStudioTemplatesByProject(
                                         kProjectId, framework::Config::productLine);
                                 },
                                 [](ResearchPlatform& page, QList<models::StudioTemplate> items) {
                                     page.setTemplates(std::move(items));
                                 }),
                             QStringLiteral("Studio templates"));
}

void ResearchPlatform::queryDatasets() {
    if (!_datasetApi) return;
    framework::fireAndForget(loadStudioList<models::StudioDataset>(
                                 this,
                                 [api = _datasetApi] {
                                     return api->queryStudioDatasetsByProject(
                                         kProjectId, framework::Config::productLine);
                                 },
                                 [](ResearchPlatform& page, QList<models::StudioDataset> items) {
                                     page.setDatasets(std::move(items));
                                 }),
                             QStringLiteral("Studio datasets"));
}

void ResearchPlatform::refresh() {
    queryAgents();
    queryTemplates();
    queryDatasets();
}

void ResearchPlatform::add() {
    QPointer<ResearchPlatform> self(this);
    switch (_currentTab) {
        case 0:
            if (!_agentApi) return;
            agent::showAgentCreatePopup(
                this,
                [self, api = _agentApi](QString json) {
                    framework::fireAndForget(
                        createStudioItem(self, api->addStudioAgent(std::move(json)),
                                         &ResearchPlatform::queryAgents),
                        QStringLiteral("Creating an agent"));
                },
                kProjectId, _templates);
            return;
        case 1:
            if (!_templateApi) return;
            agent::showTemplateCreatePopup(
                this,
                [self, api = _templateApi](QString json) {
                    framework::fireAndForget(
                        createStudioItem(self, api->addStudioTemplate(std::move(json)),
                                         &ResearchPlatform::queryTemplates),
                        QStringLiteral("Creating a template"));
                },
                kProjectId, permittedTemplateKinds(_auth));
            return;
        case 2:
            if (!_datasetApi) return;
            agent::showDatasetCreatePopup(
                this,
                [self, api = _datasetApi](QString json) {
                    framework::fireAndForget(
                        createStudioItem(self, api->addStudioDatasets(std::move(json)),
                                         &ResearchPlatform::queryDatasets),
                        QStringLiteral("Creating a knowledge base"));
                },
                kProjectId, _datasetApi);
            return;
        default:
            return;
    }
}

void ResearchPlatform::setAgents(QList<models::StudioAgent> agents) {
    _agents = std::move(agents);
    rebuildTab(0);
}

void ResearchPlatform::setTemplates(QList<models::StudioTemplate> templates) {
    _templates = std::move(templates);
    rebuildTab(1);
}

void ResearchPlatform::setDatasets(QList<models::StudioDataset> datasets) {
    _datasets = std::move(datasets);
    rebuildTab(2);
}

void ResearchPlatform::rebuildTab(int tab) {
    QList<framework::KeyedCards::Entry> entries;
    ++_cardsRevision;
    const auto add = [&](const auto& items) {
        for (qsizetype i = 0; i < items.size(); ++i)
            entries.append({QString::number(items[i].id), _cardsRevision, 0, i});
    };
    if (tab == 0) {
        add(_agents);
    } else if (tab == 1) {
        add(_templates);
    } else {
        add(_datasets);
    }
    const TabCards& cards = _tabCards[tab];
    cards.empty->setVisible(entries.isEmpty());
    cards.grid->setVisible(!entries.isEmpty());
    cards.cards->setEntries(std::move(entries));
}

QWidget* ResearchPlatform::studioCard(int tab, qsizetype index) {
    if (tab == 0) {
        const models::StudioAgent& agent = _agents[index];
        return new widgets::StudioAgentCard(agent, [id = agent.id] {
            framework::fireAndForget(
                pushStudioRoute(QStringLiteral("/agent/detail/") + QString::number(id)),
                QStringLiteral("Opening a studio item"));
        });
    }
    if (tab == 1) {
        return new widgets::TemplateCard(_templates[index], [id = _templates[index].id] {
            framework::Application::emit(framework::EventType::routerPush,
                                         QStringLiteral("/agent/template/") + QString::number(id));
        });
    }
    return new widgets::DatasetCard(
        _datasets[index],
        [id = _datasets[index].id] {
            framework::Application::emit(framework::EventType::routerPush,
                                         QStringLiteral("/agent/datarow/") + QString::number(id));
        },
        QStringLiteral("详情"));
}

}  // namespace client
