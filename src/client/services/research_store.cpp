#include "client/services/research_store.h"

namespace client {

void ResearchStore::setUserSubject(std::optional<models::UserSubject> subject) {
    if (_userSubject == subject) return;
    _userSubject = std::move(subject);
    Q_EMIT userSubjectChanged();
}

void ResearchStore::setSubjectPage(std::optional<framework::PageResult<models::UserSubject>> page) {
    _subjectPage = std::move(page);
    Q_EMIT subjectPageChanged();
}

void ResearchStore::setCreateRequestBody(QString body) {
    _createRequestBody = std::move(body);
    Q_EMIT createRequestBodyChanged();
}

void ResearchStore::setLoading(bool loading) {
    if (_isLoading == loading) return;
    _isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ResearchStore::setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail) {
    _adsPatientDetailTmp = std::move(detail);
    Q_EMIT adsPatientDetailTmpChanged();
}

void ResearchStore::setAdsPatientPageQuery(std::optional<AdsPatientPageQuery> query) {
    _adsPatientPageQuery = std::move(query);
    Q_EMIT adsPatientPageQueryChanged();
}

}  // namespace client
