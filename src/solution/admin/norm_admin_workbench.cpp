#include "solution/admin/norm_admin_workbench.h"

#include <exception>
#include <stdexcept>

#include "framework/platform/owner_bound.h"
#include "solution/admin/solution_admin_repository.h"

namespace solution {

namespace {

std::optional<QString> filterText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

bool sameNorm(const NormAdminRecord& a, const NormAdminRecord& b) {
    return a.normId == b.normId && a.version == b.version;
}

// The call's value, or none when it failed: the screen shows its own text for every failure.
template <class T>
QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> task) {
    try {
        co_return co_await std::move(task);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

}  // namespace

NormAdminWorkbench::NormAdminWorkbench(std::shared_ptr<SolutionAdminRepository> repository,
                                       std::optional<qint64> projectId,
                                       std::optional<qint64> groupId, QObject* parent)
    : QObject(parent),
      _repository(std::move(repository)),
      _projectId(projectId),
      _groupId(groupId) {}

void NormAdminWorkbench::start() {
    if (std::exchange(_started, true)) return;
    ConfigurationCapabilityQuery query{.projectId = _projectId, .groupId = _groupId};
    framework::bindTo(
        this, attempt(_repository->listCapabilities(query)),
        [this](std::optional<QList<ConfigurationCapability>> list) {
            _capabilityLoading = false;
            if (!list) {
                _capabilityFailed = true;
                Q_EMIT changed();
                return;
            }
            ConfigurationCapability norms;
            norms.module = ConfigurationModule::norms;
            for (const ConfigurationCapability& entry : *list) {
                if (entry.module == ConfigurationModule::norms) {
                    norms = entry;
                    break;
                }
            }
            _capability = norms;
            Q_EMIT changed();
            if (canRead()) startList();
        },
        QStringLiteral("Loading the norm administration capability"));
}

std::optional<QString> NormAdminWorkbench::capabilityMessage() const {
    if (_capabilityLoading) return QStringLiteral("配置能力加载中");
    if (_capabilityFailed) return QStringLiteral("配置能力加载失败");
    if (!canRead()) return QStringLiteral("当前账号无权限访问常模管理");
    return std::nullopt;
}

QString NormAdminWorkbench::capabilityStatus() const {
    if (_capabilityLoading) return QStringLiteral("加载中");
    if (_capabilityFailed) return QStringLiteral("服务端错误");
    if (!canRead()) return QStringLiteral("无权限");
    return QStringLiteral("可查看");
}

QString NormAdminWorkbench::writeDisabledReason() const {
    if (_capability && _capability->reason) {
        const QString reason = _capability->reason->trimmed();
        if (!reason.isEmpty()) return reason;
    }
    return QStringLiteral("管理写接口尚未接入");
}

qint64 NormAdminWorkbench::pageCount() const {
    if (_total <= 0) return 1;
    return (_total + kPageSize - 1) / kPageSize;
}

NormAdminQuery NormAdminWorkbench::queryFromFilters() const {
    NormAdminQuery query(_page);
    query.toolId = filterText(_filters.toolId);
    query.metricId = filterText(_filters.metricId);
    query.version = filterText(_filters.version);
    query.scene = filterText(_filters.scene);
    query.keyword = filterText(_filters.keyword);
    query.lifecycleStatus = _filters.lifecycle;
    return query;
}

void NormAdminWorkbench::loadList(NormAdminQuery query, std::function<void()> done) {
    if (!canRead()) return;
    const auto ticket = _listTickets.ticket();
    _listLoading = true;
    _listError.reset();
    Q_EMIT changed();
    framework::bindTo(
        this, attempt(_repository->listNorms(std::move(query))),
        [this, ticket, done = std::move(done)](std::optional<SolutionPage<NormAdminRecord>> page) {
            if (_listTickets.isCurrent(ticket)) {
                _listLoading = false;
                if (page) {
                    _records = std::move(page->records);
                    _page = page->pageInfo.current;
                    _total = page->pageInfo.total;
                } else {
                    _listError = QStringLiteral("常模列表加载失败");
                }
                Q_EMIT changed();
            }
            if (done) done();
        },
        QStringLiteral("Loading the norm list"));
}

void NormAdminWorkbench::startList(std::function<void()> done) {
    if (_page < 1) _page = 1;  // a reply gave a page below 1: start over from the first
    loadList(queryFromFilters(), std::move(done));
}

void NormAdminWorkbench::applyFilters() {
    closeDetailIfNeeded();
    if (!canRead()) return;
    _page = 1;
    startList();
}

void NormAdminWorkbench::resetFilters() {
    _filters = {};
    closeDetailIfNeeded();
    _page = 1;
    Q_EMIT changed();
    if (canRead()) startList();
}

void NormAdminWorkbench::refresh() {
    if (canRead()) startList();
}

void NormAdminWorkbench::previousPage() {
    if (_page <= 1) return;
    --_page;
    startList();
}

void NormAdminWorkbench::nextPage() {
    if (_page >= pageCount()) return;
    ++_page;
    startList();
}

void NormAdminWorkbench::openDetail(const NormAdminRecord& row) {
    if (!canRead()) return;
    _selected = row;
    _detailOpen = true;
    _loadedDetail.reset();
    _detailError.reset();
    _detailLoading = true;
    Q_EMIT changed();
    loadDetail(row);
}

void NormAdminWorkbench::loadDetail(const NormAdminRecord& row) {
    if (!canRead()) return;
    const auto ticket = _detailTickets.ticket();
    NormAdminDetailQuery query{.normId = row.normId, .version = row.version};
    framework::bindTo(
        this, attempt(_repository->getNorm(std::move(query))),
        [this, ticket](std::optional<NormAdminRecord> detail) {
            if (!_detailTickets.isCurrent(ticket)) return;
            _detailLoading = false;
            if (detail) {
                _loadedDetail = std::move(*detail);
            } else {
                _detailError = QStringLiteral("常模详情加载失败");
            }
            Q_EMIT changed();
        },
        QStringLiteral("Loading a norm's detail"));
}

void NormAdminWorkbench::retryDetail() {
    if (!_selected) return;
    _detailLoading = true;
    _detailError.reset();
    Q_EMIT changed();
    loadDetail(*_selected);
}

void NormAdminWorkbench::closeDetail() {
    _detailTickets.invalidate();
    _detailOpen = false;
    _selected.reset();
    _loadedDetail.reset();
    _detailError.reset();
    _detailLoading = false;
    _mutationError.reset();
    Q_EMIT changed();
}

void NormAdminWorkbench::closeDetailIfNeeded() {
    if (!_detailOpen && !_selected) return;
    _detailTickets.invalidate();
    _detailOpen = false;
    _selected.reset();
    _loadedDetail.reset();
    _detailLoading = false;
    Q_EMIT changed();
}

std::optional<NormAdminRecord> NormAdminWorkbench::detailRecord() const {
    if (!_selected) return std::nullopt;
    if (_loadedDetail && sameNorm(*_loadedDetail, *_selected)) return _loadedDetail;
    return _selected;
}

bool NormAdminWorkbench::isRowSelected(const NormAdminRecord& row) const {
    return _detailOpen && _selected && sameNorm(row, *_selected);
}

void NormAdminWorkbench::openNewEditor() {
    if (!canEdit()) return;
    _editorRecord.reset();
    _editorOpen = true;
    Q_EMIT changed();
}

void NormAdminWorkbench::openEditorFor(const NormAdminRecord& record) {
    if (!canEdit() || record.lifecycleStatus != NormLifecycleStatus::draft) return;
    _editorRecord = record;
    _editorOpen = true;
    Q_EMIT changed();
}

void NormAdminWorkbench::closeEditor() {
    _editorOpen = false;
    _editorRecord.reset();
    Q_EMIT changed();
}

QCoro::Task<> NormAdminWorkbench::submitDraft(NormAdminDraftFields fields) {
    // Requests and calls are named: g++ 12 destroys a temporary argument of a coroutine call
    // inside co_await twice.
    if (!_editorRecord) {
        CreateNormAdminRequest request{std::move(fields)};
        auto call = _repository->createNorm(std::move(request));
        co_await std::move(call);
        co_return;
    }
    const QString normId = _editorRecord->normId.trimmed();
    if (normId.isEmpty()) throw std::invalid_argument("normId");
    UpdateNormAdminRequest request{normId, std::move(fields)};
    auto call = _repository->updateNorm(std::move(request));
    co_await std::move(call);
}

void NormAdminWorkbench::onEditorSaved() {
    closeEditor();
    closeDetailIfNeeded();
    startList([this] { Q_EMIT notice(QStringLiteral("常模草稿已保存")); });
}

bool NormAdminWorkbench::mayPublish(const NormAdminRecord& record) const {
    return canPublish() && record.lifecycleStatus == NormLifecycleStatus::draft;
}

bool NormAdminWorkbench::mayDisable(const NormAdminRecord& record) const {
    return canPublish() && record.lifecycleStatus == NormLifecycleStatus::published;
}

void NormAdminWorkbench::settleMutation(bool succeeded, const QString& success,
                                        const QString& failure) {
    _mutating = false;
    if (!succeeded) {
        _mutationError = failure;
        Q_EMIT changed();
        return;
    }
    Q_EMIT notice(success);
    Q_EMIT changed();
    closeDetail();
    startList();
}

void NormAdminWorkbench::publish(const NormAdminRecord& record, const QString& note) {
    if (!mayPublish(record)) return;
    const QString trimmed = note.trimmed();
    _mutating = true;
    _mutationError.reset();
    Q_EMIT changed();
    auto call = [](std::shared_ptr<SolutionAdminRepository> repository,
                   PublishNormAdminRequest request) -> QCoro::Task<bool> {
        auto published = attempt(repository->publishNorm(std::move(request)));
        const auto result = co_await std::move(published);
        co_return result.has_value();
    };
    std::optional<PublishNormAdminRequest> request;
    try {
        request.emplace(record.normId, record.version,
                        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    } catch (const std::invalid_argument&) {
        settleMutation(false, {}, QStringLiteral("发布失败，请重试"));
        return;
    }
    framework::bindTo(
        this, call(_repository, std::move(*request)),
        [this](bool done) {
            settleMutation(done, QStringLiteral("常模已发布"), QStringLiteral("发布失败，请重试"));
        },
        QStringLiteral("Publishing a norm"));
}

void NormAdminWorkbench::disable(const NormAdminRecord& record, const QString& reason) {
    const QString trimmed = reason.trimmed();
    if (!mayDisable(record) || trimmed.isEmpty()) return;
    _mutating = true;
    _mutationError.reset();
    Q_EMIT changed();
    auto call = [](std::shared_ptr<SolutionAdminRepository> repository,
                   DisableNormAdminRequest request) -> QCoro::Task<bool> {
        auto disabled = attempt(repository->disableNorm(std::move(request)));
        const auto result = co_await std::move(disabled);
        co_return result.has_value();
    };
    std::optional<DisableNormAdminRequest> request;
    try {
        request.emplace(record.normId, record.version, trimmed);
    } catch (const std::invalid_argument&) {
        settleMutation(false, {}, QStringLiteral("停用失败，请重试"));
        return;
    }
    framework::bindTo(
        this, call(_repository, std::move(*request)),
        [this](bool done) {
            settleMutation(done, QStringLiteral("常模已停用"), QStringLiteral("停用失败，请重试"));
        },
        QStringLiteral("Disabling a norm"));
}

}  // namespace solution
