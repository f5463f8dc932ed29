#include "solution/screens/solution_hub_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

constexpr int kHubTabCount = 5;

QString hubTabBarStyle(const framework::ThemeTokens& tokens, const SolutionPalette& palette) {
    QColor fill = palette.primary;
    fill.setAlphaF(0.1f);
    return QStringLiteral(
               "QTabBar { background: %1; border: 1px solid %2; }"
               "QTabBar::tab { padding: 10px 20px; border: none; color: %3; background: "
               "transparent; }"
               "QTabBar::tab:selected { background: %4; color: %5; }")
        .arg(tokens.scheme.surface.name(), tokens.scheme.outlineVariant.name(),
             tokens.scheme.onSurfaceVariant.name(), fill.name(QColor::HexArgb),
             palette.primary.name());
}

}  // namespace

SolutionHubScreen::SolutionHubScreen(Builders builders, QWidget* parent)
    : QWidget(parent), _builders(std::move(builders)) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* layers = new QStackedLayout(this);
    layers->setStackingMode(QStackedLayout::StackAll);
    auto* content = new QWidget(this);
    layers->addWidget(content);
    if (_builders.background) {
        if (QWidget* background = _builders.background(this)) {
            layers->addWidget(background);
            background->lower();
        }
    }
    layers->setCurrentWidget(content);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _titleRow = new QHBoxLayout;
    _titleRow->setContentsMargins(16, 8, 16, 8);
    auto* title = new QLabel(_builders.title, content);
    title->setTextFormat(Qt::PlainText);
    title->setFont(tokens.textTheme.titleLarge.font(title->font()));
    _titleRow->addWidget(title);
    _titleRow->addStretch(1);
    QToolButton* refresh = solutionRefreshButton(QStringLiteral("solution-hub-refresh"), content);
    connect(refresh, &QToolButton::clicked, this, [this] { this->refresh(); });
    _titleRow->addWidget(refresh);
    column->addLayout(_titleRow);

    _tabs = new QTabBar(content);
    _tabs->setDrawBase(false);
    _tabs->setExpanding(false);
    for (const char* label : {"方案库", "执行管理", "质控中心", "方案报告", "配置中心"}) {
        _tabs->addTab(QString::fromUtf8(label));
    }
    _tabs->setStyleSheet(hubTabBarStyle(tokens, SolutionPaletteScope::of(this)));
    column->addWidget(_tabs);
    _pages = new QStackedWidget(content);
    column->addWidget(_pages, 1);
    // Qt changes tabs without an animation, so every change is one the user made.
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        _currentTab = index;
        _pages->setCurrentIndex(index);
        buildContextControls();
    });
    buildContextControls();
    buildPages();
}

void SolutionHubScreen::refresh() {
    if (_builders.onRefresh) _builders.onRefresh();
    ++_refreshGeneration;
    buildContextControls();
    buildPages();
}

void SolutionHubScreen::buildPages() {
    const std::array<const PageBuilder*, kHubTabCount> builders{
        &_builders.library, &_builders.execution, &_builders.quality, &_builders.report,
        &_builders.configuration};
    while (_pages->count() > 0) {
        QWidget* old = _pages->widget(0);
        _pages->removeWidget(old);
        delete old;
    }
    for (int index = 0; index < kHubTabCount; ++index) {
        QWidget* page = *builders[index] ? (*builders[index])(_pages, _refreshGeneration) : nullptr;
        if (!page) page = new QWidget(_pages);
        page->setObjectName(
            QStringLiteral("solution-hub-page-%1-%2").arg(index).arg(_refreshGeneration));
        _pages->addWidget(page);
    }
    _pages->setCurrentIndex(_tabs->currentIndex());
}

void SolutionHubScreen::buildContextControls() {
    delete _contextControls;
    _contextControls = nullptr;
    if (!_builders.contextControls) return;
    _contextControls = _builders.contextControls(this, _currentTab);
    if (_contextControls) _titleRow->insertWidget(2, _contextControls);
}

}  // namespace solution
