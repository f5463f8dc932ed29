#include "client/features/export/controllers/export_controller.h"

#include <algorithm>
#include <utility>

#include "client/data/export/export_logging.h"
#include "client/data/project_api.h"
#include "client/data/stores/export_store.h"
#include "framework/platform/fire_and_forget.h"
#include "models/api/export_api.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"

namespace client {

namespace {

constexpr qint64 kQuizConfigType = 7;
constexpr qint64 kFormConfigType = 8;
constexpr qint64 kQuizNavTableType = 10;
constexpr qint64 kFormNavTableType = 7;

void addId(QList<qint64>& ids, qint64 id) {
    if (!ids.contains(id)) ids.append(id);
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

ExportController::ExportController(std::shared_ptr<models::ExportApi> exportApi,
                                   std::shared_ptr<ExportStore> store,
                                   std::shared_ptr<models::ItemConfigApi> itemConfigApi,
                                   std::shared_ptr<ProjectApi> projectApi,
                                   std::shared_ptr<models::SubjectApi> subjectApi)
    : _exportApi(std::move(exportApi)),
      _store(std::move(store)),
      _itemConfigApi(std::move(itemConfigApi)),
      _projectApi(std::move(projectApi)),
      _subjectApi(std::move(subjectApi)) {}

void ExportController::_changed() const {
    if (onChanged) onChanged();
}

void ExportController::_startInBackground(QCoro::Task<> task, const QString& what) {
    auto run = [](std::shared_ptr<ExportController> self, QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            self->_changed();
            throw;
        }
        self->_changed();
    };
    framework::fireAndForget(run(shared_from_this(), std::move(task)), what);
}

QCoro::Task<> ExportController::loadResearchProjects() {
    isLoadingProjects = true;
    projectsError.reset();
    try {
        auto loading = _subjectApi->queryResearchProjectList();
        projects = co_await std::move(loading);
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("加载科研项目失败: ") + errorText(e);
        projectsError = errorText(e);
        isLoadingProjects = false;
        throw;
    }
    isLoadingProjects = false;
}

QCoro::Task<> ExportController::loadResearchGroups(qint64 projectId) {
    isLoadingGroups = true;
    groups.clear();
    selectedGroup.reset();
    try {
        auto loading = _subjectApi->queryResearchGroups(projectId);
        groups = co_await std::move(loading);
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("加载科研小组失败: ") + errorText(e);
        isLoadingGroups = false;
        throw;
    }
    isLoadingGroups = false;
}

void ExportController::onProjectSelected(std::optional<framework::UserProject> project) {
    selectedProject = std::move(project);
    selectedGroup.reset();
    subjects.clear();
    selectedSubjectIds.clear();
    _selectedRecords.clear();
    hasMoreSubjects = true;
    subjectPageFailures = 0;
    currentPage = 1;
    if (selectedProject) {
        _startInBackground(loadResearchGroups(selectedProject->id), QStringLiteral("加载科研小组"));
    }
    _store->setSubjects({});
    _store->updateBaseTimeRange(0, 0);
}

void ExportController::onGroupSelected(std::optional<models::ResearchGroup> group) {
    selectedGroup = std::move(group);
    subjects.clear();
    selectedSubjectIds.clear();
    _selectedRecords.clear();
    hasMoreSubjects = true;
    subjectPageFailures = 0;
    currentPage = 1;
    _store->setSubjects({});
    _store->updateBaseTimeRange(0, 0);
    if (filterByGroupNav) {
        _startInBackground(loadGroupNavConfigs(), QStringLiteral("加载分组导航配置"));
    } else {
        groupNavCategories.clear();
    }
}

QCoro::Task<> ExportController::loadSubjects(bool isRefresh) {
    if (!selectedProject) co_return;
    if (isRefresh) {
        currentPage = 1;
        subjects.clear();
        hasMoreSubjects = true;
        subjectPageFailures = 0;
    }
    if (!hasMoreSubjects || isLoadingSubjects) co_return;
    isLoadingSubjects = true;
    models::SubjectPageFilter filter;
    filter.keyword = subjectKeyword;
    filter.projectId = selectedProject->id;
    filter.size = pageSize;
    try {
        auto loading = _subjectApi->querySubjectPage(
            currentPage, selectedGroup ? selectedGroup->id : -1, std::move(filter));
        const auto page = co_await std::move(loading);
        const QList<models::UserSubject> loaded =
            page.result.value_or(QList<models::UserSubject>());
        if (isRefresh) {
            subjects = loaded;
        } else {
            subjects.append(loaded);
        }
        hasMoreSubjects = page.hasMore();
        ++currentPage;
        subjectPageFailures = 0;
    } catch (const std::exception& e) {
        ++subjectPageFailures;
        qCWarning(lcExport).noquote()
            << QStringLiteral("加载被试列表失败 (第 %1 次): ").arg(subjectPageFailures) +
                   errorText(e);
        isLoadingSubjects = false;
        throw;
    }
    isLoadingSubjects = false;
}

std::optional<int> ExportController::subjectRetryDelayMs() const {
    if (subjectPageFailures < 1 || subjectPageFailures > kSubjectRetries) return std::nullopt;
    return 1000 << (subjectPageFailures - 1);
}

QCoro::Task<> ExportController::retrySubjects() {
    subjectPageFailures = 0;
    auto loading = loadSubjects();
    co_await std::move(loading);
}

void ExportController::onSubjectSearch(const QString& text) {
    subjectKeyword = text;
    _startInBackground(loadSubjects(true), QStringLiteral("加载被试列表"));
}

QList<models::UserSubject> ExportController::filteredSubjects() const {
    const qint64 start = _store->baseStartTime();
    const qint64 end = _store->baseEndTime();
    if (start == 0 && end == 0) return subjects;
    QList<models::UserSubject> out;
    for (const auto& subject : subjects) {
        if (subject.baseTime < 1) continue;
        if (start > 0 && subject.baseTime < start) continue;
        if (end > 0 && subject.baseTime > end) continue;
        out.append(subject);
    }
    return out;
}

QList<models::UserSubject> ExportController::_selectedSubjects() const {
    QList<models::UserSubject> out;
    for (qint64 id : selectedSubjectIds) {
        const auto it = _selectedRecords.constFind(id);
        if (it != _selectedRecords.constEnd()) out.append(*it);
    }
    return out;
}

void ExportController::_handSubjectsToStore() {
    const QList<models::UserSubject> chosen = _selectedSubjects();
    qCDebug(lcExport).noquote() << QStringLiteral(
                                       "📊 toggleSubjectSelection: 准备传递 %1 个被试到 exportStore")
                                       .arg(chosen.size());
    _store->setSubjects(chosen);
}

void ExportController::toggleSubjectSelection(qint64 subjectId, bool selected) {
    qCDebug(lcExport).noquote() << QStringLiteral(
                                       "📊 toggleSubjectSelection: subjectId=%1, selected=%2")
                                       .arg(subjectId)
                                       .arg(selected ? QStringLiteral("true")
                                                     : QStringLiteral("false"));
    if (selected) {
        addId(selectedSubjectIds, subjectId);
        const auto found = std::find_if(subjects.begin(), subjects.end(),
                                        [subjectId](const auto& s) { return s.id == subjectId; });
        if (found != subjects.end()) _selectedRecords.insert(subjectId, *found);
    } else {
        selectedSubjectIds.removeAll(subjectId);
        _selectedRecords.remove(subjectId);
    }
    qCDebug(lcExport).noquote() << QStringLiteral("📊 toggleSubjectSelection: 当前选中 %1 个")
                                       .arg(selectedSubjectIds.size());
    _handSubjectsToStore();
    updateAvailableSchemes();
}

void ExportController::toggleSelectAllSubjects() {
    const QList<models::UserSubject> shown = filteredSubjects();
    const bool allSelected =
        !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [this](const auto& s) {
            return selectedSubjectIds.contains(s.id);
        });
    for (const auto& subject : shown) {
        if (allSelected) {
            selectedSubjectIds.removeAll(subject.id);
            _selectedRecords.remove(subject.id);
        } else {
            addId(selectedSubjectIds, subject.id);
            _selectedRecords.insert(subject.id, subject);
        }
    }
    _handSubjectsToStore();
    updateAvailableSchemes();
}

void ExportController::updateAvailableSchemes() {
    const auto scheme = _store->config().scheme;
    if (selectedSubjectIds.size() == 1) {
        if (scheme != models::ExportScheme::timeSeries) {
            _store->updateScheme(models::ExportScheme::timeSeries);
        }
    } else if (selectedSubjectIds.size() > 1 && scheme == models::ExportScheme::timeSeries) {
        _store->updateScheme(models::ExportScheme::multiSheet);
    }
}

void ExportController::updateBaseTimeRange(qint64 startTime, qint64 endTime) {
    _store->updateBaseTimeRange(startTime, endTime);
    if (!_store->errorMessage()) _pruneControllerSelection();
}

void ExportController::_pruneControllerSelection() {
    const qint64 start = _store->baseStartTime();
    const qint64 end = _store->baseEndTime();
    if (start == 0 && end == 0) return;
    bool removed = false;
    for (qint64 id : QList<qint64>(selectedSubjectIds)) {
        const auto it = _selectedRecords.constFind(id);
        const bool inside = it != _selectedRecords.constEnd() && it->baseTime >= 1 &&
                            (start <= 0 || it->baseTime >= start) &&
                            (end <= 0 || it->baseTime <= end);
        if (inside) continue;
        selectedSubjectIds.removeAll(id);
        _selectedRecords.remove(id);
        removed = true;
    }
    // The scheme stays as chosen: pruning is not a choice of subjects.
    if (removed) _handSubjectsToStore();
}

QCoro::Task<> ExportController::loadQuizDataTypes() {
    return _loadConfigs(kQuizConfigType, quizConfigs, isLoadingQuizzes, quizError,
                        QStringLiteral("加载问卷数据类型失败: "));
}

QCoro::Task<> ExportController::loadFormDataTypes() {
    return _loadConfigs(kFormConfigType, formConfigs, isLoadingForms, formError,
                        QStringLiteral("加载表单数据类型失败: "));
}

QCoro::Task<> ExportController::_loadConfigs(qint64 configType,
                                             QList<framework::ChatConfig>& configs, bool& loading,
                                             std::optional<QString>& error, QString failure) {
    loading = true;
    error.reset();
    try {
        auto request = _itemConfigApi->queryConfigResSimples(configType);
        configs = co_await std::move(request);
    } catch (const std::exception& e) {
        error = errorText(e);
        qCWarning(lcExport).noquote() << failure + errorText(e);
    }
    loading = false;
}

QCoro::Task<> ExportController::loadGroupNavConfigs() {
    const quint64 generation = ++_navGeneration;
    groupNavCategories.clear();
    const QList<models::ResearchGroup> walked =
        selectedGroup ? QList<models::ResearchGroup>{*selectedGroup} : groups;
    try {
        for (const auto& group : walked) {
            for (qint64 navId : {group.subjectNavId, group.researchNavId}) {
                if (navId <= 0) continue;
                auto loading = _projectApi->queryResearchSchedule(navId);
                const QList<framework::NavCategory> categories = co_await std::move(loading);
                // A newer load (another group) owns the list now.
                if (generation != _navGeneration) co_return;
                groupNavCategories.append(categories);
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("加载分组导航配置失败: ") + errorText(e);
    }
}

void ExportController::toggleFilterMode(bool byGroup) {
    filterByGroupNav = byGroup;
    if (byGroup) _startInBackground(loadGroupNavConfigs(), QStringLiteral("加载分组导航配置"));
}

QList<framework::ChatConfig> ExportController::_buildConfigsFromNav(qint64 tableType) const {
    QList<framework::ChatConfig> out;
    QList<qint64> seen;
    for (const auto& category : groupNavCategories) {
        for (const auto& entry : category.list) {
            if (!entry.jsonId || *entry.jsonId <= 0) continue;
            if (!entry.tableType || *entry.tableType != tableType) continue;
            if (seen.contains(*entry.jsonId)) continue;
            seen.append(*entry.jsonId);
            framework::ChatConfig config;
            config.id = *entry.jsonId;
            config.name = entry.text;
            config.img = entry.img;
            out.append(config);
        }
    }
    return out;
}

QList<framework::ChatConfig> ExportController::filteredQuizConfigs() const {
    if (filterByGroupNav && !groupNavCategories.isEmpty())
        return _buildConfigsFromNav(kQuizNavTableType);
    return quizConfigs;
}

QList<framework::ChatConfig> ExportController::filteredFormConfigs() const {
    if (filterByGroupNav && !groupNavCategories.isEmpty())
        return _buildConfigsFromNav(kFormNavTableType);
    return formConfigs;
}

QCoro::Task<> ExportController::fetchQuizMetadata(QList<qint64> ids) {
    try {
        models::MetadataRequest request{ids};
        auto loading = _exportApi->queryQuizMetadataList(std::move(request));
        for (const auto& meta : co_await std::move(loading)) quizMetadata.insert(meta.jsonId, meta);
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("查询问卷元数据失败: ") + errorText(e);
        throw;
    }
}

QCoro::Task<> ExportController::fetchFormMetadata(QList<qint64> ids) {
    try {
        models::MetadataRequest request{ids};
        auto loading = _exportApi->queryFormMetadataList(std::move(request));
        for (const auto& meta : co_await std::move(loading)) formMetadata.insert(meta.jsonId, meta);
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("查询表单元数据失败: ") + errorText(e);
        throw;
    }
}

void ExportController::toggleQuizSelection(qint64 id, bool selected) {
    _toggleConfig(selectedQuizIds, id, selected, &ExportController::fetchQuizMetadata,
                  QStringLiteral("查询问卷元数据"));
}

void ExportController::toggleFormSelection(qint64 id, bool selected) {
    _toggleConfig(selectedFormIds, id, selected, &ExportController::fetchFormMetadata,
                  QStringLiteral("查询表单元数据"));
}

void ExportController::_toggleConfig(QList<qint64>& selectedIds, qint64 id, bool selected,
                                     QCoro::Task<> (ExportController::*fetch)(QList<qint64>),
                                     const QString& what) {
    if (selected) {
        addId(selectedIds, id);
        _startInBackground((this->*fetch)({id}), what);
    } else {
        selectedIds.removeAll(id);
    }
    updateExportStoreDataTypes();
}

void ExportController::toggleSelectAllQuizzes() {
    _toggleSelectAllConfigs(filteredQuizConfigs(), selectedQuizIds,
                            &ExportController::fetchQuizMetadata, QStringLiteral("查询问卷元数据"));
}

void ExportController::toggleSelectAllForms() {
    _toggleSelectAllConfigs(filteredFormConfigs(), selectedFormIds,
                            &ExportController::fetchFormMetadata, QStringLiteral("查询表单元数据"));
}

void ExportController::_toggleSelectAllConfigs(
    const QList<framework::ChatConfig>& offered, QList<qint64>& selected,
    QCoro::Task<> (ExportController::*fetch)(QList<qint64>), const QString& what) {
    const bool all = std::all_of(offered.begin(), offered.end(),
                                 [&selected](const auto& c) { return selected.contains(c.id); });
    QList<qint64> ids;
    for (const auto& config : offered) ids.append(config.id);
    for (qint64 id : ids) {
        if (all) {
            selected.removeAll(id);
        } else {
            addId(selected, id);
        }
    }
    if (!all && !ids.isEmpty()) _startInBackground((this->*fetch)(ids), what);
    updateExportStoreDataTypes();
}

void ExportController::updateExportStoreDataTypes() {
    _store->setQuizIds(selectedQuizIds);
    _store->setFormIds(selectedFormIds);
}

QCoro::Task<> ExportController::loadPatientDataTypes() {
    patientDataTypes = PatientDataTypeOption::options();
    co_return;
}

QCoro::Task<> ExportController::loadDeviceHealthDataTypes() {
    deviceHealthDataTypes = DeviceHealthDataTypeOption::implementedOptions();
    co_return;
}

QCoro::Task<> ExportController::fetchPatientMetadata() {
    if (selectedPatientDataTypes.isEmpty()) co_return;
    isLoadingPatientMetadata = true;
    try {
        auto loading = _exportApi->queryOraPatientMetadata();
        const auto list = co_await std::move(loading);
        patientMetadata.clear();
        for (const auto& meta : list) patientMetadata.insert(meta.type, meta);
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("查询患者元数据失败: ") + errorText(e);
    }
    isLoadingPatientMetadata = false;
}

QCoro::Task<> ExportController::fetchDeviceHealthMetadata() {
    if (selectedDeviceHealthDataTypes.isEmpty()) co_return;
    isLoadingDeviceHealthMetadata = true;
    try {
        auto loading = _exportApi->queryDeviceHealthMetadata();
        const auto list = co_await std::move(loading);
        deviceHealthMetadata.clear();
        for (const auto& meta : list) deviceHealthMetadata.insert(meta.type, meta);
    } catch (const std::exception& e) {
        qCWarning(lcExport).noquote() << QStringLiteral("查询设备健康元数据失败: ") + errorText(e);
    }
    isLoadingDeviceHealthMetadata = false;
}

void ExportController::togglePatientDataType(qint64 type, bool selected) {
    if (selected) {
        addId(selectedPatientDataTypes, type);
        _startInBackground(fetchPatientMetadata(), QStringLiteral("查询患者元数据"));
    } else {
        selectedPatientDataTypes.removeAll(type);
    }
    _store->setPatientDataTypes(selectedPatientDataTypes);
}

void ExportController::toggleDeviceHealthDataType(qint64 type, bool selected) {
    if (selected) {
        addId(selectedDeviceHealthDataTypes, type);
        _startInBackground(fetchDeviceHealthMetadata(), QStringLiteral("查询设备健康元数据"));
    } else {
        selectedDeviceHealthDataTypes.removeAll(type);
    }
    _store->setDeviceHealthDataTypes(selectedDeviceHealthDataTypes);
}

void ExportController::toggleSelectAllPatientDataTypes() {
    const auto& options = PatientDataTypeOption::options();
    if (selectedPatientDataTypes.size() == options.size()) {
        selectedPatientDataTypes.clear();
    } else {
        for (const auto& option : options) addId(selectedPatientDataTypes, option.code);
        _startInBackground(fetchPatientMetadata(), QStringLiteral("查询患者元数据"));
    }
    _store->setPatientDataTypes(selectedPatientDataTypes);
}

void ExportController::toggleSelectAllDeviceHealthDataTypes() {
    const QList<qint64>& implemented = implementedDeviceDataTypes();
    const bool all = std::all_of(implemented.begin(), implemented.end(), [this](qint64 code) {
        return selectedDeviceHealthDataTypes.contains(code);
    });
    if (all) {
        selectedDeviceHealthDataTypes.clear();
    } else {
        for (qint64 code : implemented) addId(selectedDeviceHealthDataTypes, code);
        _startInBackground(fetchDeviceHealthMetadata(), QStringLiteral("查询设备健康元数据"));
    }
    _store->setDeviceHealthDataTypes(selectedDeviceHealthDataTypes);
}

void ExportController::reset() {
    selectedProject.reset();
    selectedGroup.reset();
    subjects.clear();
    selectedSubjectIds.clear();
    _selectedRecords.clear();
    selectedQuizIds.clear();
    selectedFormIds.clear();
    selectedPatientDataTypes.clear();
    selectedDeviceHealthDataTypes.clear();
    quizMetadata.clear();
    formMetadata.clear();
    patientMetadata.clear();
    deviceHealthMetadata.clear();
    filterByGroupNav = true;
    ++_navGeneration;
    groupNavCategories.clear();
    hasMoreSubjects = true;
    subjectPageFailures = 0;
    currentPage = 1;
    _store->reset();
}

}  // namespace client
