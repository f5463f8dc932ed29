#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/button_row_focus.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/push_widget_page.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/pages/daily_report_page/daily_report_page.h"
#include "quintarel/pages/memory_editor_page/memory_editor_page.h"
#include "quintarel/pages/skill_browser_page/skill_browser_page.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/dashboard_dream_card.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/murn_resources_panel.h"
#include "quintarel/widgets/murn_time_texts.h"
#include "quintarel/widgets/work_note_preview.h"

namespace quintarel {

namespace {

constexpr int kRecentActivities = 5;
const QColor kDashGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kDashInk = QColor::fromRgba(0xFF212121);
const QColor kDashBlue = QColor::fromRgba(0xFF2196F3);

void clearDashboardLayout(QLayout* layout) {
    // Later: a quick action may be rebuilding the page from its own click.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        if (QLayout* inner = item->layout()) clearDashboardLayout(inner);
        delete item;
    }
}

QLabel* dashboardTitle(const QString& text, QWidget* parent) {
    return hubText(text, 15, kDashInk, 600, parent);
}

QWidget* dashboardCard(const QString& name, QWidget* parent, const QString& border = {}) {
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid %2;"
                                       "border-radius:12px;}")
                            .arg(name, border.isEmpty() ? QStringLiteral("#E5E7EB") : border));
    return card;
}

QString profileIconName(const models::MurnProfile& profile) {
    return hubResIconName(framework::ResIcons::value(profile.icon));
}

QCoro::Task<QList<models::MurnActivity>> recentDashboardActivities(
    std::shared_ptr<MurnRepository> repository, qint64 murnId) {
    if (!repository) co_return QList<models::MurnActivity>{};
    QCoro::Task<QList<models::MurnActivity>> load =
        repository->getRecentActivities(murnId, kRecentActivities);
    co_return co_await std::move(load);
}

// A filled or outlined quick-action button in `color`.
QPushButton* quickButton(const QString& label, const QString& icon, const QColor& color,
                         bool filled, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QStringLiteral("dashAction"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(framework::kitIcon(icon, filled ? QColor(Qt::white) : color, 16));
    QColor border = color;
    border.setAlphaF(0.32);
    button->setStyleSheet(
        filled ? QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                "border-radius:8px;padding:7px 14px;}")
                     .arg(color.name())
               : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %2;"
                                "border-radius:8px;padding:6px 13px;}")
                     .arg(color.name(), border.name(QColor::HexArgb)));
    return button;
}

}  // namespace

MurnActivityLook murnActivityLook(models::MurnActivityType type) {
    using T = models::MurnActivityType;
    switch (type) {
        case T::homeConversation:
            return {QStringLiteral("对话"), QStringLiteral("chat_bubble_outline"), kDashBlue};
        case T::clientConversation:
            return {QStringLiteral("客户对话"), QStringLiteral("people_outlined"),
                    QColor::fromRgba(0xFF009688)};
        case T::velmicTaskCompleted:
            return {QStringLiteral("任务"), QStringLiteral("check_circle"),
                    QColor::fromRgba(0xFF4CAF50)};
        case T::dailyReport:
            return {QStringLiteral("日报"), QStringLiteral("event"),
                    framework::AppColors::mainColor()};
        case T::roundsReminder:
            return {QStringLiteral("提醒"), QStringLiteral("schedule"),
                    QColor::fromRgba(0xFFFFA000)};
        case T::userAnnotation:
            return {QStringLiteral("标注"), QStringLiteral("label"), QColor::fromRgba(0xFF9C27B0)};
        case T::knowledgeCard:
            return {QStringLiteral("知识"), QStringLiteral("lightbulb_outline"),
                    QColor::fromRgba(0xFF3F51B5)};
    }
    return {};
}

