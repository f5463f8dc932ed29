#include "widgets/agent/page/static_component_widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/decorated_box.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/page/page_component_widget.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

QWidget* accentBar(int height) {
    auto* bar = new QWidget;
    bar->setFixedSize(4, height);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, framework::AppColors::mainColor());
    bar->setPalette(palette);
    return bar;
}

QVBoxLayout* componentColumn(QWidget* host) { return cardColumn(host, 0); }

}  // namespace

void makeEmptyBox(QWidget* widget) {
    widget->setFixedSize(0, 0);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

framework::TextStyle TextComponentWidget::_resolveStyle(const std::optional<QString>& textStyle) {
    const QString style = textStyle.value_or(QString()).toLower();
    if (style == QStringLiteral("bold")) return cardStyle(14, darkText(), 700);
    if (style == QStringLiteral("muted")) return cardStyle(13, QColor(0, 0, 0, 115));
    return cardStyle(14, darkText());
}

TextComponentWidget::TextComponentWidget(const models::TextComponent& text, QWidget* parent)
    : QWidget(parent) {
    componentColumn(this)->addWidget(
        cardLabel(text.text.value_or(QString()), _resolveStyle(text.textStyle)));
}

framework::TextStyle TitleComponentWidget::levelStyle(qint64 level) {
    switch (level) {
        case 1:
            return cardStyle(28, darkText(), 700);
        case 2:
            return cardStyle(24, darkText(), 600);
        case 3:
            return cardStyle(18, darkText(), 500);
        default:
            return cardStyle(14, greyText(), 500);
    }
}

TitleComponentWidget::TitleComponentWidget(const models::TitleComponent& title, QWidget* parent)
    : QWidget(parent) {
    const qint64 level = title.level.value_or(2);
    const framework::TextStyle style = levelStyle(level);
    auto* column = componentColumn(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(accentBar(qRound(style.size)), 0, Qt::AlignVCenter);
    row->addWidget(cardLabel(title.text.value_or(QString()), style), 1);
    column->addLayout(row);
    if (level == 2) {
        column->addSpacing(4);
        column->addWidget(thinDivider(1));
    }
}

MarkdownComponentWidget::MarkdownComponentWidget(const models::MarkdownComponent& markdown,
                                                 QWidget* parent)
    : QWidget(parent) {
    const QString content = markdown.content.value_or(QString());
    if (content.isEmpty()) {
        makeEmptyBox(this);
        return;
    }
    componentColumn(this)->addWidget(cardMarkdown(content, cardStyle(14, darkText())));
}

std::pair<QColor, QColor> TagComponentWidget::_resolveColors(const std::optional<QString>& color) {
    const QString name = color.value_or(QString()).toLower();
    if (name == QStringLiteral("success"))
        return {QColor(0xE8, 0xF5, 0xE9), QColor(0x38, 0x8E, 0x3C)};
    if (name == QStringLiteral("error"))
        return {QColor(0xFF, 0xEB, 0xEE), QColor(0xD3, 0x2F, 0x2F)};
    if (name == QStringLiteral("warning"))
        return {QColor(0xFF, 0xF8, 0xE1), QColor(0xF5, 0x7F, 0x17)};
    if (name == QStringLiteral("primary"))
        return {QColor(0xE3, 0xF2, 0xFD), QColor(0x19, 0x76, 0xD2)};
    return {QColor(0xF5, 0xF5, 0xF5), QColor(0x75, 0x75, 0x75)};
}

TagComponentWidget::TagComponentWidget(const models::TagComponent& tags, QWidget* parent)
    : QWidget(parent) {
    if (tags.tags.isEmpty()) {
        makeEmptyBox(this);
        return;
    }
    auto* flow = new framework::FlowLayout(6, 6, this);
    for (const auto& tag : tags.tags) {
        const auto [fill, ink] = _resolveColors(tag.color);
        auto* label = cardLabel(tag.label, cardStyle(12, ink, 500));
        label->setWordWrap(false);
        framework::BoxDecoration d;
        d.fill = [fill = fill] { return fill; };
        d.borderColor = ink;
        d.borderWidths = QMargins(1, 1, 1, 1);
        d.radii = framework::CornerRadii::all(12);
        d.padding = QMargins(10, 3, 10, 3);
        auto* pill = new framework::DecoratedBox(label, d);
        pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        flow->addWidget(pill);
    }
}

ButtonComponentWidget::ButtonComponentWidget(const models::ButtonComponent& button, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* push = new QPushButton(button.text, this);
    push->setEnabled(false);
    push->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                       "border-radius: 6px; padding: 8px 16px; }")
                            .arg(framework::AppColors::mainColor().name()));
    row->addWidget(push, 0, Qt::AlignLeft);
}

