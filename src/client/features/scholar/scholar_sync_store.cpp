#include "client/features/scholar/scholar_sync_store.h"

#include <QDateTime>
#include <QSet>
#include <cmath>
#include <exception>

#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "client/data/stores/project_store.h"
#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/task_outcome.h"
#include "framework/platform/virtual_list_view.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

using agent_benches::ScholarSubjectSyncSnapshot;
using agent_benches::SubjectSyncItem;
using agent_benches::SubjectSyncPhase;

using framework::outcomeOf;
template <class T>
using SyncOutcome = framework::TaskOutcome<T>;

bool sameItem(const SubjectSyncItem& a, const SubjectSyncItem& b) {
    return a.target == b.target && a.phase == b.phase && a.progress == b.progress &&
           a.syncedTypes == b.syncedTypes && a.message == b.message && a.startedAt == b.startedAt &&
           a.completedAt == b.completedAt;
}

QString phaseName(SubjectSyncPhase phase) {
    switch (phase) {
        case SubjectSyncPhase::queued:
            return QStringLiteral("queued");
        case SubjectSyncPhase::checking:
            return QStringLiteral("checking");
        case SubjectSyncPhase::syncing:
            return QStringLiteral("syncing");
        case SubjectSyncPhase::synced:
            return QStringLiteral("synced");
        case SubjectSyncPhase::partial:
            return QStringLiteral("partial");
        case SubjectSyncPhase::failed:
            return QStringLiteral("failed");
        case SubjectSyncPhase::cancelled:
            break;
    }
    return QStringLiteral("cancelled");
}

// The page count of a reply; a page size or total the server left out ends the paging.
qint64 pageCountOf(const framework::PageInfo& page, qint64 current) {
    if (page.size <= 0 || page.total <= 0) return current;
    return std::max<qint64>(1, qint64(std::ceil(double(page.total) / double(page.size))));
}

// Every page of the group's subjects. A coroutine of its own: a capturing lambda's captures live
// in the lambda, which the store may destroy while a page is still on its way.
QCoro::Task<QList<models::UserSubject>> allSubjects(std::shared_ptr<models::SubjectApi> api,
                                                    qint64 groupId, qint64 projectId) {
    QList<models::UserSubject> subjects;
    models::SubjectPageFilter filter;
    filter.projectId = projectId;
    filter.size = ScholarSyncStore::kSubjectPageSize;
    for (qint64 current = 1;; ++current) {
        const framework::PageResult<models::UserSubject> page =
            co_await api->querySubjectPage(current, groupId, filter);
        if (page.isEmpty()) break;
        subjects.append(*page.result);
        if (current >= pageCountOf(page.page, current)) break;
    }
    co_return subjects;
}

}  // namespace

ScholarSyncSubjectModel::ScholarSyncSubjectModel(QObject* parent) : QAbstractListModel(parent) {}

int ScholarSyncSubjectModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_subjects.size());
}

QVariant ScholarSyncSubjectModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _subjects.size()) return {};
    const models::UserSubject& subject = _subjects.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return subject.name;
        case SubjectIdRole:
            return subject.id;
        case SubjectRole:
            return QVariant::fromValue(subject);
        case framework::VirtualListView::KeyRole:
            // Unique also when the server lists a subject twice.
            return QStringLiteral("%1#%2").arg(subject.id).arg(index.row());
        case framework::VirtualListView::RevisionRole:
            return _revisions.at(index.row());
        case framework::VirtualListView::KindRole:
            return 0;
        default:
            return {};
    }
}

void ScholarSyncSubjectModel::replace(QList<models::UserSubject> subjects) {
    beginResetModel();
    _subjects = std::move(subjects);
    _revisions = QList<int>(_subjects.size(), 0);
    _rowsById.clear();
    for (int row = 0; row < _subjects.size(); ++row) _rowsById[_subjects.at(row).id].append(row);
    endResetModel();
}