MurnDashboardPage::MurnDashboardPage(qint64 murnId, std::function<void()> onStartChat,
                                     MurnPageServices services, QWidget* parent)
    : QWidget(parent),
      _murnId(murnId),
      _onStartChat(std::move(onStartChat)),
      _services(std::move(services)) {
    setObjectName(QStringLiteral("murnDashboardPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#murnDashboardPage{background:#F5F6F8;}"));
    const QColor main = framework::AppColors::mainColor();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 12, 8);
    barRow->setSpacing(8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("dashBack"));
    back->setAutoRaise(true);
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), kDashInk, 22));
    connect(back, &QToolButton::clicked, this, [this] { framework::popWidgetPage(this); });
    barRow->addWidget(back);
    _icon = new QLabel(bar);
    _icon->setFixedSize(22, 22);
    barRow->addWidget(_icon);
    _title = hubText(QString(), 17, main, 600, bar);
    _title->setObjectName(QStringLiteral("dashTitle"));
    barRow->addWidget(_title);
    _typeChip = hubPill(QString(), main, 0.08, 12, 600, 6, bar);
    _typeChip->setObjectName(QStringLiteral("dashTypeChip"));
    barRow->addWidget(_typeChip);
    barRow->addStretch(1);
    _refresh = new QToolButton(bar);
    _refresh->setObjectName(QStringLiteral("dashRefresh"));
    _refresh->setAutoRaise(true);
    _refresh->setToolTip(QStringLiteral("刷新"));
    _refresh->setIcon(framework::kitIcon(QStringLiteral("refresh"), kDashInk, 22));
    connect(_refresh, &QToolButton::clicked, this, &MurnDashboardPage::refresh);
    barRow->addWidget(_refresh);
    _config = new QPushButton(QStringLiteral("配置"), bar);
    _config->setObjectName(QStringLiteral("dashConfig"));
    _config->setFlat(true);
    _config->setIcon(framework::kitIcon(QStringLiteral("tune"), main, 18));
    connect(_config, &QPushButton::clicked, this, [this] {
        framework::Application::emit(framework::EventType::routerPush,
                                     QStringLiteral("/murns/%1/config").arg(_murnId));
    });
    barRow->addWidget(_config);
    column->addWidget(bar);

    _body = new QStackedWidget(this);
    _notFound = new QWidget(_body);
    _notFound->setObjectName(QStringLiteral("dashNotFound"));
    auto* missing = new QVBoxLayout(_notFound);
    missing->addStretch(1);
    missing->addWidget(hubIcon(QStringLiteral("error_outline"), kDashGrey, 48, _notFound), 0,
                       Qt::AlignHCenter);
    missing->addWidget(hubText(QStringLiteral("找不到此助理"), 15, kDashGrey, 400, _notFound), 0,
                       Qt::AlignHCenter);
    missing->addStretch(1);
    _body->addWidget(_notFound);
    column->addWidget(_body, 1);

    if (_services.murns) {
        MurnStore* store = _services.murns.get();
        connect(store, &MurnStore::murnsChanged, this, &MurnDashboardPage::rebuild);
        connect(store, &MurnStore::activeMurnIdChanged, this, &MurnDashboardPage::rebuild);
        connect(store, &MurnStore::workspaceSummariesChanged, this, &MurnDashboardPage::rebuild);
    }
    rebuild();
    loadActivities();
    QTimer::singleShot(0, this, [this] {
        if (_murnId > 0 && _services.murns)
            framework::bindTo(
                this, _services.murns->refreshSummary(_murnId), [] {},
                QStringLiteral("MurnDashboardPage: refreshSummary"));
    });
}

MurnDashboardPage::~MurnDashboardPage() {
    if (_timeline) {
        _timeline->setModel(nullptr);
        _timeline->setDelegate(nullptr);
    }
}

std::optional<models::MurnProfile> MurnDashboardPage::profile() const {
    return _services.murns ? _services.murns->findMurn(_murnId) : std::nullopt;
}

bool MurnDashboardPage::isActive() const {
    return _services.murns && _services.murns->activeMurnId() == _murnId;
}

QPushButton* MurnDashboardPage::quickAction(const QString& label) const {
    return framework::buttonLabelled(_quickActions, label);
}

void MurnDashboardPage::refresh() {
    if (_services.murns)
        framework::bindTo(
            this, _services.murns->refreshSummary(_murnId), [] {},
            QStringLiteral("MurnDashboardPage: refreshSummary"));
    loadActivities();
}

