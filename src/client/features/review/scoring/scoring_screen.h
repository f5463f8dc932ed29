#pragma once

#include <memory>

#include "client/features/review/components/review_task_screen.h"
#include "client/features/review/scoring/scoring_task_patient_detail.h"
#include "client/features/review/scoring/scoring_task_table.h"

namespace client {

// "/scoring", "病历评分": the admissions with a scoring task and the chosen patient, from which
// "开始评分" opens the scoring bench. UI thread.
class ScoringScreen : public ReviewTaskScreen {
    Q_OBJECT
public:
    ScoringScreen(std::shared_ptr<ScoringStore> store, std::shared_ptr<ResearchApi> api,
                  QWidget* parent = nullptr)
        : ReviewTaskScreen(QStringLiteral("病历评分"), new ScoringTaskTable(store, std::move(api)),
                           new ScoringTaskPatientDetail(store), 450, parent) {}
};

}  // namespace client
