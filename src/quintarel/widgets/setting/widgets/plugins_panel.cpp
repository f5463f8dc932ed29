#include "quintarel/widgets/setting/widgets/plugins_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/models/murn_agent_order.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/widgets/hub/hub_card_parts.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/market_tabs.h"
#include "quintarel/widgets/setting/widgets/hub_panel_parts.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"

namespace quintarel {

namespace {

constexpr int kAgentCardHeight = 68;

}  // namespace

QString InstalledAgentsTab::readableId(const QString& id) {
    QStringList parts;
    for (const QString& part :
         id.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts))
        parts.append(part.left(1).toUpper() + part.mid(1));
    return parts.join(QLatin1Char(' '));
}

InstalledAgentsTab::InstalledAgentsTab(HubServices services,
                                       std::function<void(QString, QString)> confirmUninstall,
                                       QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _confirmUninstall(std::move(confirmUninstall)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedLayout;
    column->addLayout(_stack);

    QWidget* loading = hubLoadingPage(this);
    const HubStatePage error = hubErrorPage(this);
    _errorText = error.title;
    error.retry->setObjectName(QStringLiteral("agentsRetry"));
    const std::shared_ptr<MurnPluginHubStore> store = _services.plugins;
    connect(error.retry, &QPushButton::clicked, this, [store] {
        framework::fireAndForget(store->loadPlugins(true), QStringLiteral("plug-ins reload"));
    });
    const HubStatePage empty =
        hubEmptyPage(QStringLiteral("smart_toy"), QStringLiteral("暂无已安装插件"),
                     QStringLiteral("前往「市场」Tab 浏览并安装"), this);
    empty.title->setObjectName(QStringLiteral("agentsEmpty"));

    auto* listPage = new QWidget(this);
    auto* listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(12, 10, 12, 0);
    _search = new HubSearchField(QStringLiteral("搜索插件..."), listPage);
    listColumn->addWidget(_search);
    _noMatch = hubText(QStringLiteral("未找到匹配的插件"), 14, QColor::fromRgba(0xFF9E9E9E), 400,
                       listPage);
    _noMatch->setObjectName(QStringLiteral("agentsNoMatch"));
    _noMatch->setAlignment(Qt::AlignCenter);
    listColumn->addWidget(_noMatch, 1);
    _cards = new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                           [this](const framework::KeyedCards::Entry& entry) {
                                               return makeCard(int(entry.source));
                                           },
                                           kAgentCardHeight + 8),
                                       this);
    _list = new framework::VirtualListView(listPage);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setDelegate(_cards);
    _list->setModel(_cards);
    listColumn->addWidget(_list, 1);
    _stack->addWidget(loading);
    _stack->addWidget(error.page);
    _stack->addWidget(empty.page);
    _stack->addWidget(listPage);

    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _filter = text.trimmed().toLower();
        _search->setClearShown(!_filter.isEmpty());
        follow();
    });
    MurnPluginHubStore* s = store.get();
    for (auto signal :
         {&MurnPluginHubStore::pluginsChanged, &MurnPluginHubStore::isLoadingChanged,
          &MurnPluginHubStore::pluginErrorChanged, &MurnPluginHubStore::installedPluginIdsChanged})
        connect(s, signal, this, &InstalledAgentsTab::follow);
    // Read once, under the key of the Murn served now.
    if (_services.preferences) {
        _savedOrder = readMurnAgentOrder(
            _services.preferences->getString(murnAgentOrderKey(s->activeMurnId())));
    }
    follow();
}

InstalledAgentsTab::~InstalledAgentsTab() {
    _list->setModel(nullptr);
    _list->setDelegate(nullptr);
}

int InstalledAgentsTab::page() const { return _stack->currentIndex(); }

