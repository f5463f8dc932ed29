#pragma once

#include <QWidget>
#include <memory>

namespace widgets {
class BarChartView;
}

namespace agent_benches {

struct ScholarChartSpec;
struct ScholarChartBarPlot;

// One chart description as the draft preview shows it: title, legend, the chart, annotations,
// footnote and sources in one column. Plain bar and line charts go to the chart layer's views;
// error-bar, box and forest charts to the statistical canvas; the kinds not drawn yet to a
// panel that says so. Plot data are built once, here. Needs a bounded height.
class ScholarChartSpecView : public QWidget {
    Q_OBJECT

public:
    explicit ScholarChartSpecView(std::shared_ptr<const ScholarChartSpec> spec,
                                  QWidget* parent = nullptr);
    ~ScholarChartSpecView() override;

    const std::shared_ptr<const ScholarChartSpec>& spec() const { return _spec; }
    // The widget that draws the chart: a chart-layer view, the canvas or the panel.
    QWidget* chart() const { return _chart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildChart(double fontSize);
    void layOutBars();

    std::shared_ptr<const ScholarChartSpec> _spec;
    std::unique_ptr<ScholarChartBarPlot> _barPlot;
    widgets::BarChartView* _bars = nullptr;
    QWidget* _chart = nullptr;
};

}  // namespace agent_benches
