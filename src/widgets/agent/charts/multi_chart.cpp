#include "widgets/agent/charts/multi_chart.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/constants/app_colors.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/widgets/decorated_box.h"
#include "widgets/agent/charts/multi_series_chart.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

Q_LOGGING_CATEGORY(lcMultiChart, "widgets.multichart")

QToolButton* toolButton(const QString& icon, int size, const QString& name, bool enabled) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    QIcon glyph;
    glyph.addPixmap(framework::kitIconPixmap(icon, Qt::white, size), QIcon::Normal);
    glyph.addPixmap(framework::kitIconPixmap(icon, QColor(255, 255, 255, 77), size),
                    QIcon::Disabled);
    button->setIcon(glyph);
    button->setIconSize(QSize(size, size));
    button->setMinimumSize(32, 32);
    button->setAutoRaise(true);
    button->setEnabled(enabled);
    return button;
}

QWidget* stripDivider() {
    auto* line = new QWidget;
    line->setFixedSize(1, 16);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 77);"));
    return line;
}

}  // namespace

MultiChart::MultiChart(models::VisualCharts charts, double width, QWidget* parent)
    : QWidget(parent), _charts(std::move(charts)), _width(width) {
    resetModes();
    _responseHandle = framework::Application::on(
        framework::EventType::chartDetailResponse,
        [this](const QVariant& payload) { handleChartDetailResponse(payload); }, true);
    rebuild();
}

MultiChart::~MultiChart() {
    framework::Application::off(framework::EventType::chartDetailResponse, _responseHandle);
}

void MultiChart::resetModes() {
    const qsizetype n = _charts.charts.size();
    _displayModes = QList<bool>(n, false);
    _detailModes = QList<bool>(n, false);
    _detailOptions = QList<std::optional<models::ChartOption>>(n);
}

void MultiChart::setOutput(models::VisualCharts charts) {
    const bool sameCount = charts.charts.size() == _charts.charts.size();
    _charts = std::move(charts);
    if (!sameCount) resetModes();
    rebuild();
}

double MultiChart::getWidth(int index) const {
    if (framework::Config::isMiniScreen() || _width < 600) return _width - 10;
    return _displayModes.value(index) ? _width - 10 : _width / 2 - 10;
}

void MultiChart::moveChart(int index, int step) {
    const int other = index + step;
    const qsizetype n = _charts.charts.size();
    if (index < 0 || index >= n || other < 0 || other >= n) return;
    _charts.charts.swapItemsAt(index, other);
    _detailModes.swapItemsAt(index, other);
    _detailOptions.swapItemsAt(index, other);
    // The keyboard goes along with the card it moved.
    std::optional<ToolFocus> focus = focusedTool();
    if (focus && focus->card == index) {
        focus->card = other;
    } else if (focus && focus->card == other) {
        focus->card = index;
    }
    rebuild();
    refocus(focus);
}

void MultiChart::toggleWidth(int index) {
    if (index < 0 || index >= _displayModes.size()) return;
    _displayModes[index] = !_displayModes[index];
    const std::optional<ToolFocus> focus = focusedTool();
    rebuild();
    refocus(focus);
}

std::optional<MultiChart::ToolFocus> MultiChart::focusedTool() const {
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !qobject_cast<const QToolButton*>(focused)) return std::nullopt;
    for (int i = 0; i < _cards.size(); ++i) {
        if (_cards[i]->isAncestorOf(focused)) return ToolFocus{i, focused->objectName()};
    }
    return std::nullopt;
}

