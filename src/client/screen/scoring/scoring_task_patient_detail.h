#pragma once

#include <QWidget>
#include <memory>

#include "models/hospital/ods_patient_admission.h"

class QVBoxLayout;

namespace client {

class ScoringStore;

// The scoring screen's side pane: the store's task patient (adsPatientDetailTmp) with its
// summary, read-only stars, every admission with "开始评分" and every discharge. A spinner
// while the store loads, "尚未选中" without a patient; rebuilt when either changes.
// "开始评分" leaves the admission in the store as the record to score (property
// "chiefComplaint") and pushes "/scoring/bench". UI thread.
class ScoringTaskPatientDetail : public QWidget {
    Q_OBJECT
public:
    explicit ScoringTaskPatientDetail(std::shared_ptr<ScoringStore> store,
                                      QWidget* parent = nullptr);

    // What "开始评分" on the admission does.
    void start(const models::OdsPatientAdmission& admission);

private:
    void rebuild();

    std::shared_ptr<ScoringStore> _store;
    QVBoxLayout* _body;
};

}  // namespace client
