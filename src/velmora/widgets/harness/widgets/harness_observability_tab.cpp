#include "velmora/widgets/harness/widgets/harness_observability_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"
#include "widgets/charts/core/chart_view.h"

namespace velmora {

namespace {

using models::HarnessMetricPoint;
using models::HarnessOperationLog;

double plottedRate(const HarnessMetricPoint& point) {
    if (!point.successRate) return 0;
    if (std::isnan(*point.successRate)) return 100;
    return std::clamp(*point.successRate * 100.0, 0.0, 100.0);
}

}  // namespace

// One operation log: status dot and word, operation id, device id, the error line of a failure
// and the time.
class OperationLogCard : public QFrame {
public:
    explicit OperationLogCard(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("operationLogCard"));
        setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 6, 10, 6);
        auto* top = new QHBoxLayout();
        _dot = harnessLabel(QStringLiteral("●"), this);
        top->addWidget(_dot);
        _status = harnessLabel({}, this);
        _status->setObjectName(QStringLiteral("operationLogStatus"));
        top->addWidget(_status);
        _operation = harnessLabel({}, this);
        _operation->setObjectName(QStringLiteral("operationLogId"));
        _operation->setMinimumWidth(1);
        top->addWidget(_operation, 1);
        _device = harnessLabel({}, this, framework::AppTheme::tokens().scheme.outline);
        top->addWidget(_device);
        column->addLayout(top);
        _error = harnessLabel({}, this, framework::AppTheme::tokens().scheme.error);
        _error->setObjectName(QStringLiteral("operationLogError"));
        _error->setWordWrap(true);
        _error->setMaximumHeight(_error->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(_error);
        _time = harnessLabel({}, this, framework::AppTheme::tokens().scheme.outline);
        column->addWidget(_time);
    }

    void bind(const HarnessOperationLog& log) {
        const auto& t = framework::AppTheme::tokens();
        const bool failed = HarnessObservabilityTab::isFailed(log);
        const QColor colour = failed ? t.scheme.error : t.kit.green;
        for (QLabel* label : {_dot, _status}) framework::setTextColour(label, colour);
        _status->setText(failed ? QStringLiteral("失败") : QStringLiteral("成功"));
        const QString id = log.operationId.value_or(QStringLiteral("-"));
        _operation->setText(_operation->fontMetrics().elidedText(id, Qt::ElideRight, 480));
        _device->setText(log.deviceId.value_or(QString()));
        _device->setVisible(log.deviceId.has_value());
        QString error = log.errorCode.value_or(QString());
        if (log.errorMessage && !log.errorMessage->isEmpty()) {
            error += QStringLiteral(": ") + *log.errorMessage;
        }
        _error->setText(error);
        _error->setVisible(failed && !error.isEmpty());
        _time->setText(HarnessSettingsUtils::formatTimestamp(log.createdAt));
    }

private:
    QLabel* _dot;
    QLabel* _status;
    QLabel* _operation;
    QLabel* _device;
    QLabel* _error;
    QLabel* _time;
};

class OperationLogDelegate : public framework::VirtualListDelegate {
public:
    explicit OperationLogDelegate(HarnessOperationLogModel* model) : _model(model) {}
    QWidget* createWidget(int, QWidget* parent) override { return new OperationLogCard(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<OperationLogCard*>(widget)->bind(_model->log(index.row()));
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return 72; }

private:
    HarnessOperationLogModel* _model;
};

void HarnessOperationLogModel::setLogs(QList<HarnessOperationLog> logs) {
    beginResetModel();
    _logs = std::move(logs);
    ++_revision;
    endResetModel();
}

int HarnessOperationLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_logs.size());
}

QVariant HarnessOperationLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _logs.size()) return {};
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return QStringLiteral("log-") + QString::number(index.row());
        case framework::VirtualListView::RevisionRole:
            return _revision;
        case framework::VirtualListView::KindRole:
            return 0;
        default:
            return {};
    }
}

