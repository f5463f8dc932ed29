#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "client/data/stores/export_data_types.h"
#include "framework/models/chat/chat_config.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/user/user_project.h"
#include "models/export/export_metadata.h"
#include "models/research/research_group.h"
#include "models/research/user_subject.h"

namespace models {
class ExportApi;
class ItemConfigApi;
class SubjectApi;
}  // namespace models

namespace client {

class ExportStore;
class ProjectApi;

// The export page's choices: what it offers (projects, groups, pages of subjects, the tenant's
// questionnaires and forms or those of a group's navigation, clinical and device types with
// their metadata) and what is selected. After every change of a selection the whole selection
// is written into the store, and the scheme is kept in step with the number of subjects. Loads
// that the page does not await call `onChanged` when they end, so the page can show them.
// Selected subjects are kept beside the loaded list, so a new search does not drop them.
// Owned through a shared_ptr: a load running in the background keeps it alive until it ends;
// the page clears onChanged when it goes. UI thread.
class ExportController : public std::enable_shared_from_this<ExportController> {
public:
    ExportController(std::shared_ptr<models::ExportApi> exportApi,
                     std::shared_ptr<ExportStore> store,
                     std::shared_ptr<models::ItemConfigApi> itemConfigApi,
                     std::shared_ptr<ProjectApi> projectApi,
                     std::shared_ptr<models::SubjectApi> subjectApi);

    std::function<void()> onChanged;

    // Fail when the list cannot be loaded, keeping the cause in projectsError until the next
    // load starts; the flag is cleared either way.
    QCoro::Task<> loadResearchProjects();
    QCoro::Task<> loadResearchGroups(qint64 projectId);
    void onProjectSelected(std::optional<framework::UserProject> project);
    void onGroupSelected(std::optional<models::ResearchGroup> group);  // none: all groups

    // The next page of 20 (from page 1 with isRefresh); nothing without a project, while a page
    // loads, or after the last page. A failure counts in subjectPageFailures (a success or a
    // refresh clears it) and is rethrown.
    QCoro::Task<> loadSubjects(bool isRefresh = false);
    // The pause before the next try after failed pages: 1, 2, 4, 8 and 16 s for the first five
    // failures in a row; none before a failure and after that many, when paging has stopped
    // until retrySubjects.
    std::optional<int> subjectRetryDelayMs() const;
    bool subjectPagingStopped() const { return subjectPageFailures > kSubjectRetries; }
    // Clears the failures and asks for the page again.
    QCoro::Task<> retrySubjects();
    void onSubjectSearch(const QString& text);
    // The loaded subjects inside the store's enrolment window (both bounds inclusive).
    QList<models::UserSubject> filteredSubjects() const;
    void toggleSubjectSelection(qint64 subjectId, bool selected);
    void toggleSelectAllSubjects();
    void updateAvailableSchemes();
    // 0 opens a side; an accepted window drops the selected subjects outside it (or without
    // an enrolment time) and keeps the scheme as it is.
    void updateBaseTimeRange(qint64 startTime, qint64 endTime);

    // Never fail: a failure goes into quizError / formError.
    QCoro::Task<> loadQuizDataTypes();
    QCoro::Task<> loadFormDataTypes();
    // Never fails: a failure stops the walk and keeps what was appended.
    QCoro::Task<> loadGroupNavConfigs();
    void toggleFilterMode(bool byGroup);
    QList<framework::ChatConfig> filteredQuizConfigs() const;
    QList<framework::ChatConfig> filteredFormConfigs() const;
    // Fail when the metadata cannot be loaded; the map keeps what it had.
    QCoro::Task<> fetchQuizMetadata(QList<qint64> ids);
    QCoro::Task<> fetchFormMetadata(QList<qint64> ids);
    void toggleQuizSelection(qint64 id, bool selected);
    void toggleFormSelection(qint64 id, bool selected);
    void toggleSelectAllQuizzes();
    void toggleSelectAllForms();
    void updateExportStoreDataTypes();

