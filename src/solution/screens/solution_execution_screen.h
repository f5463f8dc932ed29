#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/core/solution_runtime.h"
#include "solution/ui/solution_palette.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace solution {

struct SolutionHost;
class SolutionLoadStateView;
class SolutionRepository;

// The issued sessions of one scope, loaded whole, and the filters and paging the screen applies
// to them. UI thread.
class ExecutionWorkbench : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 6;
    static constexpr int kRequestSize = 100;
    static constexpr int kInFlight = 4;
    // More pages than this is taken for a wrong total, not a list to hold.
    static constexpr int kMaxPages = 500;

    struct SolutionOption {
        QString id;
        QString label;
        bool operator==(const SolutionOption&) const = default;
    };

    ExecutionWorkbench(std::shared_ptr<SolutionRepository> repository,
                       std::optional<qint64> projectId, std::optional<qint64> groupId,
                       std::optional<QString> snapshotId, QObject* parent = nullptr);
    ~ExecutionWorkbench() override;

    void load();
    // Takes a new scope and loads; filters, search and page stay.
    void setScope(std::optional<qint64> projectId, std::optional<qint64> groupId,
                  std::optional<QString> snapshotId);
    void setSearch(const QString& text);
    void setSolutionFilter(const std::optional<QString>& key);
    void setStatusFilter(const std::optional<ExecutionSessionStatus>& status);
    void previousPage();
    void nextPage();

    QList<ExecutionSession> filtered() const;
    bool hasActiveFilters() const;
    int totalPages() const;
    QList<ExecutionSession> pageSessions() const;
    QList<SolutionOption> solutionOptions() const;

    const QList<ExecutionSession>& sessions() const { return _sessions; }
    bool loading() const { return _loading; }
    const std::optional<QString>& error() const { return _error; }
    int page() const { return _page; }
    const std::optional<ExecutionSessionStatus>& statusFilter() const { return _statusFilter; }
    const std::optional<QString>& solutionFilter() const { return _solutionFilter; }
    const QString& search() const { return _search; }
    std::optional<qint64> projectId() const { return _projectId; }
    std::optional<qint64> groupId() const { return _groupId; }
    const std::optional<QString>& snapshotId() const { return _snapshotId; }

    static QString solutionKeyOf(const ExecutionSession& session);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QList<ExecutionSession>> fetchAll();
    void resetToFirstPage();

    std::shared_ptr<SolutionRepository> _repository;
    std::optional<qint64> _projectId;
    std::optional<qint64> _groupId;
    std::optional<QString> _snapshotId;
    QList<ExecutionSession> _sessions;
    bool _loading = true;
    std::optional<QString> _error;
    framework::LatestOnly _generation;
    int _page = 1;
    std::optional<ExecutionSessionStatus> _statusFilter;
    std::optional<QString> _solutionFilter;
    QString _search;
};

// The sessions of the current project and group, or of one snapshot, with their tool progress
// and statuses; a row opens the session's reports or quality review. Reads only.
class SolutionExecutionManagementScreen : public SolutionPaletteScope {
    Q_OBJECT
public:
    SolutionExecutionManagementScreen(std::shared_ptr<const SolutionHost> host,
                                      std::optional<QString> snapshotId, bool embedded,
                                      QWidget* parent = nullptr);

    ExecutionWorkbench* workbench() const { return _workbench; }
    // The row of the current page under the pointer.
    std::optional<int> hoveredRow() const { return _hoveredRow; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void fillSolutionFilter();
    QWidget* buildContent();
    QWidget* buildTable();
    void setHoveredRow(std::optional<int> row);
    void contextChanged();

    std::shared_ptr<const SolutionHost> _host;
    std::optional<QString> _snapshotId;
    bool _embedded;
    bool _started = false;
    ExecutionWorkbench* _workbench;
    QComboBox* _statusBox;
    QComboBox* _solutionBox;
    QLineEdit* _search;
    QWidget* _inlineLoading;
    QLabel* _count;
    SolutionLoadStateView* _content;
    QList<QWidget*> _rows;
    std::optional<int> _hoveredRow;
};

}  // namespace solution
