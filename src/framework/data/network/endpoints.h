#pragma once

#include <QString>
#include <chrono>

namespace framework {

// Full URLs of the REST operations. Every entry is built from the current base URL on each use,
// so an environment change reaches all of them at once and no call goes to the previous host
// with the new environment's token.
QString apiUrl(QStringView path);
QString uploadUrl(QStringView path);

class Endpoints {
public:
    static constexpr std::chrono::milliseconds connectionTimeout{10000};
    static constexpr std::chrono::milliseconds receiveTimeout{30000};

    // Login, token and account
    static QString sendSms() { return apiUrl(u"/auth/sendSms"); }
    static QString verifySms() { return apiUrl(u"/auth/verifySms"); }
    static QString loginByPwd() { return apiUrl(u"/auth/loginByPwd"); }
    static QString registerByPwd() { return apiUrl(u"/auth/registerByPwd"); }
    static QString refreshToken() { return apiUrl(u"/auth/refreshToken"); }
    static QString verifyPassword() { return apiUrl(u"/auth/verifyPassword"); }
    static QString queryMyPermission() { return apiUrl(u"/auth/queryMyPermission"); }
    static QString queryUserStatus() { return apiUrl(u"/auth/queryUserStatus"); }
    static QString appInit() { return apiUrl(u"/index/init"); }
    static QString checkAuth() { return apiUrl(u"/auth/checkH5Auth"); }
    static QString loginByAccount() { return apiUrl(u"/workbench/hospital/loginByAccount"); }

    // Items, tenants and configuration
    static QString queryAllMerchantConfig() { return apiUrl(u"/item/queryAllMerchantConfig"); }
    static QString checkUpgrade() { return apiUrl(u"/item/checkUpgrade"); }
    static QString createToolsJson() { return apiUrl(u"/item/createToolsJson"); }
    static QString forkToolsJson() { return apiUrl(u"/item/forkToolsJson"); }
    static QString getToolsJson() { return apiUrl(u"/item/getToolsJson"); }
    static QString queryConfigResSimples() { return apiUrl(u"/item/queryConfigResSimples"); }
    static QString queryConfigResources() { return apiUrl(u"/item/queryConfigResources"); }
    static QString queryEmbedding() { return apiUrl(u"/item/queryEmbedding"); }
    static QString queryIdEmbeddings() { return apiUrl(u"/item/queryIdEmbeddings"); }
    static QString queryMerchantConfig() { return apiUrl(u"/item/queryMerchantConfig"); }
    static QString queryMyToolsJsonPage() { return apiUrl(u"/item/queryMyToolsJsonPage"); }
    static QString queryNavJsonInfo() { return apiUrl(u"/item/queryNavJsonInfo"); }
    static QString queryNavSimpleList() { return apiUrl(u"/item/queryNavSimpleList"); }
    static QString submitToolsJsonReview() { return apiUrl(u"/item/submitToolsJsonReview"); }
    static QString updateToolsJson() { return apiUrl(u"/item/updateToolsJson"); }
    static QString getOssToken() { return apiUrl(u"/item/oss/getOssToken"); }
    static QString libraryQueryResources(int typeCode, int subTypeCode) {
        return apiUrl(QStringLiteral("/item/queryResources/%1/%2").arg(typeCode).arg(subTypeCode));
    }
    static QString libraryQueryQuizConfigResource(qint64 id) {
        return apiUrl(QStringLiteral("/item/queryQuizConfigResource/%1").arg(id));
    }
    static QString libraryQueryToolsResource(qint64 id) {
        return apiUrl(QStringLiteral("/item/queryToolsResource/%1").arg(id));
    }

