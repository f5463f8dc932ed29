#pragma once

#include <QAbstractListModel>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/harness/harness_metrics.h"
#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_release_records.h"
#include "widgets/charts/core/chart_data.h"

class QLabel;

namespace framework {
class VirtualListView;
}

namespace widgets {
class LineChartView;
}

namespace velmora {

class OperationLogDelegate;

// The operation logs of one page as list rows.
class HarnessOperationLogModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setLogs(QList<models::HarnessOperationLog> logs);
    const models::HarnessOperationLog& log(int row) const { return _logs[row]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<models::HarnessOperationLog> _logs;
    quint64 _revision = 1;
};

// "运行观测": three figure cards, the success-rate trend of the sync metrics and the operation
// logs, failures marked. It only shows what the console loaded. UI thread.
class HarnessObservabilityTab : public QWidget {
    Q_OBJECT
public:
    explicit HarnessObservabilityTab(QWidget* parent = nullptr);
    ~HarnessObservabilityTab() override;

    void setData(
        const std::optional<models::HarnessMetricsResponse>& metrics,
        const std::optional<models::HarnessPagedResponse<models::HarnessOperationLog>>& operations);

    struct Figures {
        int points = 0;
        qint64 logs = 0;
        int failures = 0;
    };
    static Figures figures(
        const std::optional<models::HarnessMetricsResponse>& metrics,
        const std::optional<models::HarnessPagedResponse<models::HarnessOperationLog>>& operations);
    // A log whose result text contains "FAIL" (capitals only) failed.
    static bool isFailed(const models::HarnessOperationLog& log);
    // The success-rate line: x the point's position, y its rate in percent clamped to 0..100.
    static widgets::LineChartData successRateChart(const QList<models::HarnessMetricPoint>& points);
    // The mean of the plotted rates, one decimal.
    static QString averageText(const QList<models::HarnessMetricPoint>& points);

    widgets::LineChartView* chart() const { return _chart; }
    framework::VirtualListView* logList() const { return _list; }

private:
    QList<QLabel*> _figures;
    QWidget* _chartCard;
    QLabel* _average;
    widgets::LineChartView* _chart;
    QLabel* _noLogs;
    HarnessOperationLogModel* _model;
    std::unique_ptr<OperationLogDelegate> _delegate;
    framework::VirtualListView* _list;
};

}  // namespace velmora
