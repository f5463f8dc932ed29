#include "agent_benches/creative/shell/creative_bench_workspace_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "framework/platform/kit_icon.h"
#include "framework/screen/background/background_glow.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/page_app_bar.h"

namespace agent_benches {

namespace {

constexpr int kHeaderHeight = 48;
constexpr int kTabHeight = 40;
constexpr int kTabIconSize = 18;

QWidget* fixedGap(int width) {
    auto* gap = new QWidget;
    gap->setFixedWidth(width);
    return gap;
}

QToolButton* appBarButton(const char* objectName, const char* icon, const QString& label,
                          std::function<void()> onClick) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(objectName));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(framework::kitIcon(QLatin1String(icon), t.primaryColor, 20));
    button->setText(label);
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
    return button;
}

// The tab's face: its icon, a 5 px gap and its label, 6 px from either side.
QWidget* tabFace(const CreativeBenchWorkspaceModule& module) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    auto* face = new QWidget;
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->setFixedHeight(kTabHeight);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(5);
    auto* icon = new QLabel;
    icon->setPixmap(framework::kitIconPixmap(module.icon, t.textColor, kTabIconSize,
                                             face->devicePixelRatioF()));
    icon->setFixedSize(kTabIconSize, kTabIconSize);
    row->addWidget(icon);
    row->addWidget(new QLabel(module.label));
    return face;
}

}  // namespace

CreativeBenchTabController::CreativeBenchTabController(int count, QObject* parent)
    : QObject(parent), _count(qMax(count, 0)) {}

void CreativeBenchTabController::setCurrentIndex(int index) {
    if (index < 0 || index >= _count || index == _index) return;
    _index = index;
    Q_EMIT currentIndexChanged(index);
}

void CreativeBenchTabController::setCount(int count) {
    _count = qMax(count, 0);
    if (_index >= _count && _index != 0) {
        _index = 0;
        Q_EMIT currentIndexChanged(0);
    }
}

CreativeBenchWorkspaceShell::CreativeBenchWorkspaceShell(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

QList<QWidget*> CreativeBenchWorkspaceShell::_widgetsOf(
    const CreativeBenchWorkspaceContent& content) {
    QList<QWidget*> widgets{content.chatPanel, content.codeView, content.previewView};
    widgets += content.trailingActions;
    widgets += content.previewActions;
    for (const CreativeBenchWorkspaceModule& module : content.extraModules) {
        widgets.append(module.content);
    }
    widgets.removeAll(nullptr);
    return widgets;
}

void CreativeBenchWorkspaceShell::setContent(CreativeBenchWorkspaceContent content) {
    // Take the widgets out of the old frame first, so deleting the frame spares them.
    const QList<QWidget*> kept = _widgetsOf(content);
    const QSet<QWidget*> keptSet(kept.cbegin(), kept.cend());
    for (QWidget* old : _widgetsOf(_content)) {
        old->setParent(nullptr);
        if (!keptSet.contains(old)) old->deleteLater();
    }
    for (QWidget* widget : kept) widget->setParent(nullptr);
    delete _body;
    if (_tabsChanged) disconnect(_tabsChanged);
    _content = std::move(content);
    _tabs = _content.tabController;

    _body = new QWidget(this);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget*> appBarActions{
        appBarButton("createNew", "note_add", QStringLiteral("新建表单"), _content.onCreateNew),
        appBarButton("showHistory", "history", QStringLiteral("历史表单"), _content.onShowHistory),
        fixedGap(8)};
    auto* appBar = new framework::PageAppBar(QStringLiteral("创作工作台"), appBarActions);
    appBar->showBackWhenPoppable();
    column->addWidget(appBar);

    auto* glow = new framework::BackgroundGlow;
    auto* row = new QHBoxLayout(glow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (_content.chatPanel) row->addWidget(_content.chatPanel, 3);
    auto* container = new framework::CommonContainer(_buildRightPanel(), 0);
    row->addWidget(container, 5);
    column->addWidget(glow, 1);
    layout()->addWidget(_body);

    if (_tabs) {
        _tabsChanged = connect(_tabs, &CreativeBenchTabController::currentIndexChanged, this,
                               [this] { _updateHeader(); });
    }
    _updateHeader();
}

QList<CreativeBenchWorkspaceModule> CreativeBenchWorkspaceShell::_modules() const {
    QList<CreativeBenchWorkspaceModule> modules{
        {QStringLiteral("预览"), QStringLiteral("visibility"), _content.previewView},
        {QStringLiteral("代码"), QStringLiteral("terminal"), _content.codeView},
    };
    modules += _content.extraModules;
    return modules;
}

QWidget* CreativeBenchWorkspaceShell::_buildRightPanel() {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    const QList<CreativeBenchWorkspaceModule> modules = _modules();
    _panel = new QWidget;
    _panel->setObjectName(QStringLiteral("creativeBenchRightPanel"));
    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("creativeBenchHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(kHeaderHeight);
    const QColor line =
        t.scheme.outlineVariant.isValid() ? t.scheme.outlineVariant : t.scheme.onBackground;
    header->setStyleSheet(
        QStringLiteral("#creativeBenchHeader { background: %1; border-bottom: 1px solid %2; }")
            .arg(t.scheme.surface.name(), line.name()));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);

    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("creativeBenchTabs"));
    _tabBar->setExpanding(false);
    _tabBar->setUsesScrollButtons(true);
    _tabBar->setDrawBase(false);
    // The indicator spans the whole tab; no frame and no base line.
    _tabBar->setStyleSheet(
        QStringLiteral("QTabBar::tab { height: %1px; padding: 0; border: none; "
                       "border-bottom: 2px solid transparent; background: transparent; }"
                       "QTabBar::tab:selected { border-bottom-color: %2; }")
            .arg(kTabHeight)
            .arg(t.primaryColor.name()));
    _pages = new QStackedWidget;
    for (const CreativeBenchWorkspaceModule& module : modules) {
        const int index = _tabBar->addTab(QString());
        _tabBar->setTabButton(index, QTabBar::LeftSide, tabFace(module));
        _tabBar->setTabToolTip(index, module.label);
        _pages->addWidget(module.content ? module.content : new QWidget);
    }
    row->addWidget(_tabBar, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    for (QWidget* action : _content.previewActions) row->addWidget(action);
    _previewGap = fixedGap(8);
    row->addWidget(_previewGap);
    for (QWidget* action : _content.trailingActions) row->addWidget(action);
    _trailingGap = fixedGap(4);
    row->addWidget(_trailingGap);

    column->addWidget(header);
    column->addWidget(_pages, 1);

    if (_tabs) {
        _tabs->setCount(int(modules.size()));
        _tabBar->setCurrentIndex(_tabs->currentIndex());
        _pages->setCurrentIndex(_tabs->currentIndex());
        connect(_tabBar, &QTabBar::currentChanged, _tabs.data(),
                &CreativeBenchTabController::setCurrentIndex);
    }
    return _panel;
}

void CreativeBenchWorkspaceShell::_updateHeader() {
    const int index = _tabs ? _tabs->currentIndex() : 0;
    if (_tabBar->currentIndex() != index) _tabBar->setCurrentIndex(index);
    _pages->setCurrentIndex(index);
    const bool showPreview = index == 0 && !_content.previewActions.isEmpty();
    for (QWidget* action : _content.previewActions) action->setVisible(showPreview);
    _previewGap->setVisible(showPreview && !_content.trailingActions.isEmpty());
    _trailingGap->setVisible(!_content.trailingActions.isEmpty());
}

}  // namespace agent_benches