    // User data, tasks, sessions and devices
    static QString addComment() { return apiUrl(u"/user/addComment"); }
    static QString addDeviceInfo() { return apiUrl(u"/user/addDeviceInfo"); }
    static QString addUserTask() { return apiUrl(u"/user/addUserTask"); }
    static QString changeUserTaskStatus() { return apiUrl(u"/user/changeUserTaskStatus"); }
    static QString changeUserTaskStatusAll() { return apiUrl(u"/user/changeUserTaskStatusAll"); }
    static QString deleteUserSession() { return apiUrl(u"/user/deleteUserSession"); }
    static QString getOssFilePath() { return apiUrl(u"/user/getOssFilePath"); }
    static QString getServerTime() { return apiUrl(u"/user/getServerTime"); }
    static QString queryComments() { return apiUrl(u"/user/queryComments"); }
    static QString queryDeviceHealthMetadata() {
        return apiUrl(u"/user/queryDeviceHealthMetadata");
    }
    static QString queryDeviceHistory() { return apiUrl(u"/user/queryDeviceHistory"); }
    static QString queryDeviceInfo() { return apiUrl(u"/user/queryDeviceInfo"); }
    static QString queryDeviceMergeData() { return apiUrl(u"/user/queryDeviceMergeData"); }
    static QString queryDeviceMergeDataDetail() {
        return apiUrl(u"/user/queryDeviceMergeDataDetail");
    }
    static QString queryDevicePage() { return apiUrl(u"/user/queryDevicePage"); }
    static QString queryExpertInfo() { return apiUrl(u"/user/queryExpertInfo"); }
    static QString queryFormMetadataList() { return apiUrl(u"/user/queryFormMetadataList"); }
    static QString queryGroupFormList() { return apiUrl(u"/user/queryGroupFormList"); }
    static QString queryGroupQuizList() { return apiUrl(u"/user/queryGroupQuizList"); }
    static QString queryMultiDeviceHealthTableRows() {
        return apiUrl(u"/user/queryMultiDeviceHealthTableRows");
    }
    static QString queryQuizMetadataList() { return apiUrl(u"/user/queryQuizMetadataList"); }
    static QString querySimpleUserDataByJsonIds() {
        return apiUrl(u"/user/querySimpleUserDataByJsonIds");
    }
    static QString queryTaskStatusList() { return apiUrl(u"/user/queryTaskStatusList"); }
    static QString queryUserFormList() { return apiUrl(u"/user/queryUserFormList"); }
    static QString queryUserMergeDaily() { return apiUrl(u"/user/queryUserMergeDaily"); }
    static QString queryUserMergeTask() { return apiUrl(u"/user/queryUserMergeTask"); }
    static QString queryUserQuizDataDetails() { return apiUrl(u"/user/queryUserQuizDataDetails"); }
    static QString queryUserQuizList() { return apiUrl(u"/user/queryUserQuizList"); }
    static QString queryUserSession() { return apiUrl(u"/user/queryUserSession"); }
    static QString queryUserSessionByUuid() { return apiUrl(u"/user/queryUserSessionByUuid"); }
    static QString queryUserSessionPage() { return apiUrl(u"/user/queryUserSessionPage"); }
    static QString queryUserTaskPage() { return apiUrl(u"/user/queryUserTaskPage"); }
    static QString queryUserTaskPageWithUndoneCnt() {
        return apiUrl(u"/user/queryUserTaskPageWithUndoneCnt");
    }
    static QString resetDevice() { return apiUrl(u"/user/resetDevice"); }
    static QString saveQuizReport() { return apiUrl(u"/user/saveQuizReport"); }
    static QString saveUserSession() { return apiUrl(u"/user/saveUserSession"); }
    static QString settle() { return apiUrl(u"/user/settle"); }
    static QString updateDeviceInfo() { return apiUrl(u"/user/updateDeviceInfo"); }
    static QString updateHtpReport() { return apiUrl(u"/user/updateHtpReport"); }
    static QString updateNickName() { return apiUrl(u"/user/updateNickName"); }
    static QString queryUserListByStatus() { return apiUrl(u"/user/queryUserList"); }
    static QString queryUserReportDetail() { return apiUrl(u"/user/report_detail"); }
    static QString reportDeviceTransferTime() { return apiUrl(u"/user/reportTransferTime"); }
    static QString reportDynamicHR() { return apiUrl(u"/user/reportDeviceDynamicHeart"); }
    static QString reportStaticHR() { return apiUrl(u"/user/reportDeviceStaticHeart"); }
    static QString reportHRV() { return apiUrl(u"/user/reportDeviceHrv"); }
    static QString reportSleep() { return apiUrl(u"/user/reportDeviceSleep"); }
    static QString reportSpo2Record() { return apiUrl(u"/user/reportDeviceBloodOxygen"); }
    static QString reportStepDetail() { return apiUrl(u"/user/reportDeviceStepDetail"); }
    static QString reportTotalStep() { return apiUrl(u"/user/reportDeviceTotalStep"); }
    static QString reportTemperatureRecord() { return apiUrl(u"/user/reportDeviceTemperature"); }