void MurnDashboardPage::loadActivities() {
    _loading = true;
    const framework::LatestOnly::Ticket ticket = _loads.ticket();
    if (_murnId <= 0) {
        _loading = false;
        showActivities();
        return;
    }
    showActivities();
    framework::bindTo(
        this, recentDashboardActivities(_services.repository, _murnId),
        [this, ticket](QList<models::MurnActivity> activities) {
            if (!_loads.isCurrent(ticket)) return;
            _activities = std::move(activities);
            _loading = false;
            showActivities();
        },
        QStringLiteral("MurnDashboardPage: activities"));
}

void MurnDashboardPage::rebuild() {
    const std::optional<models::MurnProfile> found = profile();
    const QColor main = framework::AppColors::mainColor();
    _icon->setPixmap(framework::kitIconPixmap(
        found ? profileIconName(*found) : QStringLiteral("person"), main, 22, devicePixelRatioF()));
    _title->setText(found ? found->name : QStringLiteral("助理"));
    _typeChip->setVisible(found.has_value());
    if (found) {
        const bool isDefault = found->type == models::MurnType::defaultPrivate;
        setHubPill(_typeChip, isDefault ? QStringLiteral("默认") : QStringLiteral("自建"),
                   isDefault ? main : kDashBlue, 0.08, 12, 600, 6);
    }
    if (!found) {
        _body->setCurrentWidget(_notFound);
        return;
    }
    if (!_content) {
        _content = new QWidget(_body);
        auto* column = new QVBoxLayout(_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        _tabs = new QTabBar(_content);
        _tabs->setObjectName(QStringLiteral("dashTabs"));
        _tabs->setStyleSheet(
            QStringLiteral("QTabBar::tab:selected{color:%1;border-bottom:2px solid %1;}")
                .arg(main.name()));
        _tabs->addTab(QStringLiteral("概览"));
        _tabs->addTab(QStringLiteral("资源"));
        column->addWidget(_tabs);
        _tabPages = new QStackedWidget(_content);
        _tabPages->addWidget(buildOverview());
        _resources = new MurnResourcesPanel(_murnId, _services.skills, _tabPages);
        _tabPages->addWidget(_resources);
        column->addWidget(_tabPages, 1);
        connect(_tabs, &QTabBar::currentChanged, _tabPages, &QStackedWidget::setCurrentIndex);
        _body->addWidget(_content);
    }
    _body->setCurrentWidget(_content);
    rebuildHeader(*found);
    rebuildStats();
    rebuildExpertise(*found);
    rebuildActions(*found);
}

QWidget* MurnDashboardPage::buildOverview() {
    auto* scroll = new QScrollArea(_tabPages);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _overview = new QWidget(scroll);
    _overview->setObjectName(QStringLiteral("dashOverview"));
    auto* column = new QVBoxLayout(_overview);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(14);
    _header = new QVBoxLayout;
    column->addLayout(_header);
    column->addWidget(dashboardTitle(QStringLiteral("工作空间统计"), _overview));
    _stats = new QVBoxLayout;
    column->addLayout(_stats);
    _dreamCard = new DashboardDreamCard(_services.dream, _services.settings, _overview);
    column->addWidget(_dreamCard);
    _notes = new WorkNotePreview(
        _services.assets,
        [this] {
            framework::pushWidgetPage(this, new MemoryEditorPage(_services),
                                      QStringLiteral("murn-memory-editor"));
        },
        _overview);
    column->addWidget(_notes);
    column->addWidget(dashboardTitle(QStringLiteral("专长"), _overview));
    _expertise = new QVBoxLayout;
    column->addLayout(_expertise);

    column->addWidget(dashboardTitle(QStringLiteral("资料夹"), _overview));
    QWidget* folder = dashboardCard(QStringLiteral("dashFolder"), _overview);
    auto* folderRow = new QHBoxLayout(folder);
    folderRow->setContentsMargins(14, 12, 14, 12);
    folderRow->addWidget(
        hubIcon(QStringLiteral("folder"), framework::AppColors::mainColor(), 22, folder));
    folderRow->addWidget(hubText(QStringLiteral("资料夹功能待完善"), 13, kDashGrey, 400, folder),
                         1);
    column->addWidget(folder);

    auto* timelineTitle = new QHBoxLayout;
    timelineTitle->addWidget(dashboardTitle(QStringLiteral("最近记录"), _overview));
    timelineTitle->addStretch(1);
    _timelineCount = hubText(QString(), 12, kDashGrey, 400, _overview);
    _timelineCount->setObjectName(QStringLiteral("dashTimelineCount"));
    timelineTitle->addWidget(_timelineCount);
    column->addLayout(timelineTitle);
    QWidget* timelineCard = dashboardCard(QStringLiteral("dashTimeline"), _overview);
    auto* timelineColumn = new QVBoxLayout(timelineCard);
    timelineColumn->setContentsMargins(4, 12, 14, 4);
    _timelineSpinner =
        new framework::CircularSpinner(20, framework::AppColors::mainColor(), timelineCard);
    timelineColumn->addWidget(_timelineSpinner, 0, Qt::AlignHCenter);
    _timelineEmpty = new QWidget(timelineCard);
    _timelineEmpty->setObjectName(QStringLiteral("dashTimelineEmpty"));
    auto* emptyColumn = new QVBoxLayout(_timelineEmpty);
    emptyColumn->setContentsMargins(0, 8, 0, 12);
    emptyColumn->setSpacing(6);
    QLabel* emptyIcon = hubIcon(QStringLiteral("timeline"), kDashGrey, 32, _timelineEmpty);
    emptyIcon->setObjectName(QStringLiteral("dashTimelineEmptyIcon"));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(hubText(QStringLiteral("暂无记录"), 13, kDashGrey, 400, _timelineEmpty),
                           0, Qt::AlignHCenter);
    timelineColumn->addWidget(_timelineEmpty, 0, Qt::AlignHCenter);
    _timelineRows = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [this](const framework::KeyedCards::Entry& entry) {
                return makeActivityItem(_activities[entry.source],
                                        entry.source + 1 == _activities.size());
            },
            84),
        this);
    _timeline = new framework::VirtualListView(timelineCard);
    _timeline->setObjectName(QStringLiteral("dashTimelineList"));
    _timeline->setFrameShape(QFrame::NoFrame);
    _timeline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _timeline->setDelegate(_timelineRows);
    _timeline->setModel(_timelineRows);
    // The overview scrolls; the list is as high as its rows.
    connect(_timeline, &framework::VirtualListView::laidOut, this, [this] {
        _timeline->setFixedHeight(int(std::max<qint64>(1, _timeline->contentHeight())));
    });
    timelineColumn->addWidget(_timeline);
    column->addWidget(timelineCard);

    column->addWidget(dashboardTitle(QStringLiteral("快捷操作"), _overview));
    _actions = new QVBoxLayout;
    column->addLayout(_actions);
    column->addStretch(1);
    scroll->setWidget(_overview);
    return scroll;
}

