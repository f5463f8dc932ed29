#include "velmora/widgets/ui_document_view/scenario_domain_action_button.h"

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"

namespace velmora {

QString ScenarioDomainActionButton::_iconForAction(const std::optional<QString>& name) {
    const QString icon = name.value_or(QString()).toLower();
    if (icon == u"upload") return QStringLiteral("upload_file");
    if (icon == u"image") return QStringLiteral("image");
    if (icon == u"mic" || icon == u"record") return QStringLiteral("mic");
    return ScenarioUiActionButton::_iconForAction(name);
}

ScenarioDomainActionButton::ScenarioDomainActionButton(ScenarioUiActionSpec action,
                                                       ScenarioUiRenderContext context,
                                                       QWidget* parent)
    : QPushButton(action.label, parent), _action(std::move(action)), _context(std::move(context)) {
    setObjectName(QStringLiteral("scenarioDomainActionButton"));
    setCursor(Qt::PointingHandCursor);
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    QColor background(Qt::transparent);
    QColor foreground = scheme.primary;
    QColor border(Qt::transparent);
    switch (_action.style) {
        case ScenarioUiActionStyle::primary:
            background = scheme.primary;
            foreground = scheme.onPrimary;
            break;
        case ScenarioUiActionStyle::destructive:
            background = scenario_panel::errorContainer(scheme);
            foreground = scenario_panel::onErrorContainer(scheme);
            break;
        case ScenarioUiActionStyle::ghost:
            break;
        case ScenarioUiActionStyle::secondary:
            border = scheme.outline;
            break;
    }
    setIcon(framework::kitIcon(_iconForAction(_action.icon), foreground, 16));
    setStyleSheet(QStringLiteral("QPushButton#scenarioDomainActionButton { background: %1;"
                                 " color: %2; border: 1px solid %3; border-radius: 18px;"
                                 " padding: 7px 16px; font-weight: 600; }")
                      .arg(background.name(QColor::HexArgb), foreground.name(QColor::HexArgb),
                           border.name(QColor::HexArgb)));
    connect(this, &QPushButton::clicked, this,
            [this] { ScenarioSduiActionButton::invoke(this, _action, _context); });
}

}  // namespace velmora
