#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"
#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "agent_benches/scholar/sync/scholar_sync_state.h"
#include "models/research/research_group.h"
#include "models/research/user_subject.h"

namespace models {
class SubjectApi;
}

namespace client {

class ProjectStore;
class ScholarSyncStore;

// The listed subjects, one row each, for a VirtualListView (key, revision and kind roles); a
// row's status is the store's, so an applied snapshot refreshes only the rows whose item changed.
class ScholarSyncSubjectModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SubjectRole = Qt::UserRole + 1, SubjectIdRole };

    explicit ScholarSyncSubjectModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<models::UserSubject>& subjects() const { return _subjects; }
    void replace(QList<models::UserSubject> subjects);
    // dataChanged for the rows of these subject ids (ids not listed are skipped).
    void subjectsChanged(const QList<qint64>& subjectIds);

private:
    QList<models::UserSubject> _subjects;
    QList<int> _revisions;
    QHash<qint64, QList<int>> _rowsById;  // a subject may be listed twice
};

// What the data sync dialog shows for the page's project: its groups, the subjects of one group,
// the sync job it follows and the persisted sync records. Jobs belong to the sync service and
// outlive the store; a new store follows the workspace's latest job again. UI thread only.
class ScholarSyncStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(qint64 selectedGroupId READ selectedGroupId NOTIFY selectedGroupIdChanged)
    Q_PROPERTY(bool subjectsLoading READ subjectsLoading NOTIFY subjectsLoadingChanged)
    Q_PROPERTY(QString activeJobId READ activeJobIdText NOTIFY activeJobIdChanged)

public:
    using BindingResolver =
        std::function<QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding>()>;
    // The subjects of a group (0: the whole project) of a project.
    using SubjectsLoader =
        std::function<QCoro::Task<QList<models::UserSubject>>(qint64 groupId, qint64 projectId)>;

    struct Services {
        std::shared_ptr<agent_benches::ScholarSubjectSyncService> sync;
        std::shared_ptr<ProjectStore> projects;
        SubjectsLoader loadSubjects;
    };

    static constexpr int kFlushIntervalMs = 120;
    static constexpr qint64 kSubjectPageSize = 36;

    ScholarSyncStore(Services services, BindingResolver resolveBinding, QObject* parent = nullptr);
    // Detaches from the followed job; the job goes on in the service.
    ~ScholarSyncStore() override;

    // Every page of the group's subjects, in the server's order, 36 at a time.
    static SubjectsLoader defaultSubjectsLoader(std::shared_ptr<models::SubjectApi> api);

    bool loading() const { return _loading; }
    const QString& error() const { return _error; }
    const QList<models::ResearchGroup>& groups() const { return _groups; }
    qint64 selectedGroupId() const { return _selectedGroupId; }
    ScholarSyncSubjectModel* subjectModel() const { return _subjects; }
    const QList<models::UserSubject>& subjects() const { return _subjects->subjects(); }
    bool subjectsLoading() const { return _subjectsLoading; }
    const std::optional<agent_benches::ScholarSubjectSyncSnapshot>& snapshot() const {
        return _snapshot;
    }
    const std::optional<QString>& activeJobId() const { return _activeJobId; }
    const QHash<qint64, agent_benches::ScholarSubjectSyncRecord>& persisted() const {
        return _persisted;
    }
    bool isBound() const { return _binding.has_value(); }

    QCoro::Task<> initialize();
    QCoro::Task<> selectGroup(qint64 groupId);
    QCoro::Task<> loadSubjects();
    QCoro::Task<> syncSubjects(QList<models::UserSubject> subjects);
    QCoro::Task<> reloadPersisted();
    // Started, not awaited; a failure is logged.
    void syncCurrentList();
    void syncSubject(const models::UserSubject& subject);
    // Cancels the whole followed job while the subject's item is still waiting or running.
    void cancelForSubject(qint64 subjectId);

    // None without a snapshot or when the subject is not in the followed job.
    std::optional<agent_benches::SubjectSyncItem> runningItem(qint64 subjectId) const;
    bool canCancel(qint64 subjectId) const;
    bool canSync(qint64 subjectId) const { return !canCancel(subjectId); }

    // The nine observable values, one "name: value" line each, for diagnostics.
    QString toString() const;

Q_SIGNALS:
    void loadingChanged();
    void errorChanged();
    void groupsChanged();
    void selectedGroupIdChanged();
    void subjectsLoadingChanged();
    void snapshotChanged();
    void activeJobIdChanged();
    void persistedChanged();

private:
    QString activeJobIdText() const { return _activeJobId.value_or(QString()); }
    void setLoading(bool value);
    void setError(const QString& text);
    void setSubjectsLoading(bool value);
    void subscribeJob(const QString& jobId);
    void unsubscribeJob();
    void onSnapshot(const agent_benches::ScholarSubjectSyncSnapshot& snapshot);
    void flushSnapshot();
    void resubscribeRunningJob();

    Services _services;
    BindingResolver _resolveBinding;
    std::optional<agent_benches::ScholarBenchWorkspaceBinding> _binding;

    bool _loading = false;
    QString _error;
    QList<models::ResearchGroup> _groups;
    qint64 _selectedGroupId = 0;
    ScholarSyncSubjectModel* _subjects;
    bool _subjectsLoading = false;
    std::optional<agent_benches::ScholarSubjectSyncSnapshot> _snapshot;
    std::optional<QString> _activeJobId;
    QHash<qint64, agent_benches::ScholarSubjectSyncRecord> _persisted;

    qint64 _jobSequence = 0;
    QMetaObject::Connection _snapshotConnection;
    QMetaObject::Connection _closedConnection;
    QTimer _flushTimer;
    std::optional<agent_benches::ScholarSubjectSyncSnapshot> _pending;
    QHash<qint64, agent_benches::SubjectSyncItem> _runningItems;
};

}  // namespace client
