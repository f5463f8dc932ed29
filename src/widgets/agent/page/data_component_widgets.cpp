#include "widgets/agent/page/data_component_widgets.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/timeline_tile.h"
#include "framework/widgets/decorated_box.h"
#include "widgets/agent/charts/multi_series_chart.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/page/ec_option_parser.h"

namespace widgets {

namespace {

framework::TimelineTileOptions statusTile(const QColor& color, bool first, bool last,
                                          Qt::Orientation axis, double extent) {
    framework::TimelineTileOptions o;
    o.axis = axis;
    o.indicatorSize = 14;
    o.indicatorColor = color;
    o.indicatorFilled = true;
    o.lineColor = framework::colorWithOpacity(color, 0.35);
    o.lineThickness = 1.5;
    o.isFirst = first;
    o.isLast = last;
    o.axisExtent = extent;
    return o;
}

}  // namespace

bool TimelineComponentWidget::_shouldUseHorizontal(const QList<models::TimelineItem>& items) {
    if (items.isEmpty() || items.size() > 6) return false;
    qsizetype characters = 0;
    for (const auto& item : items) {
        characters += item.title.value_or(QString()).size() + item.time.value_or(QString()).size();
    }
    return double(characters) / double(items.size()) < 12;
}

QColor TimelineComponentWidget::_statusColor(const std::optional<QString>& status) {
    const QString s = status.value_or(QString()).toLower();
    if (s == QStringLiteral("success")) return QColor(0x38, 0x8E, 0x3C);
    if (s == QStringLiteral("warning")) return QColor(0xF5, 0x7F, 0x17);
    if (s == QStringLiteral("error")) return QColor(0xD3, 0x2F, 0x2F);
    return QColor(0x19, 0x76, 0xD2);
}

TimelineComponentWidget::TimelineComponentWidget(models::TimelineComponent timeline,
                                                 QWidget* parent)
    : QWidget(parent), _timeline(std::move(timeline)) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    if (_timeline.items.isEmpty()) return;
    _horizontal = _shouldUseHorizontal(_timeline.items);
    root->addWidget(_horizontal ? _buildHorizontal() : _buildVertical());
}

QWidget* TimelineComponentWidget::_buildVertical() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 0);
    const auto& items = _timeline.items;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const QColor color = _statusColor(item.status);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* time = cardLabel(item.time.value_or(QString()), cardStyle(12, color, 600));
        time->setFixedWidth(72);
        time->setAlignment(Qt::AlignRight | Qt::AlignTop);
        h->addWidget(time, 0, Qt::AlignTop);
        auto* text = new QWidget;
        auto* lines = cardColumn(text, 2);
        lines->setContentsMargins(0, 0, 0, 12);
        if (item.title && !item.title->isEmpty()) {
            lines->addWidget(cardLabel(*item.title, cardStyle(13, QColor(0x21, 0x21, 0x21), 600)));
        }
        if (item.description && !item.description->isEmpty()) {
            auto style = cardStyle(12, QColor(0x75, 0x75, 0x75));
            style.height = 1.4;
            lines->addWidget(cardLabel(*item.description, style));
        }
        auto options = statusTile(color, i == 0, i == items.size() - 1, Qt::Vertical, 24);
        options.indicatorPosition = 0;
        h->addWidget(new framework::TimelineTile(text, options), 1);
        layout->addWidget(row);
    }
    return column;
}

QWidget* TimelineComponentWidget::_buildHorizontal() {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto& items = _timeline.items;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const QColor color = _statusColor(item.status);
        auto* tile = new QWidget;
        tile->setFixedSize(90, 120);
        auto* column = cardColumn(tile, 0);
        auto* time = elidedCardLabel(item.time.value_or(QString()), cardStyle(12, color, 600), 2);
        time->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        time->setFixedHeight(44);
        column->addWidget(time);
        auto options = statusTile(color, i == 0, i == items.size() - 1, Qt::Horizontal, 32);
        column->addWidget(new framework::TimelineTile(nullptr, options));
        auto* title = elidedCardLabel(item.title.value_or(QString()),
                                      cardStyle(12, QColor(0x21, 0x21, 0x21), 500), 3);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(title, 1);
        row->addWidget(tile);
    }
    row->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    scroll->setFixedHeight(120 + 12);
    return scroll;
}

ChartComponentWidget::ChartComponentWidget(models::ChartComponent chart, QWidget* parent)
    : QWidget(parent), _component(std::move(chart)) {
    const QString kind = _component.chartType.value_or(QStringLiteral("line")).toLower();
    const auto option = _parseEcOption(_component.ecOption);

    auto* column = new QWidget;
    auto* layout = cardColumn(column, 0);
    framework::BoxDecoration band;
    band.fill = [] { return framework::AppColors::mainColor(); };
    band.radii = {12, 12, 0, 0};
    band.padding = QMargins(12, 10, 12, 10);
    layout->addWidget(new framework::DecoratedBox(
        cardLabel(_component.chartTitle.value_or(QString()), cardStyle(14, Qt::white, 600)), band));
    auto* body = new QWidget;
    body->setFixedHeight(260);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    if (!option) {
        bodyLayout->addWidget(_buildFallback());
    } else if (kind == QStringLiteral("bar")) {
        _chart = new MultiBarChart(*option, QStringLiteral("时间"), QStringLiteral("分数"));
        bodyLayout->addWidget(_chart);
    } else {
        _chart = new MultiLineChart(*option, QStringLiteral("时间"), QStringLiteral("分数"));
        bodyLayout->addWidget(_chart);
    }
    layout->addWidget(body);

    framework::BoxDecoration card;
    card.fill = [] { return QColor(Qt::white); };
    card.radii = framework::CornerRadii::all(12);
    card.shadow = framework::BoxShadow{QColor(0, 0, 0, 20), {0, 2}, 8, 0};
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::DecoratedBox(column, card));
}

QWidget* ChartComponentWidget::_buildFallback() {
    auto* text =
        cardLabel(QStringLiteral("图表数据解析失败"), cardStyle(13, QColor(0x9E, 0x9E, 0x9E)));
    text->setAlignment(Qt::AlignCenter);
    return text;
}

}  // namespace widgets
