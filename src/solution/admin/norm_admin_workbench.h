#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/latest_only.h"
#include "solution/admin/norm_admin_records.h"

namespace solution {

class SolutionAdminRepository;

// The five text filters and the lifecycle filter of the norm list, as typed.
struct NormAdminFilters {
    QString toolId;
    QString metricId;
    QString version;
    QString scene;
    QString keyword;
    std::optional<NormLifecycleStatus> lifecycle;
};

// The state of the norm administration screen: the account's capability for norms (asked for
// once), one page of 20 norms under the filters, the detail and editor drawers, publishing and
// disabling. Every reply is applied only while the workbench lives; a list or detail reply that
// an earlier request answers after a later one is dropped. Failures become the screen's own
// texts; no server text reaches them, except the editor's save error (its caller's). UI thread.
class NormAdminWorkbench : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    NormAdminWorkbench(std::shared_ptr<SolutionAdminRepository> repository,
                       std::optional<qint64> projectId, std::optional<qint64> groupId,
                       QObject* parent = nullptr);

    // The capability request; later calls do nothing.
    void start();

    // The filters the next list request reads; nothing loads.
    void setFilters(NormAdminFilters filters) { _filters = std::move(filters); }
    const NormAdminFilters& filters() const { return _filters; }
    void applyFilters();
    void resetFilters();
    void refresh();
    void previousPage();
    void nextPage();

    void openDetail(const NormAdminRecord& row);
    void retryDetail();
    void closeDetail();

    void openNewEditor();
    void openEditorFor(const NormAdminRecord& record);
    void closeEditor();
    // Creates the draft without an edited record, else updates it; fails with the call's
    // failure (a blank norm id of the edited record: std::invalid_argument).
    QCoro::Task<> submitDraft(NormAdminDraftFields fields);
    // After a successful save: closes both drawers and reloads; "常模草稿已保存" once the reload
    // has ended, also when it failed.
    void onEditorSaved();

    // Publishing needs the publish right and a draft; the note is trimmed, blank sends none.
    void publish(const NormAdminRecord& record, const QString& note);
    // Disabling needs the publish right, a published norm and a reason that is not blank.
    void disable(const NormAdminRecord& record, const QString& reason);
    bool mayPublish(const NormAdminRecord& record) const;
    bool mayDisable(const NormAdminRecord& record) const;

    bool canRead() const { return _capability && _capability->canRead; }
    bool canEdit() const { return canRead() && _capability->canEdit; }
    bool canPublish() const { return canRead() && _capability->canPublish; }
    bool capabilityLoading() const { return _capabilityLoading; }
    bool capabilityFailed() const { return _capabilityFailed; }
    // "配置能力加载中", "配置能力加载失败", "当前账号无权限访问常模管理" or none.
    std::optional<QString> capabilityMessage() const;
    // "加载中", "服务端错误", "无权限" or "可查看".
    QString capabilityStatus() const;
    // The capability's reason, else "管理写接口尚未接入".
    QString writeDisabledReason() const;

    const QList<NormAdminRecord>& records() const { return _records; }
    bool listLoading() const { return _listLoading; }
    const std::optional<QString>& listError() const { return _listError; }
    qint64 page() const { return _page; }
    qint64 total() const { return _total; }
    qint64 pageCount() const;

    bool detailOpen() const { return _detailOpen && _selected.has_value(); }
    const std::optional<NormAdminRecord>& selected() const { return _selected; }
    // The loaded detail when it is the selected row's, else the row.
    std::optional<NormAdminRecord> detailRecord() const;
    bool isRowSelected(const NormAdminRecord& row) const;
    bool detailLoading() const { return _detailLoading; }
    const std::optional<QString>& detailError() const { return _detailError; }
    const std::optional<QString>& mutationError() const { return _mutationError; }
    bool mutating() const { return _mutating; }

    bool editorOpen() const { return _editorOpen; }
    const std::optional<NormAdminRecord>& editorRecord() const { return _editorRecord; }

Q_SIGNALS:
    void changed();
    // A short confirmation for a snack bar.
    void notice(const QString& text);

private:
    NormAdminQuery queryFromFilters() const;
    // `done` runs once the reply has been applied or dropped, while the workbench lives.
    void loadList(NormAdminQuery query, std::function<void()> done = {});
    void startList(std::function<void()> done = {});
    void loadDetail(const NormAdminRecord& row);
    void closeDetailIfNeeded();
    void settleMutation(bool succeeded, const QString& success, const QString& failure);

    std::shared_ptr<SolutionAdminRepository> _repository;
    std::optional<qint64> _projectId;
    std::optional<qint64> _groupId;
    bool _started = false;

    NormAdminFilters _filters;
    std::optional<ConfigurationCapability> _capability;
    bool _capabilityLoading = true;
    bool _capabilityFailed = false;

    QList<NormAdminRecord> _records;
    bool _listLoading = false;
    std::optional<QString> _listError;
    qint64 _page = 1;
    qint64 _total = 0;
    framework::LatestOnly _listTickets;

    std::optional<NormAdminRecord> _selected;
    std::optional<NormAdminRecord> _loadedDetail;
    bool _detailOpen = false;
    bool _detailLoading = false;
    std::optional<QString> _detailError;
    framework::LatestOnly _detailTickets;

    std::optional<NormAdminRecord> _editorRecord;
    bool _editorOpen = false;
    std::optional<QString> _mutationError;
    bool _mutating = false;
};

}  // namespace solution