HarnessObservabilityTab::HarnessObservabilityTab(QWidget* parent)
    : QWidget(parent),
      _model(new HarnessOperationLogModel(this)),
      _delegate(std::make_unique<OperationLogDelegate>(_model)) {
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* figures = new QWidget(this);
    auto* flow = new framework::FlowLayout(8, 8, figures);
    const struct {
        const char* caption;
        const char* icon;
    } cards[] = {{"指标点", "timeline"}, {"操作日志", "folder"}, {"最近失败", "error_outline"}};
    for (const auto& c : cards) {
        auto* card = new QFrame(figures);
        card->setObjectName(QStringLiteral("observabilityFigure"));
        card->setProperty("caption", QString::fromUtf8(c.caption));
        card->setFrameShape(QFrame::StyledPanel);
        auto* box = new QVBoxLayout(card);
        auto* head = new QHBoxLayout();
        auto* icon = new QLabel(card);
        icon->setPixmap(
            framework::kitIconPixmap(QString::fromLatin1(c.icon), t.scheme.primary, 16));
        head->addWidget(icon);
        head->addWidget(harnessLabel(QString::fromUtf8(c.caption), card));
        box->addLayout(head);
        QLabel* value = harnessLabel(QStringLiteral("0"), card);
        value->setObjectName(QStringLiteral("observabilityFigureValue"));
        QFont big = value->font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        big.setBold(true);
        value->setFont(big);
        box->addWidget(value);
        _figures.append(value);
        flow->addWidget(card);
    }
    column->addWidget(figures);
    _chartCard = new QFrame(this);
    _chartCard->setObjectName(QStringLiteral("successRateCard"));
    auto* chartBox = new QVBoxLayout(_chartCard);
    auto* header = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("操作成功率趋势"), _chartCard);
    QFont semi = title->font();
    semi.setWeight(QFont::DemiBold);
    title->setFont(semi);
    header->addWidget(title, 1);
    _average = harnessLabel({}, _chartCard, t.scheme.primary);
    _average->setObjectName(QStringLiteral("successRateAverage"));
    _average->setFont(semi);
    header->addWidget(_average);
    chartBox->addLayout(header);
    _chart = new widgets::LineChartView({}, _chartCard);
    _chart->setFixedHeight(160);
    _chart->setTransitionDuration(150);
    chartBox->addWidget(_chart);
    column->addWidget(_chartCard);
    QLabel* heading = harnessLabel(QStringLiteral("操作日志"), this);
    QFont titleFont = heading->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    titleFont.setWeight(QFont::DemiBold);
    heading->setFont(titleFont);
    column->addWidget(heading);
    _noLogs = harnessLabel(QStringLiteral("暂无操作日志"), this, t.scheme.outline);
    _noLogs->setObjectName(QStringLiteral("observabilityNoLogs"));
    _noLogs->setAlignment(Qt::AlignCenter);
    column->addWidget(_noLogs);
    _list = new framework::VirtualListView(this);
    _list->setObjectName(QStringLiteral("operationLogList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    column->addWidget(_list, 1);
    setData(std::nullopt, std::nullopt);
}

HarnessObservabilityTab::~HarnessObservabilityTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

HarnessObservabilityTab::Figures HarnessObservabilityTab::figures(
    const std::optional<models::HarnessMetricsResponse>& metrics,
    const std::optional<models::HarnessPagedResponse<HarnessOperationLog>>& operations) {
    Figures f;
    f.points = metrics ? int(metrics->points.size()) : 0;
    if (operations) {
        f.logs = operations->total.value_or(operations->items.size());
        for (const HarnessOperationLog& log : operations->items) f.failures += isFailed(log);
    }
    return f;
}

bool HarnessObservabilityTab::isFailed(const HarnessOperationLog& log) {
    return log.result.value_or(QStringLiteral("-")).contains(QStringLiteral("FAIL"));
}

widgets::LineChartData HarnessObservabilityTab::successRateChart(
    const QList<HarnessMetricPoint>& points) {
    const auto& t = framework::AppTheme::tokens();
    widgets::LineChartData data;
    data.minX = 0;
    data.maxX = std::max<double>(0, double(points.size()) - 1);
    data.minY = 0;
    data.maxY = 100;
    data.grid.vertical = false;
    data.grid.horizontalInterval = 25;
    QColor gridColour = t.scheme.outlineVariant;
    gridColour.setAlphaF(0.4);
    data.grid.line = [gridColour](double) { return QPen(gridColour, 1); };
    data.left.interval = 25;
    data.left.reservedSize = 36;
    data.left.label = [](double v) { return QString::number(qRound(v)) + u'%'; };
    const int step = std::max(1, int(std::ceil(double(points.size()) / 4.0)));
    data.bottom.interval = step;
    data.bottom.reservedSize = 24;
    const QList<HarnessMetricPoint> copy = points;
    data.bottom.label = [copy](double v) {
        const int i = qRound(v);
        if (i < 0 || i >= copy.size()) return QString();
        const QString bucket = copy[i].bucket.value_or(QString());
        return bucket.size() > 5 ? bucket.right(5) : bucket;
    };
    widgets::LineChartBarData line;
    for (int i = 0; i < points.size(); ++i) line.spots.append({double(i), plottedRate(points[i])});
    line.color = t.scheme.primary;
    line.width = 2.5;
    line.isCurved = true;
    QColor fill = t.scheme.primary;
    fill.setAlphaF(0.08);
    line.fillBelow = fill;
    line.showDots = points.size() < 21;
    line.dotRadius = 3;
    line.dotStrokeWidth = 0;
    line.dotStrokeColor = Qt::transparent;
    data.lines.append(line);
    return data;
}

QString HarnessObservabilityTab::averageText(const QList<HarnessMetricPoint>& points) {
    double sum = 0;
    for (const HarnessMetricPoint& p : points) sum += plottedRate(p);
    const double mean = points.isEmpty() ? 0 : sum / double(points.size());
    return QStringLiteral("平均 ") + QString::number(mean, 'f', 1) + u'%';
}

void HarnessObservabilityTab::setData(
    const std::optional<models::HarnessMetricsResponse>& metrics,
    const std::optional<models::HarnessPagedResponse<HarnessOperationLog>>& operations) {
    const Figures f = figures(metrics, operations);
    _figures[0]->setText(QString::number(f.points));
    _figures[1]->setText(QString::number(f.logs));
    _figures[2]->setText(QString::number(f.failures));
    const auto& t = framework::AppTheme::tokens();
    QPalette palette = _figures[2]->palette();
    palette.setColor(QPalette::WindowText, f.failures >= 1 ? t.scheme.error : t.textColor);
    _figures[2]->setPalette(palette);
    const QList<HarnessMetricPoint> points =
        metrics ? metrics->points : QList<HarnessMetricPoint>{};
    _chartCard->setVisible(!points.isEmpty());
    if (!points.isEmpty()) {
        _chart->setData(successRateChart(points));
        _average->setText(averageText(points));
    }
    const QList<HarnessOperationLog> logs =
        operations ? operations->items : QList<HarnessOperationLog>{};
    _noLogs->setVisible(logs.isEmpty());
    _list->setVisible(!logs.isEmpty());
    _model->setLogs(logs);
}

}  // namespace velmora
