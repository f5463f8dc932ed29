#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_runtime.h"
#include "solution/data/solution_queries.h"
#include "solution/ui/solution_palette.h"

class QComboBox;
class QLineEdit;
class QScrollArea;

namespace solution {

struct QualityActionResult;
struct SolutionHost;
class SolutionLoadStateView;
class SolutionMasterDetail;
class SolutionRepository;

// Every quality assessment of a query, loaded at once, filtered and paged by six here. The
// filtered rows, the risk levels and the counts are worked out once per change of list, filter
// or search, never per paint. UI thread.
class QualityWorkbench : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 6;
    // Total, passed, caution, retest recommended, uninterpretable, pending.
    using StatusCounts = std::array<int, 6>;

    QualityWorkbench(std::shared_ptr<SolutionRepository> repository, QualityQuery query,
                     QObject* parent = nullptr);
    ~QualityWorkbench() override;

    void load();
    void select(const QualityAssessment& assessment);
    void setStatusFilter(const std::optional<QualityStatus>& status);
    void setRiskFilter(const std::optional<QualityRiskLevel>& risk);
    void setSearch(const QString& text);
    void previousPage();
    void nextPage();
    // Takes another query without a load; the caller loads.
    void replaceQuery(QualityQuery query);
    // After a successful handling: the list is loaded again, so it shows the settled state.
    void applyHandleResult(const QualityActionResult& result);

    QList<QualityAssessment> filtered() const;
    int filteredCount() const { return int(_filtered.size()); }
    int totalPages() const;
    QList<QualityAssessment> visibleRows() const;
    const StatusCounts& counts() const { return _counts; }

    const QualityQuery& query() const { return _query; }
    const QList<QualityAssessment>& assessments() const { return _assessments; }
    const std::optional<QualityAssessment>& selected() const { return _selected; }
    bool loading() const { return _loading; }
    const std::optional<QString>& error() const { return _error; }
    const std::optional<QualityStatus>& statusFilter() const { return _statusFilter; }
    const std::optional<QualityRiskLevel>& riskFilter() const { return _riskFilter; }
    const QString& search() const { return _search; }
    int page() const { return _page; }

Q_SIGNALS:
    void changed();
    // Only the filtered rows or the page moved: the counts, the selection and the load state
    // are as they were, so a screen need only rebuild its list.
    void listChanged();

private:
    void refilter();

    std::shared_ptr<SolutionRepository> _repository;
    QualityQuery _query;
    QList<QualityAssessment> _assessments;
    QList<QualityRiskLevel> _risks;  // one per assessment
    // Target and quality ids case-folded once per load, two per assessment: a keystroke
    // searches them as they are instead of folding every character again.
    QStringList _foldedIds;
    QList<qsizetype> _filtered;  // places in _assessments
    StatusCounts _counts{};
    std::optional<QualityAssessment> _selected;
    bool _loading = false;
    std::optional<QString> _error;
    std::optional<QualityStatus> _statusFilter;
    std::optional<QualityRiskLevel> _riskFilter;
    QString _search;
    int _page = 1;
    framework::LatestOnly _generation;
};

// "方案质控": the assessments of the current project and group, or of one session, with status,
// risk and search filters, six count tiles, six cards a page and the selected one's detail.
// Reads only, unless `handlingEnabled` is set and the host grants handleQuality: then the
// detail offers "处理质控". The application passes false.
class SolutionQualityScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionQualityScreen(std::shared_ptr<const SolutionHost> host, bool handlingEnabled,
                          QualityQuery query, QWidget* parent = nullptr);

    // A new configuration: another scope, project, group or session reloads; filters stay.
    void setQuery(QualityQuery query);

    QualityWorkbench* workbench() const { return _workbench; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    // After listChanged: the cards, count and pages again; the tiles and the detail stay.
    void redrawList();
    void syncFilterBoxes();
    bool canHandle() const;
    void openActionDialog(const QualityAssessment& assessment);
    QWidget* buildContent();
    QWidget* buildTiles(QWidget* parent);
    QWidget* buildList(QWidget* parent);

    std::shared_ptr<const SolutionHost> _host;
    bool _handlingEnabled;
    bool _started = false;
    QualityWorkbench* _workbench;
    QComboBox* _statusBox;
    QComboBox* _riskBox;
    QLineEdit* _search;
    SolutionLoadStateView* _content;
    SolutionMasterDetail* _masterDetail = nullptr;
    QScrollArea* _list = nullptr;
};

// "被试 " and the code, "成员 #" and the id, or the scope and target, when there is no name.
QString qualityMemberLabel(const QualityAssessment& assessment);

}  // namespace solution