    // Workbench: studio
    static QString addStudioAgent() { return apiUrl(u"/workbench/addStudioAgent"); }
    static QString addStudioDataset() { return apiUrl(u"/workbench/addStudioDataset"); }
    static QString addStudioTemplate() { return apiUrl(u"/workbench/addStudioTemplate"); }
    static QString globalCodeExist() { return apiUrl(u"/workbench/globalCodeExist"); }
    static QString queryMerchantStudioAgents() {
        return apiUrl(u"/workbench/queryMerchantStudioAgents");
    }
    static QString queryStudioAgent() { return apiUrl(u"/workbench/queryStudioAgent"); }
    static QString queryStudioDataset() { return apiUrl(u"/workbench/queryStudioDataset"); }
    static QString queryStudioDatasets() { return apiUrl(u"/workbench/queryStudioDatasets"); }
    static QString queryStudioResources() { return apiUrl(u"/workbench/queryStudioResources"); }
    static QString queryStudioTemplate() { return apiUrl(u"/workbench/queryStudioTemplate"); }
    static QString queryStudioTemplateNodes() {
        return apiUrl(u"/workbench/queryStudioTemplateNodes");
    }
    static QString queryStudioTemplates() { return apiUrl(u"/workbench/queryStudioTemplates"); }
    static QString queryStudioTemplatesByType() {
        return apiUrl(u"/workbench/queryStudioTemplatesByType");
    }
    static QString queryTaskTimerList() { return apiUrl(u"/workbench/queryTaskTimerList"); }
    static QString queryTaskTriggerList() { return apiUrl(u"/workbench/queryTaskTriggerList"); }
    static QString reviewStudioAgent() { return apiUrl(u"/workbench/reviewStudioAgent"); }
    static QString updateStudioAgentInterval() {
        return apiUrl(u"/workbench/updateStudioAgentInterval");
    }
    static QString updateStudioAgentStatus() {
        return apiUrl(u"/workbench/updateStudioAgentStatus");
    }
    static QString updateStudioAgentSubscribe() {
        return apiUrl(u"/workbench/updateStudioAgentSubscribe");
    }
    static QString updateStudioAgentTask() { return apiUrl(u"/workbench/updateStudioAgentTask"); }
    static QString updateStudioAgentTemplate() {
        return apiUrl(u"/workbench/updateStudioAgentTemplate");
    }
    static QString updateStudioAgentTriggers() {
        return apiUrl(u"/workbench/updateStudioAgentTriggers");
    }
    static QString updateStudioResource() { return apiUrl(u"/workbench/updateStudioResource"); }
    static QString updateStudioTemplateNodes() {
        return apiUrl(u"/workbench/updateStudioTemplateNodes");
    }
    static QString updateStudioTemplateStatus() {
        return apiUrl(u"/workbench/updateStudioTemplateStatus");
    }

    // Workbench: tasks
    static QString distributeSingleTask() { return apiUrl(u"/workbench/distributeSingleTask"); }
    static QString distributeSubjectTask() { return apiUrl(u"/workbench/distributeSubjectTask"); }
    static QString distributeUserGroupTask() {
        return apiUrl(u"/workbench/distributeUserGroupTask");
    }
    static QString downloadSubjectData() { return apiUrl(u"/workbench/downloadSubjectData"); }
    static QString getTaskSchedule() { return apiUrl(u"/workbench/getTaskSchedule"); }
    static QString gptCompletionsPage() { return apiUrl(u"/workbench/gptCompletionsPage"); }

