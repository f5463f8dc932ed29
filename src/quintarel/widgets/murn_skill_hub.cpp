#include "quintarel/widgets/murn_skill_hub.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/push_widget_page.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/installed_tab.h"
#include "quintarel/widgets/hub/market_home_tab.h"
#include "quintarel/widgets/hub/murn_pill.h"
#include "quintarel/widgets/hub/my_skills_tab.h"

namespace quintarel {

namespace {

const QStringList kHubTabs = {QStringLiteral("发现专长"), QStringLiteral("我的专长"),
                              QStringLiteral("我创建的")};
const QStringList kHubTabIcons = {QStringLiteral("travel_explore"), QStringLiteral("extension"),
                                  QStringLiteral("create")};

QLabel* hubNotice(const QString& text, QWidget* parent) {
    QLabel* label = hubText(text, 14, QColor::fromRgba(0xFF757575), 400, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("hubNotice"));
    return label;
}

// The two refreshes of one switch, the skill store's first.
QCoro::Task<> refreshHubStores(std::shared_ptr<MurnSkillHubStore> skills,
                               std::shared_ptr<MurnPluginHubStore> plugins) {
    if (skills) {
        QCoro::Task<> refresh = skills->onMurnSwitch();
        co_await std::move(refresh);
    }
    if (plugins) {
        QCoro::Task<> refresh = plugins->onMurnSwitch();
        co_await std::move(refresh);
    }
}

}  // namespace

MurnSkillHub::MurnSkillHub(bool presentation, HubServices services, QWidget* parent)
    : QWidget(parent), _presentation(presentation), _services(std::move(services)) {
    setObjectName(QStringLiteral("murnSkillHub"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#murnSkillHub{background:#F5F6F8;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _initStore();
    build();
}

void MurnSkillHub::_initStore() {
    if (!_services.skills) return;
    framework::bindTo(
        this, _services.skills->initialize(),
        [this] {
            _ready = true;
            build();
        },
        QStringLiteral("MurnSkillHub: initialize"));
    if (_services.plugins)
        framework::fireAndForget(_services.plugins->initialize(),
                                 QStringLiteral("MurnSkillHub: toolbox initialize"));
    if (!_services.murns) return;
    _lastMurnId = _services.murns->activeMurnId();
    connect(_services.murns.get(), &MurnStore::activeMurnIdChanged, this,
            &MurnSkillHub::_onActiveMurnChanged);
}

void MurnSkillHub::_onActiveMurnChanged() {
    rebuildPills();
    const std::optional<qint64> id = _services.murns->activeMurnId();
    if (!id || id == _lastMurnId) return;
    _lastMurnId = id;
    ++_switches;
    qCInfo(lcQuintarel).noquote() << QStringLiteral("MurnSkillHub: detected murn switch to ") +
                                         QString::number(*id) +
                                         QStringLiteral(", refreshing stores");
    framework::fireAndForget(refreshHubStores(_services.skills, _services.plugins),
                             QStringLiteral("MurnSkillHub: murn switch"));
}

void MurnSkillHub::setCurrentTab(int index) {
    if (index < 0 || index >= kHubTabs.size()) return;
    _currentTab = index;
    if (_tabs && _tabs->count() == kHubTabs.size()) _tabs->setCurrentIndex(index);
    for (int i = 0; i < _rail.size(); ++i) _rail[i]->setChecked(i == index);
    if (_tabBar && _tabBar->currentIndex() != index) _tabBar->setCurrentIndex(index);
}

void MurnSkillHub::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((width() >= kDesktopWidth) != _desktop) build();
}

void MurnSkillHub::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* MurnSkillHub::buildTabArea() {
    auto* area = new QStackedWidget;
    _tabs = area;
    _home = nullptr;
    if (!_services.skills) {
        area->addWidget(hubNotice(QStringLiteral("专长市场服务未初始化，请确认已登录"), area));
        return area;
    }
    if (!_ready) {
        auto* waiting = new QWidget(area);
        (new QVBoxLayout(waiting))
            ->addWidget(new framework::CircularSpinner(32, {}, waiting), 0, Qt::AlignCenter);
        area->addWidget(waiting);
        return area;
    }
    _home = new MarketHomeTab(_services, _desktop, area);
    area->addWidget(_home);
    area->addWidget(new InstalledTab(_services, area));
    area->addWidget(new MySkillsTab(_services, area));
    area->setCurrentIndex(_currentTab);
    return area;
}

QWidget* MurnSkillHub::_buildMurnPills(QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("hubMurnPills"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    if (_services.murns) {
        QList<models::MurnProfile> murns;
        if (auto fallback = _services.murns->defaultMurn()) murns.append(*fallback);
        murns.append(_services.murns->customMurns());
        const std::optional<qint64> active = _services.murns->activeMurnId();
        const std::shared_ptr<MurnStore> store = _services.murns;
        for (const models::MurnProfile& murn : murns) {
            const bool selected = active == murn.id;
            const qint64 id = murn.id;
            std::function<void()> onTap;
            if (!selected)
                onTap = [store, id] {
                    framework::fireAndForget(store->switchMurn(id),
                                             QStringLiteral("MurnSkillHub: switch murn"));
                };
            line->addWidget(new MurnPill(murn, selected, std::move(onTap), row));
        }
    }
    line->addStretch(1);
    return row;
}

void MurnSkillHub::rebuildPills() {
    if (!_pills) return;
    QWidget* old = _pills;
    _pills = _buildMurnPills(old->parentWidget());
    // The layout hands back the replaced item, which is the caller's to delete.
    delete old->parentWidget()->layout()->replaceWidget(old, _pills);
    old->hide();
    old->deleteLater();
}

void MurnSkillHub::build() {
    _desktop = width() >= kDesktopWidth;
    if (_chrome) {
        _chrome->hide();
        _chrome->deleteLater();
    }
    _rail.clear();
    _tabBar = nullptr;
    _chrome = new QWidget(this);
    layout()->addWidget(_chrome);
    QWidget* tabArea = buildTabArea();
    tabArea->setParent(_chrome);
    const bool tabsShown = _tabs->count() == kHubTabs.size();

    if (_desktop) {
        auto* row = new QHBoxLayout(_chrome);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* rail = new QWidget(_chrome);
        rail->setObjectName(QStringLiteral("hubRail"));
        rail->setAttribute(Qt::WA_StyledBackground);
        rail->setStyleSheet(QStringLiteral("#hubRail{background:white;}"));
        rail->setFixedWidth(88);
        auto* railColumn = new QVBoxLayout(rail);
        railColumn->setContentsMargins(4, 16, 4, 16);
        railColumn->setSpacing(8);
        for (int i = 0; i < kHubTabs.size(); ++i) {
            auto* entry = new QToolButton(rail);
            entry->setObjectName(QStringLiteral("hubRail:") + QString::number(i));
            entry->setText(kHubTabs[i]);
            entry->setIcon(
                framework::kitIcon(kHubTabIcons[i], framework::AppColors::mainColor(), 22));
            entry->setIconSize(QSize(22, 22));
            entry->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            entry->setCheckable(true);
            entry->setAutoRaise(true);
            entry->setFixedSize(80, 60);
            entry->setEnabled(tabsShown);
            connect(entry, &QToolButton::clicked, this, [this, i] { setCurrentTab(i); });
            railColumn->addWidget(entry);
            _rail.append(entry);
        }
        railColumn->addStretch(1);
        row->addWidget(rail);
        auto* main = new QWidget(_chrome);
        auto* mainColumn = new QVBoxLayout(main);
        mainColumn->setContentsMargins(0, 0, 0, 0);
        mainColumn->setSpacing(0);
        auto* header = new QWidget(main);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(16, 12, 12, 8);
        headerRow->setSpacing(16);
        headerRow->addWidget(
            hubText(QStringLiteral("发现专长"), 18, QColor::fromRgba(0xFF1A1A1A), 700, header));
        _pills = _buildMurnPills(header);
        headerRow->addWidget(_pills, 1);
        if (_presentation) {
            auto* close = new QToolButton(header);
            close->setObjectName(QStringLiteral("hubClose"));
            close->setAutoRaise(true);
            close->setToolTip(QStringLiteral("关闭"));
            close->setIcon(
                framework::kitIcon(QStringLiteral("close"), QColor::fromRgba(0xFF757575), 20));
            connect(close, &QToolButton::clicked, this, &MurnSkillHub::closeRequested);
            headerRow->addWidget(close);
        }
        mainColumn->addWidget(header);
        mainColumn->addWidget(tabArea, 1);
        row->addWidget(main, 1);
    } else {
        auto* column = new QVBoxLayout(_chrome);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new QWidget(_chrome);
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(16, 10, 12, 4);
        barRow->addWidget(
            hubText(QStringLiteral("发现专长"), 17, QColor::fromRgba(0xFF1A1A1A), 700, bar));
        barRow->addStretch(1);
        if (_presentation) {
            auto* close = new QToolButton(bar);
            close->setObjectName(QStringLiteral("hubClose"));
            close->setAutoRaise(true);
            close->setIcon(
                framework::kitIcon(QStringLiteral("close"), QColor::fromRgba(0xFF757575), 20));
            connect(close, &QToolButton::clicked, this, &MurnSkillHub::closeRequested);
            barRow->addWidget(close);
        }
        column->addWidget(bar);
        _pills = nullptr;
        _tabBar = new QTabBar(_chrome);
        _tabBar->setObjectName(QStringLiteral("hubTabBar"));
        const bool mini = framework::Config::isMiniScreen();
        for (int i = 0; i < kHubTabs.size(); ++i) {
            if (mini)
                _tabBar->addTab(kHubTabs[i]);
            else
                _tabBar->addTab(
                    framework::kitIcon(kHubTabIcons[i], framework::AppColors::mainColor(), 18),
                    kHubTabs[i]);
        }
        _tabBar->setEnabled(tabsShown);
        _tabBar->setCurrentIndex(_currentTab);
        connect(_tabBar, &QTabBar::currentChanged, this, [this](int i) { setCurrentTab(i); });
        column->addWidget(_tabBar);
        column->addWidget(tabArea, 1);
    }
    setCurrentTab(_currentTab);
}

framework::CommonAlertDialog* MurnSkillHubDialog::open(QWidget* context, HubServices services) {
    QWidget* window = context->window();
    auto* hub = new MurnSkillHub(true, std::move(services));
    auto* dialog = new framework::CommonAlertDialog(hub, {}, nullptr, window);
    dialog->setObjectName(QStringLiteral("murnSkillHubDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setStyleSheet(QStringLiteral("#murnSkillHubDialog{border-radius:12px;}"));
    if (dialog->layout()) dialog->layout()->setContentsMargins(0, 0, 0, 0);
    const QSize box(window->width() - 2 * 24, window->height() - 2 * 32);
    dialog->setLayerIfWindowShown();
    if (dialog->isLayer()) {
        dialog->panel()->setFixedSize(box);
    } else {
        dialog->resize(box);
    }
    QObject::connect(hub, &MurnSkillHub::closeRequested, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    return dialog;
}

MurnSkillHubPage::MurnSkillHubPage(HubServices services, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new MurnSkillHub(false, std::move(services), this));
}

void MurnSkillHubPage::open(QWidget* context, HubServices services) {
    framework::pushWidgetPage(context, new MurnSkillHubPage(std::move(services)),
                              QStringLiteral("murn-skill-hub"));
}

}  // namespace quintarel
