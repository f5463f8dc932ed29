#include "client/quiz/evaluator/evaluator_screen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "client/screen/page_app_bar.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/router.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/containers.h"
#include "models/api/item_config_api.h"
#include "models/stores/item_store.h"

namespace client {

namespace {

const QStringList kCategoryTabs{QStringLiteral("所有"), QStringLiteral("治疗"),
                                QStringLiteral("咨询"), QStringLiteral("科研")};
const QStringList kContentTabs{QStringLiteral("问卷"), QStringLiteral("工具")};
constexpr int kEntryWidth = 260;

template <class T>
std::shared_ptr<T> located(std::shared_ptr<T> given) {
    return given ? given : framework::Application::getIt().get<T>();
}

}  // namespace

EvaluatorScreen::EvaluatorScreen(std::shared_ptr<models::ItemStore> store,
                                 std::shared_ptr<models::ItemConfigApi> api, QWidget* parent)
    : QWidget(parent),
      _store(located(std::move(store))),
      _api(located(std::move(api))),
      _tabs(new QButtonGroup(this)),
      _body(new QStackedLayout),
      _contentTabs(new QTabWidget) {
    auto* tabRow = new QWidget;
    auto* tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kCategoryTabs.size(); ++i) {
        auto* button = new QPushButton(kCategoryTabs[i]);
        button->setObjectName(QStringLiteral("evaluatorCategory"));
        button->setCheckable(true);
        button->setChecked(i == 0);
        _tabs->addButton(button, i);
        tabLayout->addWidget(button);
    }
    connect(_tabs, &QButtonGroup::idClicked, this, &EvaluatorScreen::onTabChange);

    auto* empty = new QLabel(QStringLiteral("暂无资源"));
    empty->setObjectName(QStringLiteral("evaluatorEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    _body->addWidget(empty);
    _body->addWidget(_contentTabs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageAppBar(QStringLiteral("评估"), {tabRow}));
    layout->addLayout(_body, 1);

    QTimer::singleShot(0, this, &EvaluatorScreen::startUp);
}

void EvaluatorScreen::startUp() {
    if (_store->hasNavCategories()) {
        refreshContents();
        return;
    }
    framework::bindTo(
        this, _api->queryConfigResourcesByLanguage(kLanguageTypes[_selectedTab]),
        [this](QList<framework::NavCategory> categories) {
            _store->setNavCategories(std::move(categories));
            refreshContents();
        },
        QStringLiteral("evaluator catalogue"));
}

void EvaluatorScreen::onTabChange(int index) {
    if (index < 0 || index >= kLanguageTypes.size()) return;
    _selectedTab = index;
    if (auto* button = _tabs->button(index)) button->setChecked(true);
    refreshContents();
}

void EvaluatorScreen::refreshContents() {
    _contents = _store->fetchAllContents(kContentNodeTypes, kLanguageTypes[_selectedTab]);
    const int current = std::max(0, _contentTabs->currentIndex());
    while (_contentTabs->count() > 0) {
        QWidget* page = _contentTabs->widget(0);
        _contentTabs->removeTab(0);
        page->deleteLater();
    }
    for (int i = 0; i < kContentTabs.size(); ++i)
        _contentTabs->addTab(grid(_contents.value(i)), kContentTabs[i]);
    _contentTabs->setCurrentIndex(current);
    _body->setCurrentIndex(_store->hasNavCategories() ? 1 : 0);
    Q_EMIT contentsChanged();
}

QWidget* EvaluatorScreen::grid(const QList<framework::NavContentNodeData>& entries) {
    auto* content = new QWidget;
    auto* flow = new framework::FlowLayout(20, 20, content);
    flow->setContentsMargins(20, 20, 20, 20);
    for (const auto& entry : entries) flow->addWidget(entryCard(entry));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* EvaluatorScreen::entryCard(const framework::NavContentNodeData& entry) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("evaluatorEntry"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new framework::CommonImageView(
        entry.img, std::nullopt, std::nullopt, 140, kEntryWidth - 20, 6, framework::BoxFit::cover));
    auto* title = new QLabel(entry.text);
    title->setObjectName(QStringLiteral("evaluatorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    column->addWidget(title);
    auto* tags = new QHBoxLayout;
    if (entry.minutes && !entry.minutes->isEmpty()) {
        auto* minutes = new QLabel(QStringLiteral("%1分钟").arg(*entry.minutes));
        minutes->setObjectName(QStringLiteral("evaluatorMinutes"));
        minutes->setStyleSheet(QStringLiteral("color: grey;"));
        tags->addWidget(minutes);
    }
    tags->addStretch();
    auto* footer = new QLabel(QStringLiteral("未完成"));
    footer->setStyleSheet(QStringLiteral("color: grey;"));
    tags->addWidget(footer);
    column->addLayout(tags);
    auto* startButton = new QPushButton(QStringLiteral("立即开始"));
    startButton->setObjectName(QStringLiteral("evaluatorStart"));
    connect(startButton, &QPushButton::clicked, this, [this, entry] { start(entry); });
    column->addWidget(startButton);
    return new framework::CommonContainer(card, kEntryWidth);
}

void EvaluatorScreen::start(const framework::NavContentNodeData& entry) {
    framework::Router* router = framework::Router::of(this);
    if (!router) return;
    const QString location = QStringLiteral("/subject/detail/card/%1/%2")
                                 .arg(entry.tableType.value_or(15))
                                 .arg(entry.jsonId.value_or(0));
    const QVariantMap extra{{QStringLiteral("productLine"), framework::Config::productLine}};
    framework::fireAndForget(
        [](QPointer<framework::Router> r, QString to, QVariantMap data) -> QCoro::Task<> {
            if (r) co_await r->push(to, data);
        }(router, location, extra),
        QStringLiteral("evaluator start"));
}

}  // namespace client