void MurnDashboardPage::rebuildHeader(const models::MurnProfile& profile) {
    clearDashboardLayout(_header);
    const QColor main = framework::AppColors::mainColor();
    QWidget* card = dashboardCard(QStringLiteral("dashHeader"), _overview, main.name());
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    auto* tile = new QLabel(card);
    tile->setObjectName(QStringLiteral("dashHeaderIcon"));
    tile->setFixedSize(64, 64);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:14px;").arg(main.name()));
    tile->setPixmap(
        framework::kitIconPixmap(profileIconName(profile), Qt::white, 32, devicePixelRatioF()));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    QLabel* name = hubText(profile.name, 20, kDashInk, 700, card);
    name->setObjectName(QStringLiteral("dashName"));
    nameRow->addWidget(name);
    if (isActive()) {
        QLabel* badge =
            hubPill(QStringLiteral("激活中"), QColor::fromRgba(0xFF388E3C), 0.12, 12, 600, 6, card);
        badge->setObjectName(QStringLiteral("dashActiveBadge"));
        nameRow->addWidget(badge);
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    if (profile.description && !profile.description->isEmpty()) {
        framework::ElidedLabel* description =
            hubElided(*profile.description, 2, 13, QColor::fromRgba(0xFF616161), 400, card);
        description->setObjectName(QStringLiteral("dashDescription"));
        texts->addWidget(description);
    }
    auto* tags = new QWidget(card);
    auto* flow = new framework::FlowLayout(6, 6, tags);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    const bool isDefault = profile.type == models::MurnType::defaultPrivate;
    flow->addWidget(hubPill(isDefault ? QStringLiteral("默认助理") : QStringLiteral("自建助理"),
                            main, 0.08, 12, 500, 6, tags));
    for (const QString& domain : profile.domains)
        flow->addWidget(hubPill(domain, kDashBlue, 0.08, 12, 500, 6, tags));
    if (profile.createdAt.isValid())
        flow->addWidget(
            hubPill(QStringLiteral("创建于 ") +
                        profile.createdAt.toLocalTime().toString(QStringLiteral("yyyy/M/d")),
                    kDashGrey, 0.1, 12, 500, 6, tags));
    texts->addWidget(tags);
    row->addLayout(texts, 1);
    _header->addWidget(card);
}

void MurnDashboardPage::rebuildStats() {
    clearDashboardLayout(_stats);
    const models::MurnWorkspaceSummary summary =
        _services.murns
            ? _services.murns->workspaceSummaries().value(
                  _murnId, models::MurnWorkspaceSummary::empty(QString::number(_murnId)))
            : models::MurnWorkspaceSummary::empty(QString::number(_murnId));
    struct Figure {
        QString caption;
        QString value;
        QString icon;
        QColor color;
    };
    const QList<Figure> figures = {
        {QStringLiteral("今日对话"),
         QString::number(summary.todayActivityCount) + QStringLiteral(" 条"),
         QStringLiteral("chat_bubble_outline"), framework::AppColors::mainColor()},
        {QStringLiteral("累计对话"),
         QString::number(summary.totalActivityCount) + QStringLiteral(" 条"),
         QStringLiteral("history"), QColor::fromRgba(0xFF9C27B0)},
        {QStringLiteral("专长"), QString::number(summary.skillCount) + QStringLiteral(" 个"),
         QStringLiteral("extension"), QColor::fromRgba(0xFF4CAF50)},
        {QStringLiteral("笔记更新"),
         summary.lastMemoryUpdateAt
             ? murnShortDate(*summary.lastMemoryUpdateAt, QDateTime::currentDateTime())
             : QStringLiteral("未更新"),
         QStringLiteral("notes"), QColor::fromRgba(0xFF3F51B5)},
    };
    auto* grid = new QWidget(_overview);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (int i = 0; i < figures.size(); ++i) {
        const Figure& figure = figures[i];
        QWidget* cell = dashboardCard(QStringLiteral("dashStat"), grid);
        cell->setMinimumHeight(64);
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(hubIcon(figure.icon, figure.color, 22, cell));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* value = hubText(figure.value, 14, kDashInk, 600, cell);
        value->setObjectName(QStringLiteral("dashStatValue"));
        value->setProperty("caption", figure.caption);
        texts->addWidget(value);
        texts->addWidget(hubText(figure.caption, 12, kDashGrey, 400, cell));
        row->addLayout(texts, 1);
        layout->addWidget(cell, i / 3, i % 3);
    }
    for (int c = 0; c < 3; ++c) layout->setColumnStretch(c, 1);
    _stats->addWidget(grid);
}

void MurnDashboardPage::rebuildExpertise(const models::MurnProfile& profile) {
    clearDashboardLayout(_expertise);
    QWidget* card = dashboardCard(QStringLiteral("dashExpertise"), _overview);
    if (profile.domains.isEmpty()) {
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 12, 14, 12);
        row->addWidget(hubIcon(QStringLiteral("star_border"), kDashGrey, 20, card));
        row->addWidget(hubText(QStringLiteral("尚未设置专长领域"), 13, kDashGrey, 400, card), 1);
    } else {
        auto* flow = new framework::FlowLayout(8, 8, card);
        flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        flow->setContentsMargins(14, 12, 14, 12);
        const QString main = framework::AppColors::mainColor().name();
        for (const QString& domain : profile.domains) {
            QLabel* chip = hubText(domain, 12, framework::AppColors::mainColor(), 500, card);
            chip->setObjectName(QStringLiteral("dashDomain"));
            // Its own sheet replaces the one hubText coloured it with.
            chip->setStyleSheet(
                QStringLiteral("color:%1;border:1px solid %1;border-radius:10px;padding:2px 8px;")
                    .arg(main));
            flow->addWidget(chip);
        }
    }
    _expertise->addWidget(card);
}

