#include "velmora/widgets/ui_document_view/scenario_sdui_tabs_view.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_choice_chip.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

ScenarioSduiTabsView::ScenarioSduiTabsView(QList<Tab> tabs, const ScenarioUiStyleSpec& style,
                                           std::optional<QString> selectedValue,
                                           std::function<void(const QString&)> onChanged,
                                           QWidget* parent)
    : QWidget(parent), _tabs(std::move(tabs)), _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("scenarioTabsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (_tabs.isEmpty()) return;
    _selected = _selectedIndex(_tabs, selectedValue);

    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    auto* panel =
        new ScenarioSduiCard({.background = ScenarioUiStyleTokens::surfaceOverlay(scheme, style),
                              .border = ScenarioUiStyleTokens::pageDivider(scheme, style),
                              .radius = ScenarioUiStyleTokens::radiusSection(style),
                              .shadows = ScenarioUiStyleTokens::shadowLow(style)},
                             this);
    panel->setObjectName(QStringLiteral("scenarioTabBar"));
    auto* flow = new framework::FlowLayout(8, 8, panel);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(6, 6, 6, 6);
    const bool compact = ScenarioUiStyleTokens::isCompact(style);
    const QColor accent = ScenarioUiStyleTokens::accentColor(scheme, style);
    const QColor low =
        scheme.surfaceContainerLow.isValid() ? scheme.surfaceContainerLow : scheme.surface;
    const QColor outline =
        scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground;
    QColor selectedBorder = accent;
    selectedBorder.setAlphaF(compact ? 0.24f : 0.28f);
    const ScenarioSduiChoiceChip::Palette selectedLook{
        ScenarioUiStyleTokens::tinted(accent, compact ? 0.018 : 0.024, scheme.surface),
        selectedBorder, scheme.onSurface};
    const ScenarioSduiChoiceChip::Palette otherLook{
        ScenarioUiStyleTokens::tinted(accent, compact ? 0.010 : 0.014, low),
        ScenarioUiStyleTokens::tinted(accent, compact ? 0.025 : 0.035, outline),
        scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface};
    // The type scale has no label roles; body-medium has the medium label's size.
    framework::TextStyle labelStyle = tokens.textTheme.bodyMedium;
    labelStyle.weight = 600;
    for (qsizetype i = 0; i < _tabs.size(); ++i) {
        auto* chip = new ScenarioSduiChoiceChip(_tabs[i].label, i == _selected, panel);
        chip->setFont(labelStyle.font(chip->font()));
        chip->setPalettes(otherLook, selectedLook);
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            const QString value = _tabValue(_tabs[i]);
            select(int(i), true);
            if (_onChanged) _onChanged(value);
        });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    layout->addWidget(panel);
    _stack = new QStackedWidget(this);
    for (qsizetype i = 0; i < _tabs.size(); ++i) {
        auto* page = new QWidget(_stack);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        _stack->addWidget(page);
        _pages.append(page);
    }
    layout->addWidget(_stack);
    select(_selected, false);
}

int ScenarioSduiTabsView::_selectedIndex(const QList<Tab>& tabs,
                                         const std::optional<QString>& selected) {
    if (tabs.isEmpty()) return 0;
    const QString wanted = selected.value_or(QString()).trimmed();
    if (!wanted.isEmpty()) {
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            if (tabs[i].value == wanted || tabs[i].id == wanted || tabs[i].label == wanted)
                return int(i);
        }
    }
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (!tabs[i].value && !tabs[i].id) return int(i);
    }
    return 0;
}

QString ScenarioSduiTabsView::_tabValue(const Tab& tab) {
    if (tab.value) return *tab.value;
    if (tab.id) return *tab.id;
    return tab.label;
}

void ScenarioSduiTabsView::select(int index, bool animate) {
    index = std::clamp(index, 0, int(_tabs.size()) - 1);
    for (qsizetype i = 0; i < _chips.size(); ++i)
        static_cast<QAbstractButton*>(_chips[i])->setChecked(i == index);
    QWidget* page = _pages[index];
    if (page->layout()->isEmpty() && _tabs[index].content) {
        if (QWidget* content = _tabs[index].content(page)) page->layout()->addWidget(content);
    }
    const bool changed = index != _selected || _stack->currentWidget() != page;
    _selected = index;
    _stack->setCurrentWidget(page);
    // Only the incoming page fades, and only while it fades: an effect renders it offscreen.
    if (!animate || !changed) return;
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, page,
            [page] { page->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace velmora