void InstalledAgentsTab::follow() {
    const MurnPluginHubStore& store = *_services.plugins;
    if (store.isLoading() && store.plugins().isEmpty()) {
        _stack->setCurrentIndex(0);
        return;
    }
    if (store.pluginError() && store.plugins().isEmpty()) {
        _errorText->setText(store.pluginError()->isEmpty() ? QStringLiteral("加载失败")
                                                           : *store.pluginError());
        _stack->setCurrentIndex(1);
        return;
    }
    QList<InstalledPluginEntry> collected;
    QSet<QString> keys;
    for (const HubPluginItem& item : store.plugins()) {
        if (item.installState != InstallState::installed &&
            item.installState != InstallState::uninstalling)
            continue;
        const QString group =
            item.groupId && !item.groupId->isEmpty() ? *item.groupId : QStringLiteral("通用");
        collected.append({.key = item.pluginId,
                          .title = item.displayName(),
                          .subtitle = QStringLiteral("v") + item.version + QStringLiteral("  ·  ") +
                                      group + QStringLiteral("  ·  ") + item.sizeLabel(),
                          .group = item.groupId,
                          .busy = item.installState == InstallState::uninstalling});
        keys.insert(item.pluginId);
    }
    QStringList rest(store.installedPluginIds().begin(), store.installedPluginIds().end());
    std::sort(rest.begin(), rest.end());
    for (const QString& id : rest) {
        if (keys.contains(id)) continue;
        collected.append({.key = id, .title = readableId(id), .subtitle = id});
        keys.insert(id);
    }
    QList<InstalledPluginEntry> ordered;
    for (const QString& id : _savedOrder) {
        for (const InstalledPluginEntry& entry : collected)
            if (entry.key == id) ordered.append(entry);
    }
    for (const InstalledPluginEntry& entry : collected)
        if (!_savedOrder.contains(entry.key)) ordered.append(entry);
    if (ordered.isEmpty()) {
        _stack->setCurrentIndex(2);
        return;
    }
    _shown.clear();
    for (const InstalledPluginEntry& entry : ordered) {
        if (_filter.isEmpty() || entry.title.toLower().contains(_filter) ||
            entry.key.toLower().contains(_filter))
            _shown.append(entry);
    }
    QList<framework::KeyedCards::Entry> entries;
    ++_revision;
    for (qsizetype i = 0; i < _shown.size(); ++i)
        entries.append({.key = _shown[i].key, .revision = _revision, .kind = 0, .source = i});
    _cards->setEntries(std::move(entries));
    _noMatch->setVisible(_shown.isEmpty());
    _list->setVisible(!_shown.isEmpty());
    _stack->setCurrentIndex(3);
}

void InstalledAgentsTab::move(const QString& key, int delta) {
    QStringList keys;
    for (const InstalledPluginEntry& entry : _shown) keys.append(entry.key);
    const qsizetype from = keys.indexOf(key);
    const qsizetype to = from + delta;
    if (from < 0 || to < 0 || to >= keys.size()) return;
    keys.swapItemsAt(from, to);
    _savedOrder = keys;
    follow();
    if (_services.preferences)
        framework::fireAndForget(
            [](std::shared_ptr<framework::PreferenceStore> preferences, QString key,
               QString value) -> QCoro::Task<> {
                QCoro::Task<bool> write = preferences->setString(key, value);
                co_await std::move(write);
            }(_services.preferences, murnAgentOrderKey(_services.plugins->activeMurnId()),
                              writeMurnAgentOrder(keys)),
            QStringLiteral("plug-in order"));
}