void MultiChart::refocus(const std::optional<ToolFocus>& focus) {
    if (!focus || focus->card < 0 || focus->card >= _cards.size()) return;
    // A move that can no longer go that way hands over to the other move.
    const QString other = focus->tool == QLatin1String("moveUp")     ? QStringLiteral("moveDown")
                          : focus->tool == QLatin1String("moveDown") ? QStringLiteral("moveUp")
                                                                     : QString();
    for (const QString& name : {focus->tool, other, QStringLiteral("detailToggle")}) {
        auto* button = _cards[focus->card]->findChild<QToolButton*>(name);
        if (button && button->isEnabled()) {
            button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MultiChart::toggleDetail(int index) {
    if (index < 0 || index >= _charts.charts.size()) return;
    if (_detailModes[index]) {
        _detailModes[index] = false;
        _detailOptions[index].reset();
        const std::optional<ToolFocus> focus = focusedTool();
        rebuild();
        refocus(focus);
        framework::Application::emit(framework::EventType::chartDetailRequest,
                                     QVariantMap{{QStringLiteral("chartIndex"), index},
                                                 {QStringLiteral("showDetail"), false}});
        return;
    }
    const models::VisualChart& chart = _charts.charts[index];
    QVariantList ids;
    for (const qint64 id : chart.option.xAxis.dataIds) ids.append(id);
    framework::Application::emit(
        framework::EventType::chartDetailRequest,
        QVariantMap{{QStringLiteral("chartIndex"), index},
                    {QStringLiteral("showDetail"), true},
                    {QStringLiteral("chartType"), chart.type},
                    {QStringLiteral("chartTitle"), chart.title},
                    {QStringLiteral("tableName"), QStringLiteral("user_quiz")},
                    {QStringLiteral("dataIds"), ids}});
}

void MultiChart::handleChartDetailResponse(const QVariant& payload) {
    if (payload.typeId() != QMetaType::QVariantMap) {
        qCDebug(lcMultiChart) << "_handleChartDetailResponse received: " << payload;
        return;
    }
    const QVariantMap map = payload.toMap();
    qCDebug(lcMultiChart) << "_handleChartDetailResponse received: " << map.keys();
    const QVariant index = map.value(QStringLiteral("chartIndex"));
    const QVariant detail = map.value(QStringLiteral("detailChart"));
    const QVariant show = map.value(QStringLiteral("showDetail"));
    const bool hasChart = detail.metaType() == QMetaType::fromType<models::VisualChart>();
    const bool noChart = !detail.isValid() || detail.isNull();
    if (!map.contains(QStringLiteral("chartIndex")) ||
        !map.contains(QStringLiteral("detailChart")) ||
        !map.contains(QStringLiteral("showDetail")) || index.typeId() != QMetaType::Int ||
        show.typeId() != QMetaType::Bool || !(hasChart || noChart)) {
        return;
    }
    const int i = index.toInt();
    if (i < 0 || i >= _charts.charts.size()) return;
    qCDebug(lcMultiChart) << "Chart index: " << i << ", Show detail: " << show.toBool()
                          << ", Detail chart: " << hasChart;
    if (show.toBool() && hasChart) {
        _detailModes[i] = true;
        _detailOptions[i] = detail.value<models::VisualChart>().option;
    } else {
        _detailModes[i] = false;
        _detailOptions[i].reset();
    }
    const std::optional<ToolFocus> focus = focusedTool();
    rebuild();
    refocus(focus);
}

QWidget* MultiChart::toolStrip(int index) {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("toolStrip"));
    strip->setFixedHeight(32);
    // The style's own hover panel is light and would hide the white icons under the pointer.
    strip->setStyleSheet(QStringLiteral(
        "#toolStrip { background: rgba(255, 255, 255, 51); border-radius: 16px; }"
        "#toolStrip QToolButton { background: transparent; border: none; border-radius: 16px; }"
        "#toolStrip QToolButton:hover { background: rgba(255, 255, 255, 51); }"
        "#toolStrip QToolButton:focus { border: 2px solid white; }"));
    strip->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    auto* detail = toolButton(
        _detailModes.value(index) ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
        18, QStringLiteral("detailToggle"), true);
    connect(detail, &QToolButton::clicked, this, [this, index] { toggleDetail(index); });
    row->addWidget(detail);
    if (!framework::Config::isMiniScreen()) {
        row->addWidget(stripDivider());
        auto* width = toolButton(
            _displayModes.value(index) ? QStringLiteral("minimize") : QStringLiteral("fullscreen"),
            18, QStringLiteral("widthToggle"), true);
        connect(width, &QToolButton::clicked, this, [this, index] { toggleWidth(index); });
        row->addWidget(width);
    }
    row->addWidget(stripDivider());
    const int last = int(_charts.charts.size()) - 1;
    auto* up = toolButton(QStringLiteral("arrow_upward"), 16, QStringLiteral("moveUp"), index > 0);
    connect(up, &QToolButton::clicked, this, [this, index] { moveChart(index, -1); });
    row->addWidget(up);
    auto* down =
        toolButton(QStringLiteral("arrow_downward"), 16, QStringLiteral("moveDown"), index < last);
    connect(down, &QToolButton::clicked, this, [this, index] { moveChart(index, 1); });
    row->addWidget(down);
    return strip;
}

void MultiChart::rebuild() {
    _cards.clear();
    auto* host = new QWidget;
    auto* flow = new framework::FlowLayout(16, 16, host);
    for (int i = 0; i < _charts.charts.size(); ++i) {
        const models::VisualChart& chart = _charts.charts[i];
        auto* column = new QWidget;
        auto* layout = cardColumn(column, 0);

        auto* header = new QWidget;
        header->setFixedHeight(52);
        header->setAutoFillBackground(true);
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, framework::AppColors::mainColor());
        header->setPalette(palette);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(16, 0, 12, 0);
        headerRow->addWidget(elidedCardLabel(chart.title, cardStyle(15, Qt::white, 600), 1), 1);
        headerRow->addWidget(toolStrip(i));
        layout->addWidget(header);

        const bool detail = _detailModes.value(i) && _detailOptions.value(i).has_value();
        auto* body = new QWidget;
        body->setFixedHeight(detail ? 400 : 300);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(6, 6, 6, 6);
        const models::ChartOption& option = detail ? *_detailOptions[i] : chart.option;
        const QString xTitle = detail ? QStringLiteral("题目") : QStringLiteral("时间");
        if (chart.type == QStringLiteral("line")) {
            bodyLayout->addWidget(new MultiLineChart(option, xTitle, QStringLiteral("分数")));
        } else if (chart.type == QStringLiteral("bar")) {
            bodyLayout->addWidget(new MultiBarChart(option, xTitle, QStringLiteral("分数")));
        }
        layout->addWidget(body);

        framework::BoxDecoration d;
        d.fill = [] { return QColor(Qt::white); };
        d.radii = framework::CornerRadii::all(12);
        d.shadow = framework::BoxShadow{QColor(0x9E, 0x9E, 0x9E, 26), {0, 2}, 8, 2};
        auto* card = new framework::DecoratedBox(column, d, std::max(0.0, getWidth(i)));
        _cards.append(card);
        flow->addWidget(card);
    }
    _body = setCardBody(this, _body, host);
}

}  // namespace widgets
