#include "quintarel/pages/murn_chat_page/murn_chat_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/constants/res_icons.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/tab_order.h"
#include "framework/theme/app_theme.h"
#include "quintarel/pages/murn_chat_page/murn_chat_file_sheets.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_host.h"
#include "quintarel/pages/murn_chat_page/murn_workspace_picker_actions.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "quintarel/widgets/workspace/workspace_picker_panel.h"
#include "velmora/core/session/session_manager.h"

namespace quintarel {

namespace {

constexpr int kTileSize = 34;
constexpr int kTileIcon = 20;

}  // namespace

QToolButton* MurnChatAppBar::_buildAppBarToggle(bool active, const framework::ColorScheme& scheme,
                                                const QString& icon, std::function<void()> onTap,
                                                const QString& tooltip, QWidget* parent) {
    auto* tile = new QToolButton(parent);
    tile->setFixedSize(kTileSize, kTileSize);
    tile->setIconSize(QSize(kTileIcon, kTileIcon));
    tile->setToolTip(tooltip.toHtmlEscaped());
    tile->setProperty("active", active);
    tile->setProperty("iconName", icon);
    const QColor colour = active ? scheme.primary : scheme.onSurfaceVariant;
    tile->setIcon(framework::kitIcon(icon, colour, kTileIcon));
    QColor activeBackground = scheme.primary;
    activeBackground.setAlphaF(0.14f);
    tile->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 8px; background: %1; }"
                       "QToolButton:hover { background: %2; }"
                       "QToolButton:focus { border: 2px solid %3; }"
                       "QToolButton:disabled { background: transparent; }")
            .arg(active ? activeBackground.name(QColor::HexArgb) : QStringLiteral("transparent"),
                 scheme.surfaceContainerHigh.name(QColor::HexArgb),
                 framework::AppTheme::tokens().focusRing.name(QColor::HexArgb)));
    tile->setEnabled(bool(onTap));
    if (onTap) QObject::connect(tile, &QToolButton::clicked, tile, std::move(onTap));
    return tile;
}

MurnChatAppBar::MurnChatAppBar(MurnChatPageHost& host, QWidget* parent)
    : QWidget(parent), _host(host) {
    setObjectName(QStringLiteral("murnChatAppBar"));
    setAttribute(Qt::WA_StyledBackground);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    setStyleSheet(QStringLiteral("#murnChatAppBar { background: %1; }")
                      .arg(scheme.surface.name(QColor::HexArgb)));
    setFixedHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 12, 6);
    row->setSpacing(6);
    _back = new QToolButton(this);
    _back->setObjectName(QStringLiteral("appBarBack"));
    _back->setAutoRaise(true);
    _back->setIconSize(QSize(22, 22));
    _back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), scheme.onSurface, 22));
    _back->setToolTip(QStringLiteral("返回"));
    // The tiles' focus ring, so a keyboard user sees where Tab went.
    _back->setStyleSheet(
        QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 8px; }"
                       "QToolButton:hover { background: %1; }"
                       "QToolButton:focus { border-color: %2; }")
            .arg(scheme.surfaceContainerHigh.name(QColor::HexArgb),
                 framework::AppTheme::tokens().focusRing.name(QColor::HexArgb)));
    connect(_back, &QToolButton::clicked, this, [this] {
        if (_host.isExiting()) return;
        framework::bindTo(
            this, _host._handleExit(), [] {}, QStringLiteral("MurnChat: exit"));
    });
    row->addWidget(_back);
    _icon = new QLabel(this);
    _icon->setFixedSize(24, 24);
    row->addWidget(_icon);
    _title = new framework::ElidedLabel(QString(), 1, this);
    QFont font = _title->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setWeight(QFont::DemiBold);
    _title->setFont(font);
    row->addWidget(_title, 1);
    _tiles = new QWidget(this);
    auto* tiles = new QHBoxLayout(_tiles);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(6);
    row->addWidget(_tiles);
    refresh();
}

QString MurnChatAppBar::titleText() const { return _title->fullText(); }

void MurnChatAppBar::refresh() {
    _back->setEnabled(!_host.isExiting());
    followSession();
    followStore();
    refreshTitle();
    rebuildTiles();
}

void MurnChatAppBar::followSession() {
    velmora::SessionManager* manager = _host._activeSessionManager();
    if (manager == _session.data()) return;
    disconnect(_sessionConnection);
    _session = manager;
    if (manager)
        _sessionConnection = connect(manager, &velmora::SessionManager::currentSessionChanged, this,
                                     &MurnChatAppBar::refreshTitle);
}

void MurnChatAppBar::followStore() {
    ExtendedWorkspaceStore* store = _host.extendedWorkspaceStore().get();
    if (store == _store.data()) return;
    disconnect(_storeConnection);
    _store = store;
    if (store)
        _storeConnection = connect(store, &ExtendedWorkspaceStore::mountedIdsChanged, this,
                                   &MurnChatAppBar::rebuildTiles);
}

