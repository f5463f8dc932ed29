#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_runtime.h"
#include "solution/data/solution_queries.h"
#include "solution/ui/solution_palette.h"

namespace widgets {
struct LineChartData;
}

namespace solution {

struct SolutionHost;
class SolutionLoadStateView;
class SolutionRepository;

// One longitudinal analysis of a query. Only the newest load's reply, failure and end of
// loading count; a failure keeps the analysis on show. UI thread.
class LongitudinalWorkbench : public QObject {
    Q_OBJECT
public:
    LongitudinalWorkbench(std::shared_ptr<SolutionRepository> repository, LongitudinalQuery query,
                          QObject* parent = nullptr);
    ~LongitudinalWorkbench() override;

    void load();
    // Takes another query without a load; the caller loads.
    void replaceQuery(LongitudinalQuery query) { _query = std::move(query); }

    const LongitudinalQuery& query() const { return _query; }
    const std::optional<LongitudinalAnalysis>& analysis() const { return _analysis; }
    // The name of the query's solution as the library lists it; none when it does not.
    const std::optional<QString>& solutionName() const { return _solutionName; }
    bool loading() const { return _loading; }
    bool failed() const { return _error; }

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<SolutionRepository> _repository;
    LongitudinalQuery _query;
    std::optional<LongitudinalAnalysis> _analysis;
    std::optional<QString> _solutionName;
    bool _loading = false;
    bool _error = false;
    framework::LatestOnly _generation;
};

// "个体纵向变化": one member's results of a solution across timepoints, as the server judged
// and figured them; the screen derives no trend of its own.
class SolutionLongitudinalScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionLongitudinalScreen(std::shared_ptr<const SolutionHost> host, LongitudinalQuery query,
                               QWidget* parent = nullptr);

    // A query whose JSON differs loads again; the analysis on show stays until the reply.
    void setQuery(LongitudinalQuery query);

    LongitudinalWorkbench* workbench() const { return _workbench; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    QWidget* buildBody(const LongitudinalAnalysis& analysis);

    std::shared_ptr<const SolutionHost> _host;
    bool _started = false;
    LongitudinalWorkbench* _workbench;
    SolutionLoadStateView* _content;
};

// The measure's values without the unknown timepoint, in timepoint order.
TimepointValues longitudinalOrderedValues(const LongitudinalMeasure& measure);
// The chart of ordered values: dots spaced by index over the plot's width, the smallest value on
// its bottom edge and the largest on its top, with no frame; the plot keeps room for whole dots
// around it.
widgets::LineChartData longitudinalChartData(const TimepointValues& values);
// The lines of "复评限制与建议", each without its bullet.
QStringList longitudinalLimitations(const LongitudinalAnalysis& analysis);
QString longitudinalQualityText(QualityStatus status);
QString longitudinalReportText(ReportStatus status);

}  // namespace solution