    // Workbench: personal agents
    static QString pullMurnDreamSync() { return apiUrl(u"/workbench/pullMurnDreamSync"); }
    static QString pushMurnDreamSync() { return apiUrl(u"/workbench/pushMurnDreamSync"); }
    static QString queryMurnActivityList() { return apiUrl(u"/workbench/queryMurnActivityList"); }
    static QString queryMurnConfig() { return apiUrl(u"/workbench/queryMurnConfig"); }
    static QString queryMurnMemoryList() { return apiUrl(u"/workbench/queryMurnMemoryList"); }
    static QString queryMurnProfileList() { return apiUrl(u"/workbench/queryMurnProfileList"); }
    static QString saveMurnActivity() { return apiUrl(u"/workbench/saveMurnActivity"); }
    static QString saveMurnConfig() { return apiUrl(u"/workbench/saveMurnConfig"); }
    static QString saveMurnMemory() { return apiUrl(u"/workbench/saveMurnMemory"); }
    static QString saveMurnProfile() { return apiUrl(u"/workbench/saveMurnProfile"); }

    // Workbench: hospital records
    static QString patientDetail() { return apiUrl(u"/workbench/patientDetail"); }
    static QString patientPage() { return apiUrl(u"/workbench/patientPage"); }
    static QString patientRating() { return apiUrl(u"/workbench/patientRating"); }
    static QString updatePatientCode() { return apiUrl(u"/workbench/updatePatientCode"); }
    static QString queryAdmissionRecord() { return apiUrl(u"/workbench/queryAdmissionRecord"); }
    static QString queryOraOutPatientRecordsSimple() {
        return apiUrl(u"/workbench/queryOraOutPatientRecordsSimple");
    }
    static QString queryOraPatientAdmissionsSimple() {
        return apiUrl(u"/workbench/queryOraPatientAdmissionsSimple");
    }
    static QString queryOraPatientDiagnosesSimple() {
        return apiUrl(u"/workbench/queryOraPatientDiagnosesSimple");
    }
    static QString queryOraPatientDischargesSimple() {
        return apiUrl(u"/workbench/queryOraPatientDischargesSimple");
    }
    static QString queryOraPatientExamsSimple() {
        return apiUrl(u"/workbench/queryOraPatientExamsSimple");
    }
    static QString queryOraPatientMetadata() {
        return apiUrl(u"/workbench/queryOraPatientMetadata");
    }
    static QString queryOraPatientOrdersSimple() {
        return apiUrl(u"/workbench/queryOraPatientOrdersSimple");
    }
    static QString queryOraPatientPage() { return apiUrl(u"/workbench/queryOraPatientPage"); }
    static QString queryOraPatientProcessesSimple() {
        return apiUrl(u"/workbench/queryOraPatientProcessesSimple");
    }
    static QString queryOraPatientProfile() { return apiUrl(u"/workbench/queryOraPatientProfile"); }
    static QString queryOraPatientProfileSimple() {
        return apiUrl(u"/workbench/queryOraPatientProfileSimple");
    }
    static QString queryOraPatientTestsSimple() {
        return apiUrl(u"/workbench/queryOraPatientTestsSimple");
    }
    static QString queryOraPatientVisitsSimple() {
        return apiUrl(u"/workbench/queryOraPatientVisitsSimple");
    }
    static QString queryOraPatientsTableRows() {
        return apiUrl(u"/workbench/queryOraPatientsTableRows");
    }
    static QString queryOutPatientPage() { return apiUrl(u"/workbench/queryOutPatientPage"); }

    // Workbench: inquiry and scoring
    static QString recordInquiryDelete() { return apiUrl(u"/workbench/recordInquiryDelete"); }
    static QString recordInquiryPage() { return apiUrl(u"/workbench/recordInquiryPage"); }
    static QString recordInquirySave() { return apiUrl(u"/workbench/recordInquirySave"); }
    static QString recordInquiryUpdate() { return apiUrl(u"/workbench/recordInquiryUpdate"); }
    static QString recordScoring() { return apiUrl(u"/workbench/recordScoring"); }
    static QString recordScoringList() { return apiUrl(u"/workbench/recordScoringList"); }
    static QString recordScoringListSimple() {
        return apiUrl(u"/workbench/recordScoringListSimple");
    }
    static QString recordScoringPage() { return apiUrl(u"/workbench/recordScoringPage"); }
    static QString autoScoringList() { return apiUrl(u"/workbench/autoScoringList"); }
    static QString scoringInputDelete() { return apiUrl(u"/workbench/scoringInputDelete"); }
    static QString scoringManualDelete() { return apiUrl(u"/workbench/scoringManualDelete"); }
    static QString queryScoringConfig() { return apiUrl(u"/workbench/queryScoringConfig"); }

