#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_runtime.h"
#include "solution/data/solution_queries.h"
#include "solution/ui/solution_palette.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTimer;

namespace solution {

struct SolutionHost;
class SolutionLoadStateView;
class SolutionRepository;

// One server page of the reports of a scope, the selected one and the filters the server
// applies. UI thread.
class ReportWorkbench : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kSearchPauseMs = 300;

    ReportWorkbench(std::shared_ptr<SolutionRepository> repository, ReportQuery baseQuery,
                    QObject* parent = nullptr);
    ~ReportWorkbench() override;

    void load();
    void select(const SolutionReport& report);
    // Back to page 1; the caller loads.
    void setStatusFilter(const std::optional<ReportStatus>& status);
    // Back to page 1 and a load once typing has paused.
    void setSearch(const QString& text);
    void nextPage();
    void previousPage();
    // Page 1 of a new scope, without a notification.
    void replaceBaseQuery(ReportQuery query);

    int pageCount() const;
    bool hasActiveFilters() const;

    const ReportQuery& baseQuery() const { return _baseQuery; }
    const QList<SolutionReport>& items() const { return _items; }
    const std::optional<SolutionReport>& selected() const { return _selected; }
    bool loading() const { return _loading; }
    const std::optional<QString>& error() const { return _error; }
    const std::optional<ReportStatus>& statusFilter() const { return _statusFilter; }
    int page() const { return _page; }
    qint64 total() const { return _total; }
    const QString& search() const { return _search; }
    bool searchPending() const;
    // Changes with every page of reports taken in, so a view can tell a new page from a new
    // selection.
    int itemsVersion() const { return _itemsVersion; }

Q_SIGNALS:
    void changed();

private:
    ReportQuery buildQuery() const;

    std::shared_ptr<SolutionRepository> _repository;
    ReportQuery _baseQuery;
    QList<SolutionReport> _items;
    std::optional<SolutionReport> _selected;
    bool _loading = false;
    std::optional<QString> _error;
    std::optional<ReportStatus> _statusFilter;
    int _page = 1;
    qint64 _total = 0;
    QString _search;
    int _itemsVersion = 0;
    QTimer* _searchDebounce;
    framework::LatestOnly _generation;
};

// The reports of the current project and group, or of one session or snapshot, a page of 20
// with a status filter and a search, and the selected report's detail. Reads only.
class SolutionReportScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionReportScreen(std::shared_ptr<const SolutionHost> host, ReportQuery query,
                         QWidget* parent = nullptr);

    // A new configuration: another project or group reloads page 1; the rest changes nothing.
    void setQuery(ReportQuery query);

    ReportWorkbench* workbench() const { return _workbench; }
    QPlainTextEdit* reviewComment() const { return _reviewComment; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    QWidget* buildContent();
    QWidget* buildList(QWidget* parent);
    QWidget* buildDetail(QWidget* parent);
    // What the shown content was built from; a change of the selection alone keeps it.
    struct Built {
        int itemsVersion = -1;
        bool loading = false;
        bool error = false;
        int page = 0;
        bool operator==(const Built&) const = default;
    };
    Built builtNow() const;

    std::shared_ptr<const SolutionHost> _host;
    ReportQuery _query;
    bool _started = false;
    ReportWorkbench* _workbench;
    QComboBox* _statusBox;
    QLineEdit* _search;
    // Outlives every rebuilt detail panel, so typed text survives a reload.
    QPlainTextEdit* _reviewComment;
    SolutionLoadStateView* _content;
    QScrollArea* _list = nullptr;
    QWidget* _masterDetail = nullptr;
    std::optional<Built> _built;
};

}  // namespace solution