void MurnChatAppBar::refreshTitle() {
    const std::optional<models::MurnProfile>& murn = _host.murn();
    if (!murn) {
        _icon->hide();
        _title->setFullText(QStringLiteral("助理对话"));
        return;
    }
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    _icon->setPixmap(
        framework::kitIconPixmap(hubResIconName(framework::ResIcons::value(murn->icon)),
                                 scheme.primary, 22, devicePixelRatioF()));
    _icon->show();
    QString title = murn->name;
    velmora::SessionManager* manager = _host._activeSessionManager();
    if (manager && manager->currentSession()) {
        const QString session = manager->currentSession()->title;
        if (!session.isEmpty() && !session.startsWith(QStringLiteral("New Session")))
            title += QStringLiteral(" · ") + session;
    }
    _title->setFullText(title);
}

void MurnChatAppBar::rebuildTiles() {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const QList<QToolButton*> old{_fileBrowser, _extended, _newSession, _settings};
    qsizetype focused = -1;
    for (qsizetype i = 0; i < old.size(); ++i)
        if (old[i] && old[i] == window()->focusWidget()) focused = i;
    _extended = nullptr;
    auto* row = static_cast<QHBoxLayout*>(_tiles->layout());
    const bool narrow = framework::Config::isMiniScreen();
    const bool ready = !_host.isLoading() && _host.hasMessageStore();

    const bool shown = _host.fileBrowserShown();
    std::function<void()> browse;
    if (ready) {
        browse = [this, narrow] {
            if (narrow) {
                _showFileBrowserSheet(_host);
                return;
            }
            const bool hide = _host.fileBrowserShown();
            if (hide) _host.setSelectedFilePath(std::nullopt);
            _host.setFileBrowserShown(!hide);
        };
    }
    const bool browserActive = !narrow && shown;
    _fileBrowser = _buildAppBarToggle(
        browserActive, scheme,
        browserActive ? QStringLiteral("folder_open") : QStringLiteral("folder"), std::move(browse),
        narrow  ? QStringLiteral("文件浏览器")
        : shown ? QStringLiteral("关闭文件浏览器")
                : QStringLiteral("打开文件浏览器"),
        _tiles);
    row->addWidget(_fileBrowser);

    if (const std::shared_ptr<ExtendedWorkspaceStore> store = _host.extendedWorkspaceStore()) {
        const bool mounted = !store->mountedIds().isEmpty();
        std::function<void()> pick;
        if (ready && _host.workspacePicker()) pick = [this] { _showWorkspacePickerPanel(_host); };
        _extended = _buildAppBarToggle(
            mounted, scheme, QStringLiteral("folder_special"), std::move(pick),
            mounted ? QStringLiteral("扩展工作区（已挂载）") : QStringLiteral("扩展工作区"),
            _tiles);
        row->addWidget(_extended);
    }

    std::function<void()> create;
    if (!_host.isLoading() && !_host.isExiting()) {
        create = [this] {
            framework::bindTo(
                this, _host._createNewSession(), [] {}, QStringLiteral("MurnChat: new session"));
        };
    }
    _newSession = _buildAppBarToggle(false, scheme, QStringLiteral("add_comment"),
                                     std::move(create), QStringLiteral("新建会话"), _tiles);
    row->addWidget(_newSession);

    std::function<void()> configure;
    if (!_host.isLoading() && _host.settingsDialog()) {
        configure = [this] { _host.settingsDialog()->show(_host.pageWidget()); };
    }
    _settings = _buildAppBarToggle(false, scheme, QStringLiteral("tune"), std::move(configure),
                                   QStringLiteral("助理配置"), _tiles);
    row->addWidget(_settings);

    // The new tiles take the old ones' place in the Tab order, after the back button, and the
    // one in the place of a tile that had the keyboard (Space on it may have asked for this
    // rebuild) takes it over before the old tiles go.
    const QList<QToolButton*> now{_fileBrowser, _extended, _newSession, _settings};
    QList<QWidget*> stops;
    for (QToolButton* tile : now) {
        if (!tile) continue;
        stops.append(tile);
        // At once, not on the next turn: a hidden control cannot hold the focus.
        if (_tiles->isVisible()) tile->show();
    }
    framework::putInTabOrderAfter(_back, stops);
    for (qsizetype i = focused; i >= 0 && i < now.size(); ++i) {
        if (!now[i]) continue;
        if (now[i]->isEnabled()) now[i]->setFocus(Qt::TabFocusReason);
        break;
    }
    // Later: a tile's own tap may have asked for this rebuild.
    for (QToolButton* gone : old) {
        if (!gone) continue;
        gone->hide();
        gone->deleteLater();
    }
}

}  // namespace quintarel
