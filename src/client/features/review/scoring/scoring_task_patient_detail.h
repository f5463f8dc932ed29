#pragma once

#include <memory>

#include "client/data/stores/scoring_store.h"
#include "client/features/review/components/review_task_patient_detail.h"

namespace client {

// The scoring screen's patient: "开始评分" also keeps the admission's record time for the bench
// and opens "/scoring/bench". UI thread.
class ScoringTaskPatientDetail : public ReviewTaskPatientDetail {
public:
    explicit ScoringTaskPatientDetail(std::shared_ptr<ScoringStore> store,
                                      QWidget* parent = nullptr)
        : ReviewTaskPatientDetail(store, QStringLiteral("开始评分"),
                                  QStringLiteral("/scoring/bench"), parent),
          _scoring(std::move(store)) {}

protected:
    void prepare(const models::OdsPatientAdmission& admission) override {
        _scoring->setRecordTimeStr(admission.recordTimeStr());
    }

private:
    std::shared_ptr<ScoringStore> _scoring;
};

}  // namespace client