void MurnDashboardPage::rebuildActions(const models::MurnProfile& profile) {
    // The keyboard's place: the same action again, or the one that takes the place of one that
    // goes ("切换到此助理" once the Murn is active).
    const framework::ButtonRowFocus focused(_quickActions);
    clearDashboardLayout(_actions);
    _quickActions.clear();
    const QColor main = framework::AppColors::mainColor();
    auto* holder = new QWidget(_overview);
    auto* flow = new framework::FlowLayout(8, 8, holder);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& label, const QString& icon, const QColor& color,
                         bool filled, std::function<void()> run) {
        QPushButton* button = quickButton(label, icon, color, filled, holder);
        connect(button, &QPushButton::clicked, this, std::move(run));
        flow->addWidget(button);
        _quickActions.append(button);
    };
    add(QStringLiteral("自动整理"), QStringLiteral("bedtime"), main, true, [this] {
        if (_services.dream)
            framework::bindTo(
                this, _services.dream->generateNow(), [] {},
                QStringLiteral("MurnDashboardPage: generateNow"));
    });
    if (_onStartChat)
        add(QStringLiteral("开始对话"), QStringLiteral("chat_bubble_outline"), main, true,
            [this] { _onStartChat(); });
    if (!isActive()) {
        const qint64 id = profile.id;
        add(QStringLiteral("切换到此助理"), QStringLiteral("play"), QColor::fromRgba(0xFF00897B),
            true, [this, id] {
                framework::bindTo(
                    this, _services.murns->switchMurn(id), [] {},
                    QStringLiteral("MurnDashboardPage: switchMurn"));
            });
    }
    add(QStringLiteral("配置"), QStringLiteral("tune"), QColor::fromRgba(0xFF616161), false,
        [this] { _config->click(); });
    add(QStringLiteral("工作笔记"), QStringLiteral("notes"), QColor::fromRgba(0xFF3949AB), false,
        [this] {
            framework::pushWidgetPage(this, new MemoryEditorPage(_services),
                                      QStringLiteral("murn-memory-editor"));
        });
    add(QStringLiteral("专长库"), QStringLiteral("extension"), QColor::fromRgba(0xFF8E24AA), false,
        [this] {
            framework::pushWidgetPage(this, new SkillBrowserPage(_services.hub),
                                      QStringLiteral("murn-skill-browser"));
        });
    add(QStringLiteral("日报"), QStringLiteral("event"), main, false, [this] {
        framework::pushWidgetPage(this,
                                  new DailyReportPage(QDateTime::currentDateTime(), _services),
                                  QStringLiteral("murn-daily-report"));
    });
    if (profile.type == models::MurnType::custom)
        add(QStringLiteral("删除"), QStringLiteral("delete"), QColor::fromRgba(0xFFE53935), false,
            [this] { confirmDelete(); });
    _actions->addWidget(holder);
    focused.restore(_quickActions);
}

