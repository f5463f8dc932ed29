#pragma once

#include <QObject>
#include <optional>

#include "client/models/clinical_requests.h"
#include "framework/models/page_result.h"
#include "models/hospital/ads_patient_detail.h"
#include "models/research/user_subject.h"

namespace client {

// The subject the researcher works on. The dashboard, the subject list and the user-mode pages
// set it; the subject pages read it. The subject list also keeps its shown page and its last
// enrolment form here, so both outlive the screen.
class ResearchStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<models::UserSubject>& userSubject() const { return _userSubject; }
    void setUserSubject(std::optional<models::UserSubject> subject);

    // None until a page has loaded, and again when the list has nothing to show.
    const std::optional<framework::PageResult<models::UserSubject>>& subjectPage() const {
        return _subjectPage;
    }
    void setSubjectPage(std::optional<framework::PageResult<models::UserSubject>> page);

    // The JSON text of the last enrolment sent; empty before the first.
    const QString& createRequestBody() const { return _createRequestBody; }
    void setCreateRequestBody(QString body);

    // The clinical review's shown patient and its loading flag (the record browser's pane).
    bool isLoading() const { return _isLoading; }
    void setLoading(bool loading);
    const std::optional<models::AdsPatientDetail>& adsPatientDetailTmp() const {
        return _adsPatientDetailTmp;
    }
    void setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail);
    // The record browser's last patient search; it outlives the screen.
    const std::optional<AdsPatientPageQuery>& adsPatientPageQuery() const {
        return _adsPatientPageQuery;
    }
    void setAdsPatientPageQuery(std::optional<AdsPatientPageQuery> query);

Q_SIGNALS:
    void userSubjectChanged();
    void isLoadingChanged();
    void adsPatientDetailTmpChanged();
    void adsPatientPageQueryChanged();
    void subjectPageChanged();
    void createRequestBodyChanged();

private:
    std::optional<models::UserSubject> _userSubject;
    std::optional<framework::PageResult<models::UserSubject>> _subjectPage;
    QString _createRequestBody;
    bool _isLoading = false;
    std::optional<models::AdsPatientDetail> _adsPatientDetailTmp;
    std::optional<AdsPatientPageQuery> _adsPatientPageQuery;
};

}  // namespace client
