#include "client/app/shell/sidebar.h"

#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "client/app/shell/connection_status_label.h"
#include "client/app/shell/footer_widget.h"
#include "client/app/shell/sidebar_header.h"
#include "client/app/shell/sidebar_tiles.h"
#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"

namespace client {

namespace {

// Holds the store for as long as its request runs: a sidebar that goes meanwhile releases its
// own reference, and the store's continuation must still find it.
QCoro::Task<framework::UserPermissions> permissionsOf(std::shared_ptr<framework::AuthStore> store) {
    co_return co_await store->queryMyPermission();
}

}  // namespace

Sidebar::Sidebar(int selectedIndex, std::function<void(int)> onTap, Services services,
                 QWidget* parent)
    : QWidget(parent),
      _authStore(std::move(services.auth)),
      _languageStore(std::move(services.languages)),
      _onTap(std::move(onTap)),
      _selectedIndex(selectedIndex),
      _group(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#sidebar { background: white; border-right: 1px solid #E5E7EB; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(8);
    column->addWidget(new SidebarHeader(this));
    // Owned by the column from the start: a part below that fails to build leaks nothing.
    _tileColumn = new QVBoxLayout;
    column->addLayout(_tileColumn);
    _tileColumn->setSpacing(4);
    column->addStretch();
    column->addWidget(new ConnectionStatusLabel(this));
    column->addWidget(new FooterWidget(_authStore, this));
    _group->setExclusive(true);
    connect(_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (_onTap) _onTap(id);
    });

    // Removed again with the sidebar, so listeners do not pile up across sidebars.
    QPointer<Sidebar> self(this);
    _languageHandle = framework::Application::on(
        framework::EventType::refreshLanguage,
        [self](const QVariant&) {
            if (self) self->refresh();
        },
        true);
    // Until the permissions arrive (or after they failed, until the next "refreshLanguage")
    // the sidebar stays empty.
    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, permissionsOf(_authStore),
            [this](const framework::UserPermissions&) { refresh(); },
            QStringLiteral("Sidebar permissions"));
    });
}

Sidebar::~Sidebar() {
    framework::Application::off(framework::EventType::refreshLanguage, _languageHandle);
}

void Sidebar::setSelectedIndex(int index) { _selectedIndex = index; }

void Sidebar::setCurrentKey(const QString& key) {
    _currentKey = key;
    lightShownTile();
}

int Sidebar::shownIndex() const {
    for (int i = 0; i < _tiles.size(); ++i) {
        if (_tiles[i].key == _currentKey) return i;
    }
    return -1;
}

void Sidebar::lightShownTile() {
    // An exclusive group keeps one button checked; a page without a tile lights none.
    _group->setExclusive(false);
    const int shown = shownIndex();
    for (QAbstractButton* button : _group->buttons())
        button->setChecked(_group->id(button) == shown);
    _group->setExclusive(true);
}

QList<QAbstractButton*> Sidebar::tileButtons() const { return _group->buttons(); }

void Sidebar::refresh() {
    _tiles = _authStore->resetSidebarTileList(
        getSidebarTileList(_languageStore->code(), framework::AppLocale::l10n(*this)));
    rebuildButtons();
    if (!_tiles.isEmpty() && (_selectedIndex < 0 || _selectedIndex >= _tiles.size())) {
        if (_onTap) _onTap(0);
    }
}

void Sidebar::rebuildButtons() {
    for (QAbstractButton* button : _group->buttons()) {
        _group->removeButton(button);
        delete button;
    }
    const QColor main = framework::AppColors::mainColor();
    for (int i = 0; i < _tiles.size(); ++i) {
        const framework::SideBarTiles& tile = _tiles[i];
        auto* button = new QPushButton(tile.label, this);
        button->setObjectName(QStringLiteral("tile_") + tile.key);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(44);
        button->setIcon(framework::kitIcon(tile.icon, QColor(0x33, 0x41, 0x55), 24));
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 6px 14px; border: none;"
                           " border-radius: 8px; font-size: 18px; font-weight: bold;"
                           " color: #334155; background: transparent; }"
                           "QPushButton:hover { background: #F1F5F9; }"
                           "QPushButton:checked { background: %1; color: white; }")
                .arg(main.name()));
        _group->addButton(button, i);
        _tileColumn->addWidget(button);
    }
    lightShownTile();
}

}  // namespace client
