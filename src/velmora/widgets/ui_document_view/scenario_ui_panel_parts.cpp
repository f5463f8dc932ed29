#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/core/json/json_lenient.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

namespace velmora::scenario_panel {

QColor errorContainer(const framework::ColorScheme& scheme) {
    return scheme.errorContainer.isValid() ? scheme.errorContainer : scheme.error;
}

QColor onErrorContainer(const framework::ColorScheme& scheme) {
    return scheme.onErrorContainer.isValid() ? scheme.onErrorContainer : scheme.onError;
}

ScenarioSduiCard::Look errorBoxLook(const framework::ColorScheme& scheme) {
    QColor fill = errorContainer(scheme);
    fill.setAlphaF(0.35f);
    QColor border = scheme.error;
    border.setAlphaF(0.25f);
    return {.background = fill, .border = border, .radius = 12};
}

framework::Json resolveDottedPath(const framework::Json& root, const QString& path) {
    const framework::Json* current = &root;
    for (const QString& raw : path.split(u'.')) {
        const QString segment = raw.trimmed();
        if (segment.isEmpty()) continue;
        const std::optional<qint64> index = framework::json::lenientInt(framework::Json(segment));
        if (current->is_object()) {
            auto found = current->find(segment.toStdString());
            if (found == current->end() && index) found = current->find(std::to_string(*index));
            if (found == current->end()) return {};
            current = &*found;
        } else if (current->is_array()) {
            if (!index || *index < 0 || *index >= qint64(current->size())) return {};
            current = &(*current)[std::size_t(*index)];
        } else {
            return {};
        }
    }
    return *current;
}

QString jsonText(const framework::Json& value) {
    if (value.is_null()) return {};
    return ScenarioSduiBindings::_jsonEncode(value);
}

QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::kitIconPixmap(icon, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

void setTextLook(QLabel* label, const framework::TextStyle& style, int weight,
                 const QColor& color) {
    framework::TextStyle own = style;
    if (weight > 0) own.weight = weight;
    label->setFont(own.font(label->font()));
    framework::setTextColour(label, color);
}

QLabel* selectableLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* monospaceLabel(const QString& text, QWidget* parent) {
    QLabel* label = selectableLabel(text, parent);
    label->setWordWrap(false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(label->font().pointSizeF() * 0.92);
    label->setFont(font);
    return label;
}

QPushButton* textButton(const QString& icon, const QString& text, const QColor& color,
                        QWidget* parent) {
    auto* button = new QPushButton(framework::kitIcon(icon, color, 16), text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    return button;
}

QWidget* validationLine(const QString& icon, const QColor& color, const QString& text,
                        QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(iconLabel(icon, color, 16, line), 0, Qt::AlignTop);
    QLabel* label = selectableLabel(text, line);
    setTextLook(label, framework::AppTheme::tokens().textTheme.bodySmall, 0, color);
    row->addWidget(label, 1);
    return line;
}

QLabel* pill(const QString& text, const QColor& fill, const QColor& ink, QWidget* parent) {
    auto* chip = new QLabel(text, parent);
    QFont font = chip->font();
    font.setPointSize(11);
    font.setWeight(QFont::DemiBold);
    chip->setFont(font);
    const int radius = (QFontMetrics(font).height() + 6) / 2;
    chip->setObjectName(QStringLiteral("scenarioPill"));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    chip->setStyleSheet(QStringLiteral("QLabel#scenarioPill { background: %1; color: %2;"
                                       " padding: 3px 8px; border-radius: %3px; }")
                            .arg(fill.name(QColor::HexArgb), ink.name(QColor::HexArgb))
                            .arg(radius));
    return chip;
}

}  // namespace velmora::scenario_panel
