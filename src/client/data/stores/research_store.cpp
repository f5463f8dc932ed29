#include "client/data/stores/research_store.h"

#include <QStringList>
#include <stdexcept>

#include "client/data/research_repository.h"
#include "client/data/stores/store_failure.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json_text_form.h"
#include "framework/stores/error_store.h"

namespace client {

namespace {

template <class T>
QString researchOptionalText(const std::optional<T>& value) {
    return value ? framework::json::textForm(value->toJson()) : QStringLiteral("null");
}

QString subjectPageText(const std::optional<framework::PageResult<models::UserSubject>>& page) {
    if (!page) return QStringLiteral("null");
    framework::Json result = nullptr;
    if (page->result) {
        result = framework::Json::array();
        for (const models::UserSubject& s : *page->result) result.push_back(s.toJson());
    }
    return framework::json::textForm(
        framework::Json{{"result", std::move(result)}, {"page", page->page.toJson()}});
}

QString recordPropsText(const QList<framework::RecordPropInfo>& props) {
    framework::Json items = framework::Json::array();
    for (const auto& prop : props) items.push_back(prop.toJson());
    return framework::json::textForm(items);
}

}  // namespace

ResearchStore::ResearchStore(std::shared_ptr<ResearchRepository> repository, QObject* parent)
    : QObject(parent),
      _repository(std::move(repository)),
      _errorStore(std::make_shared<framework::ErrorStore>()) {
    _relogin = framework::Application::on(
        framework::EventType::relogin, [this](const QVariant&) { clear(); }, true);
}

ResearchStore::~ResearchStore() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

void ResearchStore::setLoading(bool loading) {
    if (_isLoading == loading) return;
    _isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ResearchStore::setCreateRequestBody(framework::Json body) {
    _createRequestBody = std::move(body);
    Q_EMIT createRequestBodyChanged();
}

void ResearchStore::setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail) {
    _adsPatientDetailTmp = std::move(detail);
    Q_EMIT adsPatientDetailTmpChanged();
}

void ResearchStore::setAdsPatientPageQuery(AdsPatientPageQuery query) {
    _adsPatientPageQuery = std::move(query);
    Q_EMIT adsPatientPageQueryChanged();
}

void ResearchStore::setUserSubject(std::optional<models::UserSubject> subject) {
    if (_userSubject == subject) return;
    _userSubject = std::move(subject);
    Q_EMIT userSubjectChanged();
}

void ResearchStore::setSubjectPage(std::optional<framework::PageResult<models::UserSubject>> page) {
    _subjectPage = std::move(page);
    Q_EMIT subjectPageChanged();
}

ResearchRepository& ResearchStore::repository() const {
    if (!_repository) throw std::logic_error("ResearchStore has no research repository");
    return *_repository;
}

QCoro::Task<models::UserSubject> ResearchStore::updateAssistantId(qint64 subjectId,
                                                                  qint64 newAssistantId) {
    return handOver(subjectId, repository().updateAssistantId(subjectId, newAssistantId));
}

QCoro::Task<models::UserSubject> ResearchStore::updateResearchId(qint64 subjectId,
                                                                 qint64 newResearchId) {
    return handOver(subjectId, repository().updateResearchId(subjectId, newResearchId));
}

QCoro::Task<models::UserSubject> ResearchStore::handOver(qint64 subjectId,
                                                         QCoro::Task<models::UserSubject> request) {
    const quint64 generation = _generation;
    try {
        models::UserSubject updated = co_await std::move(request);
        if (generation == _generation && _userSubject && _userSubject->id == subjectId) {
            setUserSubject(updated);
        }
        co_return updated;
    } catch (...) {
        if (generation == _generation) recordHttpFailure(*_errorStore, std::current_exception());
        throw;
    }
}

void ResearchStore::clear() {
    ++_generation;
    setLoading(false);
    setCreateRequestBody(framework::Json::object());
    setAdsPatientDetailTmp(std::nullopt);
    _adsPatientPageQuery.reset();
    Q_EMIT adsPatientPageQueryChanged();
    setUserSubject(std::nullopt);
    setSubjectPage(std::nullopt);
}

QString ResearchStore::toString() const {
    const std::pair<const char*, QString> values[] = {
        {"isLoading", _isLoading ? QStringLiteral("true") : QStringLiteral("false")},
        {"createRequestBody", framework::json::textForm(_createRequestBody)},
        {"adsPatientDetailTmp", researchOptionalText(_adsPatientDetailTmp)},
        {"adsPatientDetail", researchOptionalText(adsPatientDetail())},
        {"adsPatientInfo", researchOptionalText(adsPatientInfo())},
        {"recordSelected",
         recordSelected() ? framework::json::textForm(*recordSelected()) : QStringLiteral("null")},
        {"recordTableIndex", QString::number(recordTableIndex())},
        {"recordProps", recordPropsText(recordProps())},
        {"adsPatientPageQuery", researchOptionalText(_adsPatientPageQuery)},
        {"userSubject", researchOptionalText(_userSubject)},
        {"subjectPage", subjectPageText(_subjectPage)},
    };
    QStringList lines;
    for (const auto& [name, value] : values) {
        lines.append(QLatin1String(name) + QStringLiteral(": ") + value);
    }
    return lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

}  // namespace client
