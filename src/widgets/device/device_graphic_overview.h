#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/devices/device_info.h"
#include "models/research/merged_results.h"
#include "widgets/device/device_overview_data.h"

class QVBoxLayout;

namespace widgets {

class ChartSelectionHub;
class DeviceOverviewChart;

// One subject's wearable data over a period: a scrolling row of summary figures, a status tip,
// and the five time charts (SpO2, HRV, heart rate, exercise, sleep) of the metrics with records,
// which share one pointer: pointing at a time in one marks it in all. New inputs first clear the
// view ("加载中") and are taken over after the next frame, the charts built anew. UI thread.
class DeviceGraphicOverview : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<models::UserMergeStatItem> statItems;
        std::optional<models::DeviceHistory> deviceHistory;
        std::shared_ptr<const models::DeviceMergeDetailData> detailData;
        std::shared_ptr<const QList<models::UserMergeTableRow>> tableRows;
        qint64 startTime = 0;
        qint64 endTime = 0;
    };

    explicit DeviceGraphicOverview(Inputs inputs, QWidget* parent = nullptr);
    // Takes new inputs over unless they are the same objects and period as before.
    void setInputs(Inputs inputs);

    bool loading() const { return _loading; }
    // The status tip's text, empty when none is shown.
    QString tipText() const;
    QWidget* summaryRow() const { return _summary; }
    const QList<DeviceOverviewChart*>& charts() const { return _charts; }
    ChartSelectionHub* hub() const { return _hub; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeOver(bool updateDevice);
    void rebuild();

    Inputs _pending;
    QList<models::UserMergeStatItem> _statItems;
    std::optional<models::DeviceHistory> _device;
    std::shared_ptr<const models::DeviceMergeDetailData> _detail;
    std::shared_ptr<const QList<models::UserMergeTableRow>> _rows;
    bool _loading = true;
    int _generation = 0;

    ChartSelectionHub* _hub;
    QVBoxLayout* _column;
    QWidget* _body = nullptr;
    QWidget* _summary = nullptr;
    QString _tip;
    QList<DeviceOverviewChart*> _charts;
};

}  // namespace widgets