void MurnDashboardPage::confirmDelete() {
    const std::optional<models::MurnProfile> found = profile();
    if (!found || !_services.murns) return;
    const qint64 id = found->id;
    auto ask = [](QPointer<MurnDashboardPage> page, std::shared_ptr<MurnStore> store, QString name,
                  qint64 id) -> QCoro::Task<bool> {
        QCoro::Task<std::optional<bool>> asking = framework::showConfirm(
            page,
            QStringLiteral("确定要删除「") + name + QStringLiteral("」吗？\n此操作无法撤销。"),
            {.confirmButtonText = QStringLiteral("删除"),
             .dialogType = framework::DialogType::error,
             .title = QStringLiteral("删除助理")});
        const std::optional<bool> yes = co_await std::move(asking);
        if (yes != true || !page) co_return false;
        QCoro::Task<bool> remove = store->deleteMurn(id);
        co_return co_await std::move(remove);
    };
    framework::bindTo(
        this, ask(this, _services.murns, found->name, id),
        [this](bool deleted) {
            if (deleted) framework::popWidgetPage(this);
        },
        QStringLiteral("MurnDashboardPage: delete"));
}

void MurnDashboardPage::showActivities() {
    if (!_timeline) return;
    _timelineSpinner->setVisible(_loading);
    _timelineEmpty->setVisible(!_loading && _activities.isEmpty());
    _timeline->setVisible(!_loading && !_activities.isEmpty());
    _timelineCount->setVisible(!_loading && !_activities.isEmpty());
    _timelineCount->setText(QStringLiteral("最近 ") + QString::number(_activities.size()) +
                            QStringLiteral(" 条"));
    QList<framework::KeyedCards::Entry> entries;
    // A new load may bring the same ids with another last row: bind them again.
    ++_timelineRevision;
    if (!_loading) {
        for (qsizetype i = 0; i < _activities.size(); ++i)
            entries.append({.key = QString::number(_activities[i].id),
                            .revision = _timelineRevision,
                            .source = i});
    }
    _timelineRows->setEntries(entries);
}

