#pragma once

#include <QColor>
#include <QWidget>

#include "models/agent/page/chart_component.h"
#include "models/agent/page/timeline_component.h"

namespace widgets {

// A page timeline: horizontal (a 120-high strip scrolling sideways, 90 per item) for at most six
// items whose title and time average under 12 characters, vertical otherwise. Dots, lines and
// times take the status colour. No items: no space.
class TimelineComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit TimelineComponentWidget(models::TimelineComponent timeline, QWidget* parent = nullptr);
    static bool _shouldUseHorizontal(const QList<models::TimelineItem>& items);
    static QColor _statusColor(const std::optional<QString>& status);
    bool isHorizontal() const { return _horizontal; }

private:
    QWidget* _buildVertical();
    QWidget* _buildHorizontal();

    models::TimelineComponent _timeline;
    bool _horizontal = false;
};

// A page chart: the title on a main-colour band over a 260-high body holding a bar chart for a
// "bar" chartType (any case) or a line chart otherwise, or "图表数据解析失败" when the option
// does not read.
class ChartComponentWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartComponentWidget(models::ChartComponent chart, QWidget* parent = nullptr);
    // The chart view, or null when the fallback text shows.
    QWidget* chart() const { return _chart; }

private:
    static QWidget* _buildFallback();

    models::ChartComponent _component;
    QWidget* _chart = nullptr;
};

}  // namespace widgets
