#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

#include "client/data/models/clinical_requests.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/json/json.h"
#include "framework/models/page_result.h"
#include "framework/models/record/record_prop_info.h"
#include "models/hospital/ads_patient_detail.h"
#include "models/hospital/ads_patient_info.h"
#include "models/research/user_subject.h"

namespace framework {
class ErrorStore;
}

namespace client {

class ResearchRepository;

// What the subject and clinical screens share while a researcher works: the opened subject, the
// shown page of subjects, the last subject form sent, the patient list query, an edited copy of
// a patient detail and a loading flag; plus the two hand-overs of a subject. A hand-over's
// failure keeps `userSubject`, records a failure of the HTTP layer in the error store (cleared
// 200 ms later) and fails the task with the same error. `clear()` runs on "relogin" and in the
// account teardown, so the next account never sees this one's subject. UI thread.
class ResearchStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(
        framework::Json createRequestBody READ createRequestBody NOTIFY createRequestBodyChanged)
    Q_PROPERTY(std::optional<models::AdsPatientDetail> adsPatientDetailTmp READ adsPatientDetailTmp
                   NOTIFY adsPatientDetailTmpChanged)
    Q_PROPERTY(std::optional<client::AdsPatientPageQuery> adsPatientPageQuery READ
                   adsPatientPageQuery NOTIFY adsPatientPageQueryChanged)
    Q_PROPERTY(
        std::optional<models::UserSubject> userSubject READ userSubject NOTIFY userSubjectChanged)
    Q_PROPERTY(std::optional<framework::PageResult<models::UserSubject>> subjectPage READ
                   subjectPage NOTIFY subjectPageChanged)
    Q_PROPERTY(
        std::optional<models::AdsPatientDetail> adsPatientDetail READ adsPatientDetail CONSTANT)
    Q_PROPERTY(std::optional<models::AdsPatientInfo> adsPatientInfo READ adsPatientInfo CONSTANT)
    Q_PROPERTY(std::optional<framework::Json> recordSelected READ recordSelected CONSTANT)
    Q_PROPERTY(int recordTableIndex READ recordTableIndex CONSTANT)
    Q_PROPERTY(QList<framework::RecordPropInfo> recordProps READ recordProps CONSTANT)

public:
    // Without a repository the hand-overs throw std::logic_error (screens under test that only
    // share state).
    explicit ResearchStore(std::shared_ptr<ResearchRepository> repository = nullptr,
                           QObject* parent = nullptr);
    ~ResearchStore() override;

    bool isLoading() const { return _isLoading; }
    void setLoading(bool loading);

    // The form values of the last subject creation or edit, an object; empty before the first.
    const framework::Json& createRequestBody() const { return _createRequestBody; }
    void setCreateRequestBody(framework::Json body);

    const std::optional<models::AdsPatientDetail>& adsPatientDetailTmp() const {
        return _adsPatientDetailTmp;
    }
    void setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail);

    const std::optional<AdsPatientPageQuery>& adsPatientPageQuery() const {
        return _adsPatientPageQuery;
    }
    void setAdsPatientPageQuery(AdsPatientPageQuery query);

    const std::optional<models::UserSubject>& userSubject() const { return _userSubject; }
    void setUserSubject(std::optional<models::UserSubject> subject);

    // None until a page has loaded, and again when the list has nothing to show.
    const std::optional<framework::PageResult<models::UserSubject>>& subjectPage() const {
        return _subjectPage;
    }
    void setSubjectPage(std::optional<framework::PageResult<models::UserSubject>> page);

    // Declared slots that nothing writes: they keep their initial values.
    std::optional<models::AdsPatientDetail> adsPatientDetail() const { return std::nullopt; }
    std::optional<models::AdsPatientInfo> adsPatientInfo() const { return std::nullopt; }
    std::optional<framework::Json> recordSelected() const { return std::nullopt; }
    int recordTableIndex() const { return 0; }
    QList<framework::RecordPropInfo> recordProps() const { return {}; }

    framework::ErrorStore& errorStore() const { return *_errorStore; }

    // Hands the subject to another assistant or researcher and completes with the server's
    // updated subject. The answer replaces `userSubject` only while it still holds the subject
    // with `subjectId` (a screen may have opened another meanwhile).
    QCoro::Task<models::UserSubject> updateAssistantId(qint64 subjectId, qint64 newAssistantId);
    QCoro::Task<models::UserSubject> updateResearchId(qint64 subjectId, qint64 newResearchId);

    // Returns every field to its initial value; hand-overs under way complete without writing.
    void clear();

    QString toString() const;

Q_SIGNALS:
    void isLoadingChanged();
    void createRequestBodyChanged();
    void adsPatientDetailTmpChanged();
    void adsPatientPageQueryChanged();
    void userSubjectChanged();
    void subjectPageChanged();

private:
    QCoro::Task<models::UserSubject> handOver(qint64 subjectId,
                                              QCoro::Task<models::UserSubject> request);
    ResearchRepository& repository() const;

    std::shared_ptr<ResearchRepository> _repository;
    std::shared_ptr<framework::ErrorStore> _errorStore;  // the store's own, never replaced
    bool _isLoading = false;
    framework::Json _createRequestBody = framework::Json::object();
    std::optional<models::AdsPatientDetail> _adsPatientDetailTmp;
    std::optional<AdsPatientPageQuery> _adsPatientPageQuery;
    std::optional<models::UserSubject> _userSubject;
    std::optional<framework::PageResult<models::UserSubject>> _subjectPage;
    quint64 _generation = 0;  // bumped by clear(): older hand-overs write nothing
    framework::EventBus::Handle _relogin = 0;
};

}  // namespace client