    // Workbench: package resources
    static QString zareveQueryResources() { return apiUrl(u"/workbench/queryZareveResources"); }
    static QString zareveQueryResourceSyncReceipt() {
        return apiUrl(u"/workbench/queryZareveResourceSyncReceipt");
    }
    static QString zareveSyncResourceDraft() {
        return apiUrl(u"/workbench/syncZareveResourceDraft");
    }
};

// Research projects, groups, subjects and schedules.
class ResearchEndpoints {
public:
    static QString addResearchMember() { return apiUrl(u"/workbench/addResearchMember"); }
    static QString bindClinicalToSubject() { return apiUrl(u"/workbench/bindClinicalToSubject"); }
    static QString changeGroupName() { return apiUrl(u"/workbench/changeGroupName"); }
    static QString changeTaskGroupDefault() { return apiUrl(u"/workbench/changeTaskGroupDefault"); }
    static QString changeTaskGroupStatus() { return apiUrl(u"/workbench/changeTaskGroupStatus"); }
    static QString createResearchGroup() { return apiUrl(u"/workbench/createResearchGroup"); }
    static QString createResearchProject() { return apiUrl(u"/workbench/createResearchProject"); }
    static QString createUserSubject() { return apiUrl(u"/workbench/createUserSubject"); }
    static QString deleteResearchMember() { return apiUrl(u"/workbench/deleteResearchMember"); }
    static QString deleteTaskBoard() { return apiUrl(u"/workbench/deleteTaskBoard"); }
    static QString downloadSubjectCollect() { return apiUrl(u"/workbench/downloadSubjectCollect"); }
    static QString hideSubjectCollect() { return apiUrl(u"/workbench/hideSubjectCollect"); }
    static QString queryAdmissionPage() { return apiUrl(u"/workbench/queryAdmissionPage"); }
    static QString queryClinicalSubjects() { return apiUrl(u"/workbench/queryClinicalSubjects"); }
    static QString queryCollectPage() { return apiUrl(u"/workbench/queryCollectPage"); }
    static QString queryCompareData() { return apiUrl(u"/workbench/queryCompareData"); }
    static QString queryGroupTaskBoard() { return apiUrl(u"/workbench/queryGroupTaskBoard"); }
    static QString queryCompareDatasets() { return apiUrl(u"/workbench/queryCompareDatasets"); }
    static QString queryResearchGroups() { return apiUrl(u"/workbench/queryResearchGroups"); }
    static QString queryResearchMembers() { return apiUrl(u"/workbench/queryResearchMembers"); }
    static QString queryResearchProjectDetail() {
        return apiUrl(u"/workbench/queryResearchProjectDetail");
    }
    static QString queryResearchProjectList() {
        return apiUrl(u"/workbench/queryResearchProjectList");
    }
    static QString queryResearchSchedule() { return apiUrl(u"/workbench/queryResearchSchedule"); }
    static QString queryResearchTaskGroup() { return apiUrl(u"/workbench/queryResearchTaskGroup"); }
    static QString queryResearchTaskPage() { return apiUrl(u"/workbench/queryResearchTaskPage"); }
    static QString querySubjectById() { return apiUrl(u"/workbench/querySubjectById"); }
    static QString querySubjectDataDetail() { return apiUrl(u"/workbench/querySubjectDataDetail"); }
    static QString querySubjectDataSimple() { return apiUrl(u"/workbench/querySubjectDataSimple"); }
    static QString querySubjectPage() { return apiUrl(u"/workbench/querySubjectPage"); }
    static QString querySubjectQuizDetailList() {
        return apiUrl(u"/workbench/querySubjectQuizDetailList");
    }
    static QString querySubjectQuizPage() { return apiUrl(u"/workbench/querySubjectQuizPage"); }
    static QString querySubjectReportPage() { return apiUrl(u"/workbench/querySubjectReportPage"); }
    static QString querySubjectSummaryDetailList() {
        return apiUrl(u"/workbench/querySubjectSummaryDetailList");
    }
    static QString querySubjectSummaryPage() {
        return apiUrl(u"/workbench/querySubjectSummaryPage");
    }
    static QString queryTaskSchedule() { return apiUrl(u"/workbench/queryTaskSchedule"); }
    static QString queryTaskSchedulePage() { return apiUrl(u"/workbench/queryTaskSchedulePage"); }
    static QString randomAdmissionList() { return apiUrl(u"/workbench/randomAdmissionList"); }
    static QString refreshSubjectActivity() { return apiUrl(u"/workbench/refreshSubjectActivity"); }
    static QString researchStatistic() { return apiUrl(u"/workbench/researchStatistic"); }
    static QString runTaskScheduleTest() { return apiUrl(u"/workbench/runTaskScheduleTest"); }
    static QString taskScheduleCreate() { return apiUrl(u"/workbench/taskScheduleCreate"); }
    static QString taskScheduleStatusChange() {
        return apiUrl(u"/workbench/taskScheduleStatusChange");
    }
    static QString taskScheduleUpdate() { return apiUrl(u"/workbench/taskScheduleUpdate"); }
    static QString updateAssistantId() { return apiUrl(u"/workbench/updateAssistantId"); }
    static QString updateCollectRemark() { return apiUrl(u"/workbench/updateCollectRemark"); }
    static QString updateResearchGroup() { return apiUrl(u"/workbench/updateResearchGroup"); }
    static QString updateResearchId() { return apiUrl(u"/workbench/updateResearchId"); }
    static QString updateResearchProject() { return apiUrl(u"/workbench/updateResearchProject"); }
    static QString updateUserSubject() { return apiUrl(u"/workbench/updateUserSubject"); }

