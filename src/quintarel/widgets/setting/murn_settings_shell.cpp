#include "quintarel/widgets/setting/murn_settings_shell.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/leave_guard.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/unsaved_work.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/setting/widgets/auto_dream_panel.h"
#include "quintarel/widgets/setting/widgets/memory_panel.h"
#include "quintarel/widgets/setting/widgets/plugins_panel.h"
#include "quintarel/widgets/setting/widgets/settings_panel.h"
#include "quintarel/widgets/setting/widgets/skills_panel.h"
#include "quintarel/widgets/setting/widgets/user_panel.h"
#include "quintarel/widgets/workspace/add_workspace_dialog.h"

namespace quintarel {

namespace {

const QColor kShellBlue(0xFF438AFFu);
const QColor kShellMuted(0xFF757575u);
const QColor kShellText(0xFF333333u);
const QColor kSheetChipText(0xFF0277BDu);

QWidget* shellDivider(bool vertical, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setStyleSheet(QStringLiteral("background: #E6E6E6;"));
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

void styleShellChip(QPushButton* chip, MurnSettingsTab tab, bool selected, bool sheetLook) {
    QColor iconColour = selected ? kShellBlue : kShellMuted;
    QString css;
    if (sheetLook) {
        iconColour = selected ? kSheetChipText : kShellMuted;
        css = selected ? QStringLiteral(
                             "QPushButton { background: #B3E5FC; border: 1.5px solid "
                             "#4FC3F7; color: #0277BD; font-weight: 600; }")
                       : QStringLiteral(
                             "QPushButton { background: transparent; border: 1.5px "
                             "solid transparent; color: #333333; font-weight: 400; }");
    } else {
        css = selected ? QStringLiteral(
                             "QPushButton { background: #DCE8FF; border: 1px solid "
                             "#438AFF; color: #1F4FA8; }")
                       : QStringLiteral(
                             "QPushButton { background: transparent; border: 1px solid "
                             "transparent; color: #333333; }");
    }
    chip->setStyleSheet(
        css.left(css.size() - 1) +
        QStringLiteral(" border-radius: 16px; padding: 4px 12px; font-size: 14px; }"));
    chip->setIcon(framework::kitIcon(murnSettingsTabIcon(tab), iconColour, 16));
    chip->setProperty("selected", selected);
}

}  // namespace

const QList<MurnSettingsTab>& murnSettingsTabs() {
    static const QList<MurnSettingsTab> tabs{MurnSettingsTab::dream,  MurnSettingsTab::settings,
                                             MurnSettingsTab::memory, MurnSettingsTab::user,
                                             MurnSettingsTab::skills, MurnSettingsTab::plugins};
    return tabs;
}

QString murnSettingsTabLabel(MurnSettingsTab tab) {
    switch (tab) {
        case MurnSettingsTab::dream:
            return QStringLiteral("自动整理");
        case MurnSettingsTab::settings:
            return QStringLiteral("设置");
        case MurnSettingsTab::memory:
            return QStringLiteral("笔记");
        case MurnSettingsTab::user:
            return QStringLiteral("用户");
        case MurnSettingsTab::skills:
            return QStringLiteral("专长");
        case MurnSettingsTab::plugins:
            return QStringLiteral("工具箱");
    }
    return {};
}

QString murnSettingsTabIcon(MurnSettingsTab tab) {
    switch (tab) {
        case MurnSettingsTab::dream:
            return QStringLiteral("bedtime");
        case MurnSettingsTab::settings:
            return QStringLiteral("tune");
        case MurnSettingsTab::memory:
            return QStringLiteral("edit_note");
        case MurnSettingsTab::user:
            return QStringLiteral("person");
        case MurnSettingsTab::skills:
            return QStringLiteral("build");
        case MurnSettingsTab::plugins:
            return QStringLiteral("widgets");
    }
    return {};
}

QString toString(MurnSettingsTab tab) {
    static const char* const names[] = {"dream", "settings", "memory", "user", "skills", "plugins"};
    return QStringLiteral("MurnSettingsTab.") +
           QLatin1String(names[murnSettingsTabs().indexOf(tab)]);
}

MurnSettingsShell::MurnSettingsShell(MurnSettingsServices services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _murnStore(_services.config.store),
      _contentArea(new QWidget(this)),
      _contentSlot(new QVBoxLayout(_contentArea)) {
    _contentSlot->setContentsMargins(0, 0, 0, 0);
    if (_murnStore) {
        connect(_murnStore.get(), &MurnStore::murnsChanged, this, [this] { refreshHeader(); });
        connect(_murnStore.get(), &MurnStore::activeMurnIdChanged, this,
                [this] { refreshHeader(); });
    }
}

QWidget* MurnSettingsShell::buildHeader(int iconSize, int titleSize) {
    auto* header = new QWidget(this);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(16, 10, 12, 10);
    _headerIconSize = iconSize;
    _headerIcon = new QLabel(header);
    line->addWidget(_headerIcon);
    _headerTitle = new QLabel(header);
    _headerTitle->setObjectName(QStringLiteral("murnSettingsTitle"));
    _headerTitle->setStyleSheet(
        QStringLiteral("font-size: %1px; font-weight: 700; color: #333333;").arg(titleSize));
    line->addWidget(_headerTitle, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("murnSettingsClose"));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), kShellText, 20));
    connect(close, &QToolButton::clicked, this, &MurnSettingsShell::requestClose);
    line->addWidget(close);
    refreshHeader();
    return header;
}