QWidget* MurnDashboardPage::makeActivityItem(const models::MurnActivity& activity, bool last) {
    const MurnActivityLook look = murnActivityLook(activity.type);
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("dashActivity"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* rail = new QWidget(item);
    rail->setFixedWidth(52);
    auto* railColumn = new QVBoxLayout(rail);
    railColumn->setContentsMargins(0, 0, 0, 0);
    railColumn->setSpacing(0);
    QLabel* circle = hubIconTile({look.icon, look.color}, 28, 14, 14, 0.08, rail);
    railColumn->addWidget(circle, 0, Qt::AlignHCenter);
    if (!last) {
        auto* line = new QFrame(rail);
        line->setObjectName(QStringLiteral("dashActivityLine"));
        line->setFixedWidth(1);
        line->setStyleSheet(QStringLiteral("background:#E0E0E0;"));
        railColumn->addWidget(line, 1, Qt::AlignHCenter);
    } else {
        railColumn->addStretch(1);
    }
    row->addWidget(rail);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 2, 0, last ? 16 : 12);
    texts->setSpacing(4);
    auto* top = new QHBoxLayout;
    QLabel* chip = hubPill(look.label, look.color, 0.06, 12, 600, 6, item);
    chip->setObjectName(QStringLiteral("dashActivityType"));
    top->addWidget(chip);
    top->addStretch(1);
    QLabel* time = hubText(murnActivityTime(activity.timestamp, QDateTime::currentDateTime()), 12,
                           kDashGrey, 400, item);
    time->setObjectName(QStringLiteral("dashActivityTime"));
    top->addWidget(time);
    texts->addLayout(top);
    framework::ElidedLabel* content =
        hubElided(activity.content, 3, 12, QColor::fromRgba(0xFF424242), 400, item);
    content->setObjectName(QStringLiteral("dashActivityContent"));
    texts->addWidget(content);
    if (activity.relatedEntityId) {
        auto* link = new QHBoxLayout;
        link->addWidget(hubIcon(QStringLiteral("link"), kDashGrey, 14, item));
        framework::ElidedLabel* id =
            hubElided(*activity.relatedEntityId, 1, 12, kDashGrey, 400, item);
        id->setObjectName(QStringLiteral("dashActivityLink"));
        link->addWidget(id, 1);
        texts->addLayout(link);
    }
    row->addLayout(texts, 1);
    return item;
}

}  // namespace quintarel
