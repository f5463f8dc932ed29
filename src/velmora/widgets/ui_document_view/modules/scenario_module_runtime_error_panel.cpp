#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_error_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"

namespace velmora {

ScenarioModuleRuntimeErrorPanel::ScenarioModuleRuntimeErrorPanel(QString title, QString message,
                                                                 QString detail, QWidget* parent)
    : QWidget(parent),
      _title(std::move(title)),
      _message(std::move(message)),
      _detail(std::move(detail)) {
    setObjectName(QStringLiteral("scenarioModuleRuntimeErrorPanel"));
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const QColor ink = scenario_panel::onErrorContainer(scheme);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* box = new ScenarioSduiCard(scenario_panel::errorBoxLook(scheme), this);
    box->setObjectName(QStringLiteral("scenarioModuleRuntimeErrorBox"));
    box->setMaximumWidth(520);
    // Centred by stretches, not by alignment: an aligned box took its narrow size hint while the
    // panel's height was measured for the full width, which cut the wrapped lines off.
    outer->addStretch();
    outer->addWidget(box, 1000, Qt::AlignVCenter);
    outer->addStretch();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(
        scenario_panel::iconLabel(QStringLiteral("error_outline"), scheme.error, 20, box));
    auto* titleLabel = new QLabel(_title, box);
    titleLabel->setWordWrap(true);
    scenario_panel::setTextLook(titleLabel, tokens.textTheme.titleSmall, 700, scheme.error);
    heading->addWidget(titleLabel, 1);
    column->addLayout(heading);

    QLabel* messageLabel = scenario_panel::selectableLabel(_message, box);
    scenario_panel::setTextLook(messageLabel, tokens.textTheme.bodyMedium, 0, ink);
    column->addWidget(messageLabel);

    QColor faded = ink;
    faded.setAlphaF(0.8f);
    QLabel* detailLabel = scenario_panel::selectableLabel(_detail, box);
    scenario_panel::setTextLook(detailLabel, tokens.textTheme.bodySmall, 0, faded);
    column->addWidget(detailLabel);

    _copy = scenario_panel::textButton(QStringLiteral("content_copy"),
                                       QStringLiteral("复制错误信息"), scheme.error, box);
    column->addWidget(_copy, 0, Qt::AlignLeft);
    connect(_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(_title + u'\n' + _message + u'\n' + _detail);
        framework::Application::toast(QStringLiteral("已复制模块错误信息"));
    });
}

}  // namespace velmora
