#include "velmora/widgets/chat_panel/business_artifact_panel.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

BusinessArtifactPanel::BusinessArtifactPanel(const ScenarioUiRenderContext& context,
                                             QWidget* parent)
    : QFrame(parent) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    setObjectName(QStringLiteral("businessArtifactPanel"));
    setStyleSheet(QStringLiteral("#businessArtifactPanel { border: 1px solid %1; border-radius: "
                                 "12px; background: %2; }")
                      .arg(scheme.outlineVariant.name(QColor::HexArgb),
                           scheme.surfaceContainerLow.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    const ScenarioUiSpec spec = context.spec ? *context.spec : ScenarioUiSpec();
    _title = plainTextLabel(spec.title.value_or(QString()), this);
    QFont bold = _title->font();
    bold.setWeight(QFont::DemiBold);
    bold.setPixelSize(15);
    _title->setFont(bold);
    column->addWidget(_title);
    _subtitle = plainTextLabel(spec.subtitle.value_or(QString()), this);
    _subtitle->setStyleSheet(
        QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    column->addWidget(_subtitle);
    _description = plainTextLabel(spec.description.value_or(QString()), this);
    column->addWidget(_description);
    for (const QString& error : context.errors) {
        QLabel* line = plainTextLabel(error, this);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name(QColor::HexArgb)));
        column->addWidget(line);
    }
    for (const QString& warning : context.warnings) {
        QLabel* line = plainTextLabel(warning, this);
        line->setStyleSheet(QStringLiteral("color: #F57C00;"));
        column->addWidget(line);
    }
    if (!context.dataOrNull().is_null()) {
        QLabel* data = plainTextLabel(QString::fromStdString(context.dataOrNull().dump(2)), this);
        data->setObjectName(QStringLiteral("businessArtifactData"));
        data->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        column->addWidget(data);
    }
}

}  // namespace velmora