void MurnSettingsShell::refreshHeader() {
    if (!_headerTitle) return;
    const std::optional<models::MurnProfile> murn =
        _murnStore ? _murnStore->activeMurn() : std::nullopt;
    _headerIcon->setPixmap(framework::kitIconPixmap(
        murn ? hubResIconName(framework::ResIcons::value(murn->icon)) : QStringLiteral("smart_toy"),
        kShellBlue, _headerIconSize, devicePixelRatioF()));
    const QString name = murn ? murn->name : QStringLiteral("助理配置");
    _headerTitle->setToolTip(name);
    _headerTitle->setText(name);
}

QScrollArea* MurnSettingsShell::buildChipStrip(int height, int gap, bool sheetLook) {
    _sheetChips = sheetLook;
    auto* strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("murnSettingsChips"));
    strip->setFixedHeight(height);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setWidgetResizable(true);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(gap);
    for (MurnSettingsTab tab : murnSettingsTabs()) {
        auto* chip = new QPushButton(murnSettingsTabLabel(tab), row);
        chip->setObjectName(QStringLiteral("murnSettingsChip:") + murnSettingsTabLabel(tab));
        chip->setIconSize(QSize(16, 16));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, tab] { requestTab(tab); });
        line->addWidget(chip);
        _chips.append(chip);
    }
    line->addStretch(1);
    strip->setWidget(row);
    refreshChips();
    return strip;
}

QPushButton* MurnSettingsShell::chip(MurnSettingsTab tab) const {
    const qsizetype index = murnSettingsTabs().indexOf(tab);
    return index < _chips.size() ? _chips[index] : nullptr;
}

void MurnSettingsShell::refreshChips() {
    for (qsizetype i = 0; i < _chips.size(); ++i)
        styleShellChip(_chips[i], murnSettingsTabs()[i], murnSettingsTabs()[i] == _tab,
                       _sheetChips);
}

void MurnSettingsShell::requestTab(MurnSettingsTab tab) {
    if (tab == _tab) return;
    whenLeft([this, tab] { selectTab(tab); });
}

void MurnSettingsShell::requestClose() {
    whenLeft([this] { Q_EMIT closeRequested(); });
}

void MurnSettingsShell::whenLeft(std::function<void()> then) {
    const QStringList unsaved = framework::UnsavedWork::heldBy(this);
    if (unsaved.isEmpty()) {
        then();
        return;
    }
    if (_asking) return;
    _asking = true;
    framework::bindTo(
        this, framework::askToLeaveUnsaved(this, unsaved),
        [this, then = std::move(then)](bool leave) {
            _asking = false;
            if (leave) then();
        },
        QStringLiteral("MurnSettingsShell: leave a panel"));
}

