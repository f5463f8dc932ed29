#include "models/stores/assistant_store.h"

#include <QStringList>

namespace models {

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// A list or map prints empty as "[]" or "{}"; filled it would name its size.
QString listText(qsizetype size) {
    return size == 0 ? QStringLiteral("[]") : QStringLiteral("[%1 items]").arg(size);
}
QString mapText(qsizetype size) {
    return size == 0 ? QStringLiteral("{}") : QStringLiteral("{%1 entries}").arg(size);
}

}  // namespace

AssistantStore::AssistantStore(std::shared_ptr<ClinicalRepository>, QObject* parent)
    : QObject(parent) {}

QString AssistantStore::toString() const {
    const QString null = QStringLiteral("null");
    const std::pair<const char*, QString> values[] = {
        {"isLoading", flag(isLoading())},
        {"inputFocus", flag(inputFocus())},
        {"profileEditing", flag(profileEditing())},
        {"editingRecord", flag(editingRecord())},
        {"progressVisible", flag(progressVisible())},
        {"profileData", null},
        {"recordPageKey", QString::number(recordPageKey())},
        {"autoRefreshRecords", flag(autoRefreshRecords())},
        {"countTextNoAttribution", QString::number(countTextNoAttribution())},
        {"profileList", listText(_profileList.size())},
        {"profile", _profile ? framework::json::dump(_profile->toJson()) : null},
        {"overrideProfile", null},
        {"inputText", inputText()},
        {"userMergeStat", null},
        {"clinicalInquiries", listText(_clinicalInquiries.size())},
        {"clinicalInquiry", null},
        {"clinicalRecord", null},
        {"userTasks", listText(_userTasks.size())},
        {"medicalContents", listText(_medicalContents.size())},
        {"profileContents", mapText(_profileContents.size())},
        {"createRequestBody", mapText(_createRequestBody.size())},
        {"allInquiryPage", null},
        {"preSessionDetail", null},
        {"clinicalSessionDetail", null},
        {"inpatientDept", listText(_inpatientDept.size())},
        {"outpatientDept", listText(_outpatientDept.size())},
        {"scoringConfig", mapText(_scoringConfig.size())},
        {"userDataList", listText(_userDataList.size())},
    };
    QStringList lines;
    for (const auto& [name, value] : values)
        lines.append(QLatin1String(name) + QStringLiteral(": ") + value);
    return lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

}  // namespace models
