#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "client/data/models/scoring_records.h"
#include "framework/core/event/event_bus.h"
#include "framework/models/record/patient_record_selected.h"
#include "framework/models/record/record_prop_info.h"
#include "models/hospital/ads_patient_detail.h"
#include "models/hospital/ads_patient_info.h"

namespace client {

// The state the scoring and the dialogue screens share with their task tables: the task, the
// patient, the admission's sections, the passage being worked on and the scoring configuration.
// Every setter notifies only when the value changes. It keeps its state while the screens are
// closed and forgets all of it on "relogin" and at the account's teardown (clear), so the next
// user of the workstation never sees the previous patient. UI thread.
class ClinicalReviewStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading WRITE setLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(qint64 taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(QList<framework::RecordPropInfo> recordProps READ recordProps WRITE setRecordProps
                   NOTIFY recordPropsChanged)
    Q_PROPERTY(std::optional<models::AdsPatientDetail> adsPatientDetail READ adsPatientDetail NOTIFY
                   adsPatientDetailChanged)
    Q_PROPERTY(std::optional<models::AdsPatientInfo> adsPatientInfo READ adsPatientInfo NOTIFY
                   adsPatientInfoChanged)
    Q_PROPERTY(std::optional<models::AdsPatientDetail> adsPatientDetailTmp READ adsPatientDetailTmp
                   NOTIFY adsPatientDetailTmpChanged)
    Q_PROPERTY(std::optional<framework::PatientRecordSelected> recordSelected READ recordSelected
                   NOTIFY recordSelectedChanged)
    Q_PROPERTY(ScoringConfig scoringConfig READ scoringConfig WRITE setScoringConfig NOTIFY
                   scoringConfigChanged)
    Q_PROPERTY(bool scoringConfigIsEmpty READ scoringConfigIsEmpty NOTIFY scoringConfigChanged)

public:
    explicit ClinicalReviewStore(QObject* parent = nullptr);
    ~ClinicalReviewStore() override;

    bool isLoading() const { return _isLoading; }
    void setLoading(bool loading);
    qint64 taskId() const { return _taskId; }
    void setTaskId(qint64 taskId);
    const QList<framework::RecordPropInfo>& recordProps() const { return _recordProps; }
    void setRecordProps(QList<framework::RecordPropInfo> props);

    const std::optional<models::AdsPatientDetail>& adsPatientDetail() const {
        return _adsPatientDetail;
    }
    // Sets the detail and its `info` as the patient summary; both are written before either
    // signal is emitted, so an observer never sees the detail of one patient with another's info.
    void setAdsPatientDetail(std::optional<models::AdsPatientDetail> detail);
    const std::optional<models::AdsPatientInfo>& adsPatientInfo() const { return _adsPatientInfo; }
    void setAdsPatientInfo(std::optional<models::AdsPatientInfo> info);
    const std::optional<models::AdsPatientDetail>& adsPatientDetailTmp() const {
        return _adsPatientDetailTmp;
    }
    void setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail);
    const std::optional<framework::PatientRecordSelected>& recordSelected() const {
        return _recordSelected;
    }
    void setRecordSelected(std::optional<framework::PatientRecordSelected> record);
    const ScoringConfig& scoringConfig() const { return _scoringConfig; }
    void setScoringConfig(ScoringConfig config);
    bool scoringConfigIsEmpty() const { return _scoringConfig.isEmpty(); }

    // Every field back to its initial value, each changed one notified.
    virtual void clear();
    // One "name: value" line per field, in declaration order.
    virtual QString toString() const;

Q_SIGNALS:
    void isLoadingChanged();
    void taskIdChanged();
    void recordPropsChanged();
    void adsPatientDetailChanged();
    void adsPatientInfoChanged();
    void adsPatientDetailTmpChanged();
    void recordSelectedChanged();
    void scoringConfigChanged();

private:
    bool _isLoading = false;
    qint64 _taskId = -1;
    QList<framework::RecordPropInfo> _recordProps;
    std::optional<models::AdsPatientDetail> _adsPatientDetail;
    std::optional<models::AdsPatientInfo> _adsPatientInfo;
    std::optional<models::AdsPatientDetail> _adsPatientDetailTmp;
    std::optional<framework::PatientRecordSelected> _recordSelected;
    ScoringConfig _scoringConfig;
    framework::EventBus::Handle _relogin = 0;
};

}  // namespace client