QWidget* InstalledAgentsTab::makeCard(int index) {
    const InstalledPluginEntry entry = _shown[index];
    auto* holder = new QWidget;
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 4, 0, 4);
    auto* card = new QFrame(holder);
    card->setObjectName(QStringLiteral("agentCard"));
    card->setStyleSheet(QStringLiteral("#agentCard{background:white;border-radius:10px;}"));
    card->setFixedHeight(kAgentCardHeight);
    outer->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(hubIconTile(installedPluginGroupStyle(entry.group), 40, 22, 10, 0.15, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = hubText(entry.title, 14, QColor::fromRgba(0xFF1A1A1A), 600, card);
    title->setObjectName(QStringLiteral("agentTitle"));
    texts->addWidget(title);
    texts->addWidget(hubElided(entry.subtitle, 1, 12, QColor::fromRgba(0xFF757575), 400, card));
    row->addLayout(texts, 1);
    if (_filter.isEmpty() && _shown.size() > 1) {
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        for (const auto& [icon, delta, name] : {std::tuple{"expand_less", -1, "agentUp"},
                                                std::tuple{"expand_more", 1, "agentDown"}}) {
            auto* arrow = new QToolButton(card);
            arrow->setObjectName(QString::fromLatin1(name));
            arrow->setAutoRaise(true);
            const bool offered = delta < 0 ? index > 0 : index < _shown.size() - 1;
            arrow->setEnabled(offered);
            arrow->setIcon(framework::kitIcon(QString::fromLatin1(icon),
                                              QColor::fromRgba(offered ? 0xFF616161 : 0x40616161),
                                              18));
            const QString key = entry.key;
            const int step = delta;
            connect(arrow, &QToolButton::clicked, this, [this, key, step] { move(key, step); });
            arrows->addWidget(arrow);
        }
        row->addLayout(arrows);
    }
    if (entry.busy) {
        row->addWidget(new framework::CircularSpinner(18, {}, card));
    } else {
        auto* uninstall = new QPushButton(QStringLiteral("卸载"), card);
        uninstall->setObjectName(QStringLiteral("agentUninstall"));
        uninstall->setFlat(true);
        uninstall->setStyleSheet(QStringLiteral("color:#E53935;"));
        const QString key = entry.key;
        const QString name = entry.title;
        connect(uninstall, &QPushButton::clicked, this, [this, key, name] {
            if (_confirmUninstall) _confirmUninstall(key, name);
        });
        row->addWidget(uninstall);
    }
    return holder;
}

PluginsPanel::PluginsPanel(HubServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    QVBoxLayout* column = hubPanelColumn(this);
    if (!_services.plugins) {
        column->addWidget(
            hubPanelNotice(QStringLiteral("smart_toy"), QStringLiteral("插件管理暂不可用"), this));
        return;
    }
    framework::fireAndForget(_services.plugins->initialize(),
                             QStringLiteral("PluginsPanel: initialize"));
    const HubPanelTabs parts = addHubPanelTabs(column, this);
    _tabBar = parts.bar;
    _tabs = parts.tabs;
    _installed = new InstalledAgentsTab(
        _services, [this](QString id, QString title) { _confirmUninstall(id, title); }, _tabs);
    _tabs->addWidget(_installed);
    _tabs->addWidget(new PluginHubTab(_services, _tabs));
}

void PluginsPanel::_confirmUninstall(const QString& pluginId, const QString& title) {
    const std::shared_ptr<MurnPluginHubStore> store = _services.plugins;
    auto run = [](QWidget* context, std::shared_ptr<MurnPluginHubStore> store, QString id,
                  QString title) -> QCoro::Task<bool> {
        QCoro::Task<std::optional<bool>> ask = framework::showConfirm(
            context,
            QStringLiteral("确认卸载「") + title + QStringLiteral("」？将从当前助理移除。"),
            {.confirmButtonText = QStringLiteral("卸载"),
             .dialogType = framework::DialogType::error,
             .title = QStringLiteral("卸载插件")});
        const std::optional<bool> yes = co_await std::move(ask);
        if (yes != true) co_return false;
        QCoro::Task<> uninstall = store->uninstallPlugin(id);
        co_await std::move(uninstall);
        co_return true;
    };
    framework::bindTo(
        this, run(this, store, pluginId, title),
        [this, store, pluginId](bool asked) {
            if (!asked) return;
            const bool removed = !store->installedPluginIds().contains(pluginId);
            showMurnSnackBar(this, removed ? QStringLiteral("已卸载") : QStringLiteral("卸载失败"),
                             removed, framework::ToastCard::kAutoCloseMs);
        },
        QStringLiteral("PluginsPanel: uninstall"));
}

}  // namespace quintarel