void MurnSettingsShell::selectTab(MurnSettingsTab tab) {
    _tab = tab;
    if (_content) {
        _contentSlot->removeWidget(_content);
        _content->deleteLater();
    }
    _content = buildTabContent(tab);
    _contentSlot->addWidget(_content);
    refreshChips();
    tabSelected();
}

QWidget* MurnSettingsShell::buildTabContent(MurnSettingsTab tab) {
    QWidget* content = nullptr;
    switch (tab) {
        case MurnSettingsTab::dream: {
            auto* dream = new AutoDreamPanel(_services.dream, _murnStore, _contentArea);
            connect(dream, &AutoDreamPanel::closeRequested, this,
                    &MurnSettingsShell::closeRequested);
            content = dream;
            break;
        }
        case MurnSettingsTab::settings: {
            auto* settings =
                new SettingsPanel(_services.config, _services.askNewWorkspace, _contentArea);
            connect(settings, &SettingsPanel::closeRequested, this,
                    &MurnSettingsShell::closeRequested);
            content = settings;
            break;
        }
        case MurnSettingsTab::memory:
            content = new MemoryPanel(_services.assets, _contentArea);
            break;
        case MurnSettingsTab::user:
            content = new UserPanel(_services.assets, _contentArea);
            break;
        case MurnSettingsTab::skills:
            content = new SkillsPanel(_services.hub, _contentArea);
            break;
        case MurnSettingsTab::plugins:
            content = new PluginsPanel(_services.hub, _contentArea);
            break;
    }
    content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("murnSettingsContent")
                                                           : content->objectName());
    return content;
}

MurnSettingsDialogView::MurnSettingsDialogView(MurnSettingsServices services, QWidget* window)
    : MurnSettingsShell(std::move(services), window) {
    setObjectName(QStringLiteral("murnSettingsDialog"));
    // A sub-window keeps Tab among its own controls: the page it covers gets no focus, so
    // Escape always reaches the dialog.
    setWindowFlags(Qt::SubWindow);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(20, 18));
    column->addWidget(shellDivider(false, this));
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    _nav = new QWidget(this);
    _nav->setObjectName(QStringLiteral("murnSettingsNav"));
    _nav->setFixedWidth(180);
    auto* navColumn = new QVBoxLayout(_nav);
    navColumn->setContentsMargins(8, 8, 8, 8);
    navColumn->setSpacing(4);
    for (MurnSettingsTab tab : murnSettingsTabs()) {
        auto* item = new QPushButton(murnSettingsTabLabel(tab), _nav);
        item->setObjectName(QStringLiteral("murnSettingsNav:") + murnSettingsTabLabel(tab));
        item->setIconSize(QSize(18, 18));
        item->setMinimumHeight(40);
        item->setCursor(Qt::PointingHandCursor);
        connect(item, &QPushButton::clicked, this, [this, tab] { requestTab(tab); });
        navColumn->addWidget(item);
        _navItems.append(item);
    }
    navColumn->addStretch(1);
    body->addWidget(_nav);
    _navDivider = shellDivider(true, this);
    body->addWidget(_navDivider);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    _strip = buildChipStrip(56, 8, false);
    right->addWidget(_strip);
    _stripDivider = shellDivider(false, this);
    right->addWidget(_stripDivider);
    right->addWidget(contentArea(), 1);
    body->addLayout(right, 1);
    column->addLayout(body, 1);
    connect(this, &MurnSettingsShell::closeRequested, this, [this] {
        hide();
        deleteLater();
    });
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    // A control that goes while it has the keyboard (its row removed after a question asked from
    // it) leaves the focus nowhere or on the page beneath, where Escape goes back: it comes back
    // here. A layer raised above (that question) keeps its own.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!coversFocus(now)) return;
        QTimer::singleShot(0, this, [this] {
            if (coversFocus(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
        });
    });
    selectTab(MurnSettingsTab::settings);
    arrange();
}

MurnSettingsDialogView::~MurnSettingsDialogView() { disconnect(qApp, nullptr, this, nullptr); }