void ScholarSyncSubjectModel::subjectsChanged(const QList<qint64>& subjectIds) {
    for (const qint64 id : subjectIds) {
        for (const int row : _rowsById.value(id)) {
            ++_revisions[row];
            const QModelIndex at = index(row);
            Q_EMIT dataChanged(at, at);
        }
    }
}

ScholarSyncStore::ScholarSyncStore(Services services, BindingResolver resolveBinding,
                                   QObject* parent)
    : QObject(parent),
      _services(std::move(services)),
      _resolveBinding(std::move(resolveBinding)),
      _subjects(new ScholarSyncSubjectModel(this)) {
    _flushTimer.setSingleShot(true);
    _flushTimer.setInterval(kFlushIntervalMs);
    connect(&_flushTimer, &QTimer::timeout, this, &ScholarSyncStore::flushSnapshot);
}

ScholarSyncStore::~ScholarSyncStore() {
    unsubscribeJob();
    _flushTimer.stop();
    _pending.reset();
}

ScholarSyncStore::SubjectsLoader ScholarSyncStore::defaultSubjectsLoader(
    std::shared_ptr<models::SubjectApi> api) {
    return [api](qint64 groupId, qint64 projectId) { return allSubjects(api, groupId, projectId); };
}

void ScholarSyncStore::setLoading(bool value) {
    if (_loading == value) return;
    _loading = value;
    Q_EMIT loadingChanged();
}

void ScholarSyncStore::setError(const QString& text) {
    if (_error == text) return;
    _error = text;
    Q_EMIT errorChanged();
}

void ScholarSyncStore::setSubjectsLoading(bool value) {
    if (_subjectsLoading == value) return;
    _subjectsLoading = value;
    Q_EMIT subjectsLoadingChanged();
}

QCoro::Task<> ScholarSyncStore::initialize() {
    setLoading(true);
    setError({});
    // Each step continues only while the store is there; `here` says it was.
    bool here = false;
    std::exception_ptr failure;
    co_await framework::bindAwait(
        this, outcomeOf(_resolveBinding()),
        [this, &here, &failure](SyncOutcome<agent_benches::ScholarBenchWorkspaceBinding> resolved) {
            here = true;
            failure = resolved.error;
            if (resolved.value) _binding = std::move(*resolved.value);
        });
    if (!here) co_return;
    if (!failure) {
        here = false;
        co_await framework::bindAwait(this, outcomeOf(reloadPersisted()),
                                      [&here, &failure](SyncOutcome<bool> reloaded) {
                                          here = true;
                                          failure = reloaded.error;
                                      });
        if (!here) co_return;
    }
    if (!failure) {
        QList<models::ResearchGroup> groups;
        for (const models::ResearchGroup& group : _services.projects->researchGroups()) {
            if (group.projectId == _binding->subject.profileId) groups.append(group);
        }
        _groups = std::move(groups);
        Q_EMIT groupsChanged();
        resubscribeRunningJob();
        here = false;
        co_await framework::bindAwait(this, outcomeOf(loadSubjects()),
                                      [&here, &failure](SyncOutcome<bool> loaded) {
                                          here = true;
                                          failure = loaded.error;
                                      });
        if (!here) co_return;
    }
    if (failure) setError(framework::errorText(failure));
    setLoading(false);
}

QCoro::Task<> ScholarSyncStore::selectGroup(qint64 groupId) {
    if (_selectedGroupId != groupId) {
        _selectedGroupId = groupId;
        Q_EMIT selectedGroupIdChanged();
    }
    co_await loadSubjects();
}

QCoro::Task<> ScholarSyncStore::loadSubjects() {
    if (!_binding) co_return;
    setSubjectsLoading(true);
    co_await framework::bindAwait(
        this, outcomeOf(_services.loadSubjects(_selectedGroupId, _binding->subject.profileId)),
        [this](SyncOutcome<QList<models::UserSubject>> loaded) {
            if (loaded.error) {
                setError(framework::errorText(loaded.error));
            } else {
                _subjects->replace(std::move(*loaded.value));
            }
            setSubjectsLoading(false);
        });
}

