#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "models/agent/charts/visual_charts.h"

class QToolButton;

namespace widgets {

// The charts of one output as cards that wrap, 16 apart: each card a 52-high header in the main
// colour with the chart's title and a tool strip (drill-down, width except in a narrow window,
// move up, move down) over a body holding its line or bar chart (any other type: an empty body),
// 300 high, 400 while it shows a drill-down chart. Cards are half the width less 10, or the width
// less 10 when widened or in a window narrower than 600. Moving a card swaps it with its
// neighbour together with its drill-down; the widened slots stay where they are. A drill-down
// is asked for on "chartDetailRequest" and shown from a fitting "chartDetailResponse" (any
// panel listening applies an answer to its card at that index; answers that do not fit are
// ignored). A tool pressed from the keyboard keeps it across the rebuild. UI thread.
class MultiChart : public QWidget {
    Q_OBJECT
public:
    MultiChart(models::VisualCharts charts, double width, QWidget* parent = nullptr);
    ~MultiChart() override;

    // Another output: the per-card modes start again when the number of charts changes.
    void setOutput(models::VisualCharts charts);
    // The charts in their current order.
    const models::VisualCharts& charts() const { return _charts; }
    QList<QWidget*> cards() const { return _cards; }
    // The width of card i.
    double getWidth(int index) const;
    bool isWide(int index) const { return _displayModes.value(index); }
    bool showsDetail(int index) const { return _detailModes.value(index); }

    void moveChart(int index, int step);
    void toggleWidth(int index);
    void toggleDetail(int index);

private:
    // The tool that has the keyboard: its card's position and its name.
    struct ToolFocus {
        int card;
        QString tool;
    };
    std::optional<ToolFocus> focusedTool() const;
    // Gives the keyboard to that tool of the rebuilt cards.
    void refocus(const std::optional<ToolFocus>& focus);
    void resetModes();
    void rebuild();
    void handleChartDetailResponse(const QVariant& payload);
    QWidget* toolStrip(int index);

    models::VisualCharts _charts;
    double _width;
    QList<bool> _displayModes;
    QList<bool> _detailModes;
    QList<std::optional<models::ChartOption>> _detailOptions;
    framework::EventBus::Handle _responseHandle = 0;
    QWidget* _body = nullptr;
    QList<QWidget*> _cards;
};

}  // namespace widgets