bool MurnSettingsDialogView::coversFocus(QWidget* focus) const {
    QWidget* host = parentWidget();
    if (!host || !isVisible() || !host->isActiveWindow()) return false;
    if (!focus) return true;
    if (focus == this || isAncestorOf(focus) || focus->window() != host) return false;
    QWidget* top = focus;
    while (top != host && top->parentWidget() != host) top = top->parentWidget();
    return top == host || host->children().indexOf(top) < host->children().indexOf(this);
}

bool MurnSettingsDialogView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return MurnSettingsShell::event(event);
}

bool MurnSettingsDialogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return MurnSettingsShell::eventFilter(watched, event);
}

void MurnSettingsDialogView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        requestClose();
        return;
    }
    MurnSettingsShell::keyPressEvent(event);
}

void MurnSettingsDialogView::resizeEvent(QResizeEvent* event) {
    MurnSettingsShell::resizeEvent(event);
    arrange();
}

void MurnSettingsDialogView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void MurnSettingsDialogView::tabSelected() {
    for (qsizetype i = 0; i < _navItems.size(); ++i) {
        const bool selected = murnSettingsTabs()[i] == currentTab();
        _navItems[i]->setProperty("selected", selected);
        _navItems[i]->setIcon(framework::kitIcon(murnSettingsTabIcon(murnSettingsTabs()[i]),
                                                 selected ? kShellBlue : kShellMuted, 18));
        _navItems[i]->setStyleSheet(
            selected ? QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: "
                                      "none; border-radius: 8px; background: #DCE8FF; color: "
                                      "#1F4FA8; font-weight: 600; }")
                     : QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: "
                                      "none; border-radius: 8px; background: transparent; color: "
                                      "#333333; }"));
    }
}

void MurnSettingsDialogView::arrange() {
    _wide = width() >= kWideLayoutWidth;
    _nav->setVisible(_wide);
    _navDivider->setVisible(_wide);
    _strip->setVisible(!_wide);
    _stripDivider->setVisible(!_wide);
}

MurnSettingsBottomSheet::MurnSettingsBottomSheet(MurnSettingsServices services, QWidget* parent)
    : MurnSettingsShell(std::move(services), parent) {
    setObjectName(QStringLiteral("murnSettingsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    QWidget* header = buildHeader(22, 16);
    headerTitle()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(header);
    column->addWidget(shellDivider(false, this));
    column->addWidget(buildChipStrip(52, 8, true));
    column->addWidget(shellDivider(false, this));
    column->addWidget(contentArea(), 1);
    selectTab(MurnSettingsTab::settings);
}

DefaultMurnSettingsDialog::DefaultMurnSettingsDialog(std::function<MurnSettingsServices()> services)
    : _services(std::move(services)) {}

void DefaultMurnSettingsDialog::show(QWidget* context) {
    if (_shown) {
        _shown->raise();
        return;
    }
    QWidget* window = context ? context->window() : nullptr;
    if (!window) return;
    MurnSettingsServices services = _services();
    if (framework::Config::isMiniScreen()) {
        auto* sheet = new MurnSettingsBottomSheet(std::move(services));
        framework::BottomSheetBehaviour behaviour;
        behaviour.topRadius = 20;
        behaviour.keyboardPadding = true;
        framework::BottomSheetOverlay* overlay =
            framework::BottomSheetOverlay::open(window, sheet, {0.9, 0.5, 0.95}, behaviour);
        QObject::connect(sheet, &MurnSettingsShell::closeRequested, overlay,
                         &framework::BottomSheetOverlay::close);
        _shown = sheet;
        return;
    }
    // Closed, the dialog gives the keyboard back to the control that had it before.
    QWidget* focused = QApplication::focusWidget();
    const QPointer<QWidget> opener = focused && window->isAncestorOf(focused) ? focused : context;
    auto* view = new MurnSettingsDialogView(std::move(services), window);
    QObject::connect(view, &MurnSettingsShell::closeRequested, window, [opener] {
        if (opener && opener->isVisible() && opener->isEnabled())
            opener->setFocus(Qt::OtherFocusReason);
    });
    view->show();
    view->raise();
    view->setFocus();
    _shown = view;
}

}  // namespace quintarel
