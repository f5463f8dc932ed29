#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/common_user_data.h"
#include "framework/models/user/user_task.h"
#include "models/clinical/clinical_records.h"
#include "models/clinical/user_profile.h"
#include "models/nodes/config_node_data.h"
#include "models/nodes/record_item_data.h"
#include "models/scoring/score_dim_items_info.h"

namespace models {

class ClinicalRepository;

// The clinical assistant workspace's values. Nothing in the system writes them, so every reader
// sees the initial values for the life of the process: no department lists (the patient pages
// load theirs from the hospital API) and no active profile (the to-do sync keeps its own
// default user). Not reset at logout. UI thread only.
class AssistantStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT)
    Q_PROPERTY(bool inputFocus READ inputFocus CONSTANT)
    Q_PROPERTY(bool profileEditing READ profileEditing CONSTANT)
    Q_PROPERTY(bool editingRecord READ editingRecord CONSTANT)
    Q_PROPERTY(bool progressVisible READ progressVisible CONSTANT)
    Q_PROPERTY(qint64 recordPageKey READ recordPageKey CONSTANT)
    Q_PROPERTY(bool autoRefreshRecords READ autoRefreshRecords CONSTANT)
    Q_PROPERTY(qint64 countTextNoAttribution READ countTextNoAttribution CONSTANT)
    Q_PROPERTY(QString inputText READ inputText CONSTANT)
    Q_PROPERTY(bool outpatientDeptIsEmpty READ outpatientDeptIsEmpty CONSTANT)
    Q_PROPERTY(bool inpatientDeptIsEmpty READ inpatientDeptIsEmpty CONSTANT)

public:
    // The repository is taken for the workspace and not used by the store itself.
    explicit AssistantStore(std::shared_ptr<ClinicalRepository> repository,
                            QObject* parent = nullptr);

    bool isLoading() const { return true; }
    bool inputFocus() const { return false; }
    bool profileEditing() const { return false; }
    bool editingRecord() const { return false; }
    bool progressVisible() const { return false; }
    QVariant profileData() const { return {}; }
    qint64 recordPageKey() const { return 0; }
    bool autoRefreshRecords() const { return true; }
    qint64 countTextNoAttribution() const { return 0; }
    const QList<UserProfile>& profileList() const { return _profileList; }
    // The active clinical patient; always absent.
    const std::optional<UserProfile>& profile() const { return _profile; }
    QVariant overrideProfile() const { return {}; }
    QString inputText() const { return {}; }
    QVariant userMergeStat() const { return {}; }
    const QList<ClinicalInquiry>& clinicalInquiries() const { return _clinicalInquiries; }
    QVariant clinicalInquiry() const { return {}; }
    QVariant clinicalRecord() const { return {}; }
    const QList<framework::UserTask>& userTasks() const { return _userTasks; }
    const QList<RecordItemData>& medicalContents() const { return _medicalContents; }
    const QMap<QString, framework::Json>& profileContents() const { return _profileContents; }
    const QMap<QString, framework::Json>& createRequestBody() const { return _createRequestBody; }
    QVariant allInquiryPage() const { return {}; }
    QVariant preSessionDetail() const { return {}; }
    QVariant clinicalSessionDetail() const { return {}; }
    const QList<ConfigDeptNodeData>& inpatientDept() const { return _inpatientDept; }
    const QList<ConfigDeptNodeData>& outpatientDept() const { return _outpatientDept; }
    const QMap<QString, QList<ScoreDimItemsInfo>>& scoringConfig() const { return _scoringConfig; }
    const QList<framework::CommonUserData>& userDataList() const { return _userDataList; }

    bool outpatientDeptIsEmpty() const { return _outpatientDept.isEmpty(); }
    bool inpatientDeptIsEmpty() const { return _inpatientDept.isEmpty(); }

    // "isLoading: true", then ",\n<name>: <value>" for each further value in declaration order,
    // then "\n    ".
    QString toString() const;

private:
    QList<UserProfile> _profileList;
    std::optional<UserProfile> _profile;
    QList<ClinicalInquiry> _clinicalInquiries;
    QList<framework::UserTask> _userTasks;
    QList<RecordItemData> _medicalContents;
    QMap<QString, framework::Json> _profileContents;
    QMap<QString, framework::Json> _createRequestBody;
    QList<ConfigDeptNodeData> _inpatientDept;
    QList<ConfigDeptNodeData> _outpatientDept;
    QMap<QString, QList<ScoreDimItemsInfo>> _scoringConfig;
    QList<framework::CommonUserData> _userDataList;
};

}  // namespace models
