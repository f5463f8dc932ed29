#include "client/data/stores/clinical_review_store.h"

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json_text_form.h"

namespace client {

namespace {

// The detail and info are compared by their JSON forms: the hospital records have no ==.
template <class T>
bool sameRecord(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || a->toJson() == b->toJson();
}

template <class T>
QString recordText(const std::optional<T>& value) {
    return value ? framework::json::textForm(value->toJson()) : QStringLiteral("null");
}

QString selectedText(const std::optional<framework::PatientRecordSelected>& r) {
    if (!r) return QStringLiteral("null");
    return QStringLiteral(
               "{empi: %1, tableId: %2, tableType: %3, tableProp: %4, code: %5, "
               "text: %6}")
        .arg(r->empi)
        .arg(r->tableId)
        .arg(r->tableType)
        .arg(r->tableProp, r->code, r->content);
}

}  // namespace

ClinicalReviewStore::ClinicalReviewStore(QObject* parent) : QObject(parent) {
    _relogin = framework::Application::on(
        framework::EventType::relogin, [this](const QVariant&) { clear(); }, true);
}

ClinicalReviewStore::~ClinicalReviewStore() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

void ClinicalReviewStore::setLoading(bool loading) {
    if (_isLoading == loading) return;
    _isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ClinicalReviewStore::setTaskId(qint64 taskId) {
    if (_taskId == taskId) return;
    _taskId = taskId;
    Q_EMIT taskIdChanged();
}

void ClinicalReviewStore::setRecordProps(QList<framework::RecordPropInfo> props) {
    if (_recordProps == props) return;
    _recordProps = std::move(props);
    Q_EMIT recordPropsChanged();
}

void ClinicalReviewStore::setAdsPatientDetail(std::optional<models::AdsPatientDetail> detail) {
    std::optional<models::AdsPatientInfo> info;
    if (detail) info = detail->info;
    const bool detailChanged = !sameRecord(_adsPatientDetail, detail);
    const bool infoChanged = !sameRecord(_adsPatientInfo, info);
    _adsPatientDetail = std::move(detail);
    _adsPatientInfo = std::move(info);
    if (detailChanged) Q_EMIT adsPatientDetailChanged();
    if (infoChanged) Q_EMIT adsPatientInfoChanged();
}

void ClinicalReviewStore::setAdsPatientInfo(std::optional<models::AdsPatientInfo> info) {
    if (sameRecord(_adsPatientInfo, info)) return;
    _adsPatientInfo = std::move(info);
    Q_EMIT adsPatientInfoChanged();
}

void ClinicalReviewStore::setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail) {
    if (sameRecord(_adsPatientDetailTmp, detail)) return;
    _adsPatientDetailTmp = std::move(detail);
    Q_EMIT adsPatientDetailTmpChanged();
}

void ClinicalReviewStore::setRecordSelected(
    std::optional<framework::PatientRecordSelected> record) {
    if (_recordSelected == record) return;
    _recordSelected = std::move(record);
    Q_EMIT recordSelectedChanged();
}

void ClinicalReviewStore::setScoringConfig(ScoringConfig config) {
    if (_scoringConfig == config) return;
    _scoringConfig = std::move(config);
    Q_EMIT scoringConfigChanged();
}

void ClinicalReviewStore::clear() {
    setLoading(false);
    setTaskId(-1);
    setRecordProps({});
    setAdsPatientDetail(std::nullopt);
    setAdsPatientDetailTmp(std::nullopt);
    setRecordSelected(std::nullopt);
    setScoringConfig({});
}

QString ClinicalReviewStore::toString() const {
    framework::Json props = framework::Json::array();
    for (const auto& p : _recordProps) props.push_back(p.toJson());
    QStringList lines = {
        QStringLiteral("isLoading: ") +
            (_isLoading ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("taskId: ") + QString::number(_taskId),
        QStringLiteral("recordProps: ") + framework::json::textForm(props),
        QStringLiteral("adsPatientDetail: ") + recordText(_adsPatientDetail),
        QStringLiteral("adsPatientInfo: ") + recordText(_adsPatientInfo),
        QStringLiteral("adsPatientDetailTmp: ") + recordText(_adsPatientDetailTmp),
        QStringLiteral("recordSelected: ") + selectedText(_recordSelected),
        QStringLiteral("scoringConfig: ") + framework::json::textForm(_scoringConfig.toJson()),
    };
    return lines.join(u'\n');
}

}  // namespace client