    // On the upload host
    static QString createSubjectCollect() { return uploadUrl(u"/workbench/createSubjectCollect"); }
    static QString transferSubjectAudio() { return uploadUrl(u"/workbench/transferSubjectAudio"); }
    static QString uploadSubjectAudio() { return uploadUrl(u"/workbench/uploadSubjectAudio"); }
    static QString uploadSubjectPicture() { return uploadUrl(u"/workbench/uploadSubjectPicture"); }
};

// Hospital records.
class HospitalEndpoints {
public:
    static QString queryDeptListByType() { return apiUrl(u"/workbench/queryDeptListByType"); }
    static QString queryOraPatientAdmission() {
        return apiUrl(u"/workbench/queryOraPatientAdmission");
    }
    static QString queryOraPatientDischarge() {
        return apiUrl(u"/workbench/queryOraPatientDischarge");
    }
    static QString queryOraPatientProcess() { return apiUrl(u"/workbench/queryOraPatientProcess"); }
    static QString queryOraPatientTestDetail() {
        return apiUrl(u"/workbench/queryOraPatientTestDetail");
    }
    static QString queryOutPatientRecord() { return apiUrl(u"/workbench/queryOutPatientRecord"); }
    static QString switchCreateUserProfile() {
        return apiUrl(u"/workbench/switchCreateUserClinical");
    }
};

// User and permission administration.
class AdminEndpoints {
public:
    static QString importUser() { return apiUrl(u"/workbench/importUser"); }
    static QString queryAllUserPage() { return apiUrl(u"/workbench/queryAllUserPage"); }
    static QString queryAppPermission() { return apiUrl(u"/workbench/queryAppPermission"); }
    static QString queryAppPermissions() { return apiUrl(u"/workbench/queryAppPermissions"); }
    static QString queryUserAppPermissions() {
        return apiUrl(u"/workbench/queryUserAppPermissions");
    }
    static QString updateUserInfo() { return apiUrl(u"/workbench/updateUserInfo"); }
    static QString updateUserPermission() { return apiUrl(u"/workbench/updateUserPermission"); }
};

// Training-data chunks of the agent studio.
class AIStudioEndpoints {
public:
    static QString queryChunkJsonlPage() { return apiUrl(u"/workbench/queryChunkJsonlPage"); }
    static QString uploadChunkJsonl() { return apiUrl(u"/workbench/uploadChunkJsonl"); }
};

// Clinical assistant.
class ClinicalEndpoints {
public:
    static QString queryMyPatient() { return apiUrl(u"/workbench/queryMyPatient"); }
};

}  // namespace framework