QCoro::Task<> ScholarSyncStore::syncSubjects(QList<models::UserSubject> subjects) {
    if (!_binding || subjects.isEmpty()) co_return;
    setError({});
    ++_jobSequence;
    const QString jobId = QStringLiteral("scholar-sync-%1-%2")
                              .arg(_jobSequence)
                              .arg(QDateTime::currentMSecsSinceEpoch());
    QList<agent_benches::SubjectSyncTarget> targets;
    targets.reserve(subjects.size());
    for (const models::UserSubject& subject : std::as_const(subjects)) {
        targets.append({.subjectId = subject.id,
                        .groupId = subject.groupId,
                        .subjectNo = subject.subjectNo.value_or(QString()),
                        .subjectName = subject.name,
                        .groupName = subject.groupName.value_or(QString())});
    }
    // The service registers the job before its first suspension, so it can be followed at once.
    QCoro::Task<agent_benches::SubjectSyncJobResult> job = _services.sync->sync(
        jobId, _binding->subject.profileId, _binding->workspacePath, std::move(targets));
    subscribeJob(jobId);
    bool here = false;
    co_await framework::bindAwait(
        this, outcomeOf(std::move(job)),
        [this, &here](SyncOutcome<agent_benches::SubjectSyncJobResult> ended) {
            here = true;
            if (ended.error) setError(framework::errorText(ended.error));
        });
    if (!here) co_return;
    co_await reloadPersisted();
}

QCoro::Task<> ScholarSyncStore::reloadPersisted() {
    if (!_binding) co_return;
    const agent_benches::ScholarSyncStateStore states;
    std::exception_ptr failure;
    co_await framework::bindAwait(
        this, outcomeOf(states.load(_binding->workspacePath)),
        [this,
         &failure](SyncOutcome<std::optional<agent_benches::ScholarSyncStateDocument>> loaded) {
            if (loaded.error) {
                try {
                    std::rethrow_exception(loaded.error);
                } catch (const agent_benches::ScholarSyncException& e) {
                    setError(e.code());
                } catch (...) {
                    failure = loaded.error;
                }
                return;
            }
            QHash<qint64, agent_benches::ScholarSubjectSyncRecord> records;
            if (*loaded.value) {
                for (const auto& [id, record] : (*loaded.value)->subjects)
                    records.insert(id, record);
            }
            QList<qint64> changed;
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                if (_persisted.value(it.key()) != it.value()) changed.append(it.key());
            }
            for (auto it = _persisted.cbegin(); it != _persisted.cend(); ++it) {
                if (!records.contains(it.key())) changed.append(it.key());
            }
            _persisted = std::move(records);
            Q_EMIT persistedChanged();
            _subjects->subjectsChanged(changed);
        });
    if (failure) std::rethrow_exception(failure);
}

void ScholarSyncStore::syncCurrentList() {
    framework::fireAndForget(syncSubjects(subjects()), QStringLiteral("syncing the subject list"));
}

void ScholarSyncStore::syncSubject(const models::UserSubject& subject) {
    framework::fireAndForget(syncSubjects({subject}), QStringLiteral("syncing a subject"));
}

void ScholarSyncStore::cancelForSubject(qint64 subjectId) {
    if (!canCancel(subjectId) || !_activeJobId) return;
    _services.sync->cancel(*_activeJobId);
}

std::optional<SubjectSyncItem> ScholarSyncStore::runningItem(qint64 subjectId) const {
    if (!_snapshot) return std::nullopt;
    const auto it = _runningItems.constFind(subjectId);
    if (it == _runningItems.constEnd()) return std::nullopt;
    return *it;
}

bool ScholarSyncStore::canCancel(qint64 subjectId) const {
    const std::optional<SubjectSyncItem> item = runningItem(subjectId);
    return item &&
           (item->phase == SubjectSyncPhase::queued || item->phase == SubjectSyncPhase::checking ||
            item->phase == SubjectSyncPhase::syncing);
}