    QCoro::Task<> loadPatientDataTypes();
    QCoro::Task<> loadDeviceHealthDataTypes();
    // Never fail; nothing without a selected type.
    QCoro::Task<> fetchPatientMetadata();
    QCoro::Task<> fetchDeviceHealthMetadata();
    void togglePatientDataType(qint64 type, bool selected);
    void toggleDeviceHealthDataType(qint64 type, bool selected);
    void toggleSelectAllPatientDataTypes();
    void toggleSelectAllDeviceHealthDataTypes();

    // Forgets every selection and resets the store; the loaded lists stay.
    void reset();

    QList<framework::UserProject> projects;
    QList<models::ResearchGroup> groups;
    std::optional<framework::UserProject> selectedProject;
    std::optional<models::ResearchGroup> selectedGroup;
    bool isLoadingProjects = false;
    std::optional<QString> projectsError;
    bool isLoadingGroups = false;
    QList<models::UserSubject> subjects;
    QList<qint64> selectedSubjectIds;  // selection order
    bool isLoadingSubjects = false;
    bool hasMoreSubjects = true;
    static constexpr int kSubjectRetries = 5;
    int subjectPageFailures = 0;  // in a row
    int currentPage = 1;
    int pageSize = 20;
    QString subjectKeyword;
    QList<framework::ChatConfig> quizConfigs;
    QList<framework::ChatConfig> formConfigs;
    bool isLoadingQuizzes = false;
    bool isLoadingForms = false;
    std::optional<QString> quizError;
    std::optional<QString> formError;
    QList<qint64> selectedQuizIds;
    QList<qint64> selectedFormIds;
    QHash<qint64, models::QuizMetadata> quizMetadata;
    QHash<qint64, models::FormMetadata> formMetadata;
    QList<PatientDataTypeOption> patientDataTypes;
    QList<qint64> selectedPatientDataTypes;
    bool isLoadingPatientMetadata = false;
    QHash<qint64, models::DataTypeMetadataVO> patientMetadata;
    QList<DeviceHealthDataTypeOption> deviceHealthDataTypes;
    QList<qint64> selectedDeviceHealthDataTypes;
    bool isLoadingDeviceHealthMetadata = false;
    QHash<qint64, models::DataTypeMetadataVO> deviceHealthMetadata;
    bool filterByGroupNav = true;
    QList<framework::NavCategory> groupNavCategories;

    ExportStore& store() const { return *_store; }

private:
    QList<framework::ChatConfig> _buildConfigsFromNav(qint64 tableType) const;
    void _pruneControllerSelection();
    // The records of the selected subjects, in selection order, for the store.
    QList<models::UserSubject> _selectedSubjects() const;
    void _handSubjectsToStore();
    void _changed() const;
    // One config list's load: `loading` while it runs, `error` (and the log, after `failure`)
    // when it fails.
    QCoro::Task<> _loadConfigs(qint64 configType, QList<framework::ChatConfig>& configs,
                               bool& loading, std::optional<QString>& error, QString failure);
    // Adds or removes one config; fetches the metadata of an added one.
    void _toggleConfig(QList<qint64>& selectedIds, qint64 id, bool selected,
                       QCoro::Task<> (ExportController::*fetch)(QList<qint64>),
                       const QString& what);
    // Selects every offered config, or clears them when all are selected already; fetches the
    // metadata of a new selection.
    void _toggleSelectAllConfigs(const QList<framework::ChatConfig>& offered,
                                 QList<qint64>& selected,
                                 QCoro::Task<> (ExportController::*fetch)(QList<qint64>),
                                 const QString& what);
    // Starts a load nobody awaits; its failure is logged as non-fatal, then the page refreshes.
    void _startInBackground(QCoro::Task<> task, const QString& what);

    std::shared_ptr<models::ExportApi> _exportApi;
    std::shared_ptr<ExportStore> _store;
    std::shared_ptr<models::ItemConfigApi> _itemConfigApi;
    std::shared_ptr<ProjectApi> _projectApi;
    std::shared_ptr<models::SubjectApi> _subjectApi;
    QHash<qint64, models::UserSubject> _selectedRecords;  // by id, kept across searches
    // Bumped by each navigation load: an older one appends nothing more.
    quint64 _navGeneration = 0;
};

}  // namespace client