std::optional<std::pair<QString, QColor>> MetricComponentWidget::_buildTrendIcon(
    const std::optional<QString>& trend) {
    const QString t = trend.value_or(QString()).toUpper();
    if (t == QStringLiteral("UP"))
        return std::pair{QStringLiteral("arrow_upward"), QColor(0xF4, 0x43, 0x36)};
    if (t == QStringLiteral("DOWN"))
        return std::pair{QStringLiteral("arrow_downward"), QColor(0x4C, 0xAF, 0x50)};
    if (t == QStringLiteral("FLAT"))
        return std::pair{QStringLiteral("arrow_forward"), QColor(0x9E, 0x9E, 0x9E)};
    return std::nullopt;
}

MetricComponentWidget::MetricComponentWidget(const models::MetricComponent& metric, QWidget* parent)
    : QWidget(parent) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(accentBar(28));
    row->addWidget(cardLabel(metric.metricLabel.value_or(QString()), cardStyle(13, greyText())), 1);
    auto* value = elidedCardLabel(metric.metricValue.value_or(QStringLiteral("-")),
                                  cardStyle(20, framework::AppColors::mainColor(), 700), 1);
    value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(value);
    if (metric.metricUnit && !metric.metricUnit->isEmpty()) {
        auto* unit = cardLabel(*metric.metricUnit, cardStyle(12, greyText()));
        unit->setWordWrap(false);
        row->addWidget(unit);
    }
    if (const auto trend = _buildTrendIcon(metric.metricTrend)) {
        row->addWidget(cardIcon(trend->first, trend->second, 18));
    }
    framework::BoxDecoration d;
    d.fill = [] { return QColor(Qt::white); };
    d.borderColor = QColor(0xE0, 0xE0, 0xE0);
    d.borderWidths = QMargins(1, 1, 1, 1);
    d.radii = framework::CornerRadii::all(8);
    d.padding = QMargins(10, 8, 12, 8);
    auto* box = new framework::DecoratedBox(inner, d);
    box->setMinimumWidth(180);
    componentColumn(this)->addWidget(box);
}

RowComponentWidget::RowComponentWidget(const models::PageComponents& children, double width,
                                       int depth, QWidget* parent)
    : QWidget(parent) {
    if (children.isEmpty()) {
        makeEmptyBox(this);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const auto& child : children) {
        row->addWidget(buildPageComponent(child.get(), width, depth + 1), 1, Qt::AlignTop);
    }
}

ColumnComponentWidget::ColumnComponentWidget(const models::PageComponents& children, double width,
                                             int depth, QWidget* parent)
    : QWidget(parent) {
    if (children.isEmpty()) {
        makeEmptyBox(this);
        return;
    }
    auto* column = componentColumn(this);
    for (const auto& child : children) {
        column->addWidget(buildPageComponent(child.get(), width, depth + 1));
        column->addSpacing(8);
    }
}

LayoutComponentWidget::LayoutComponentWidget(const models::LayoutComponent& layout, double width,
                                             int depth, QWidget* parent)
    : QWidget(parent) {
    if (layout.children.isEmpty()) {
        makeEmptyBox(this);
        return;
    }
    auto* host = new QVBoxLayout(this);
    host->setContentsMargins(0, 0, 0, 0);
    if (layout.layout == 1) {
        host->addWidget(new RowComponentWidget(layout.children, width, depth));
    } else if (layout.layout == 3) {
        auto* wrap = new QWidget;
        auto* flow = new framework::FlowLayout(8, 8, wrap);
        for (const auto& child : layout.children) {
            flow->addWidget(buildPageComponent(child.get(), width, depth + 1));
        }
        host->addWidget(wrap);
    } else {
        host->addWidget(new ColumnComponentWidget(layout.children, width, depth));
    }
}

}  // namespace widgets