void ScholarSyncStore::subscribeJob(const QString& jobId) {
    unsubscribeJob();
    if (_activeJobId != jobId) {
        _activeJobId = jobId;
        Q_EMIT activeJobIdChanged();
    }
    agent_benches::ScholarSubjectSyncService* service = _services.sync.get();
    _snapshotConnection =
        connect(service, &agent_benches::ScholarSubjectSyncService::snapshotPublished, this,
                [this, jobId](const QString& id, const ScholarSubjectSyncSnapshot& snapshot) {
                    if (id == jobId) onSnapshot(snapshot);
                });
    _closedConnection = connect(service, &agent_benches::ScholarSubjectSyncService::jobClosed, this,
                                [this, jobId](const QString& id) {
                                    if (id == jobId) flushSnapshot();
                                });
    // The job's current state first; a job that has already ended shows its outcome at once.
    const std::optional<agent_benches::ScholarSyncJobWatch> watch = service->watchJob(jobId);
    if (!watch) return;
    onSnapshot(watch->current);
    if (!watch->open) {
        unsubscribeJob();
        flushSnapshot();
    }
}

void ScholarSyncStore::unsubscribeJob() {
    disconnect(_snapshotConnection);
    disconnect(_closedConnection);
}

void ScholarSyncStore::onSnapshot(const ScholarSubjectSyncSnapshot& snapshot) {
    _pending = snapshot;
    // Not restarted by later snapshots: a steady stream still gets applied every interval.
    if (!_flushTimer.isActive()) _flushTimer.start();
}

void ScholarSyncStore::flushSnapshot() {
    _flushTimer.stop();
    if (!_pending) return;
    ScholarSubjectSyncSnapshot snapshot = std::move(*_pending);
    _pending.reset();
    QHash<qint64, SubjectSyncItem> items;
    for (const SubjectSyncItem& item : std::as_const(snapshot.items)) {
        items.insert(item.target.subjectId, item);
    }
    QList<qint64> changed;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const auto before = _runningItems.constFind(it.key());
        if (before == _runningItems.constEnd() || !sameItem(*before, it.value())) {
            changed.append(it.key());
        }
    }
    for (auto it = _runningItems.cbegin(); it != _runningItems.cend(); ++it) {
        if (!items.contains(it.key())) changed.append(it.key());
    }
    _snapshot = std::move(snapshot);
    _runningItems = std::move(items);
    Q_EMIT snapshotChanged();
    _subjects->subjectsChanged(changed);
}

void ScholarSyncStore::resubscribeRunningJob() {
    if (!_binding) return;
    const std::optional<QString> latest =
        _services.sync->latestJobId(_binding->subject.profileId, _binding->workspacePath);
    if (latest) subscribeJob(*latest);
}

QString ScholarSyncStore::toString() const {
    QStringList groups;
    for (const models::ResearchGroup& group : _groups) groups << group.name;
    QStringList subjectNames;
    for (const models::UserSubject& subject : subjects()) subjectNames << subject.name;
    QString snapshotText = QStringLiteral("none");
    if (_snapshot) {
        QStringList items;
        for (const SubjectSyncItem& item : _snapshot->items) {
            items << item.target.key() + u'=' + phaseName(item.phase);
        }
        snapshotText = QStringLiteral("%1 [%2]").arg(_snapshot->progress).arg(items.join(u','));
    }
    QStringList persistedIds;
    for (auto it = _persisted.cbegin(); it != _persisted.cend(); ++it) {
        persistedIds << QString::number(it.key());
    }
    persistedIds.sort();
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QStringList{
        QStringLiteral("loading: ") + flag(_loading),
        QStringLiteral("error: ") + _error,
        QStringLiteral("groups: ") + groups.join(u','),
        QStringLiteral("selectedGroupId: ") + QString::number(_selectedGroupId),
        QStringLiteral("subjects: ") + subjectNames.join(u','),
        QStringLiteral("subjectsLoading: ") + flag(_subjectsLoading),
        QStringLiteral("snapshot: ") + snapshotText,
        QStringLiteral("activeJobId: ") + _activeJobId.value_or(QStringLiteral("none")),
        QStringLiteral("persisted: ") + persistedIds.join(u','),
    }
        .join(u'\n');
}

}  // namespace client
