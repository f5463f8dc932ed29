#pragma once

#include <QWidget>
#include <memory>

#include "models/devices/stat_records.h"
#include "widgets/charts/core/chart_data.h"

class QLabel;

namespace widgets {

class BarChartView;

// The multi-day statistics charts: one bar per UTC+8 day of the span, labelled with the day's
// "MM-dd " turned by 45 radians. Grid and labels show only while the list has records. Each
// rebuilds its bars on every setData. UI thread.
class StatBarChart : public QWidget {
    Q_OBJECT
public:
    BarChartView* chart() const { return _chart; }

protected:
    struct Look {
        std::optional<std::pair<double, double>> range;  // none: from the bars
        double valueReserved = 35;                       // 0: no value labels
        QPointF labelShift{30, 15};
        QColor labelColor = QColor(0, 0, 0, 178);
        BarAlignment alignment = BarAlignment::Center;
        bool framed = false;
    };
    StatBarChart(Look look, QWidget* parent);
    // Shows the bars; `tooltip` makes the text of a touched bar.
    void showGroups(QList<BarChartGroupData> groups, bool hasRecords, qint64 start,
                    std::function<QString(const BarChartRodData&)> tooltip, QColor tooltipColor);
    void paintEvent(QPaintEvent* event) override;
    QWidget* _header = nullptr;  // placed above the chart when set before the first showGroups

private:
    Look _look;
    BarChartView* _chart;
};

// SpO2 ranges over 90 to 120; tooltip "血氧 " and the day's highest.
class StatBloodOxygenChart : public StatBarChart {
    Q_OBJECT
public:
    using Records = std::shared_ptr<const QList<models::StatBloodOxygen>>;
    explicit StatBloodOxygenChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                  QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Heart-rate ranges over 50 to 150, framed; tooltip "心率 58 - 112".
class StatHeartChart : public StatBarChart {
    Q_OBJECT
public:
    using Records = std::shared_ptr<const QList<models::StatHeart>>;
    explicit StatHeartChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                            QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Daily stress over 10 to 100; tooltip "精神压力 " and the value.
class StatStressChart : public StatBarChart {
    Q_OBJECT
public:
    using Records = std::shared_ptr<const QList<models::StatStress>>;
    explicit StatStressChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                             QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Daily steps, framed; tooltip "步数 " and the value. A span with an unset end is today.
class StatStepDetailChart : public StatBarChart {
    Q_OBJECT
public:
    using Records = std::shared_ptr<const QList<models::StatStepDetail>>;
    explicit StatStepDetailChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                 QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
};

// Nightly stages stacked, framed, under the header "时间:" with the touched day ("MM/dd", "--"
// when nothing is touched) and the stage key; tooltip the night's total as "6时20分".
class StatMultipleDaySleepChart : public StatBarChart {
    Q_OBJECT
public:
    using Records = std::shared_ptr<const QList<models::StatSleep>>;
    explicit StatMultipleDaySleepChart(Records list = {}, qint64 start = 0, qint64 end = 0,
                                       QWidget* parent = nullptr);
    void setData(Records list, qint64 start, qint64 end);
    QString touchLabel() const;

private:
    QLabel* _touchLabel;
    qint64 _start = 0;
};

}  // namespace widgets
