#pragma once

#include <memory>

#include "client/features/review/components/review_task_screen.h"
#include "client/features/review/dialog/dialog_task_patient_detail.h"
#include "client/features/review/dialog/dialog_task_table.h"

namespace client {

// "/dialog", "话轮生成": the admissions with a dialogue task and the chosen patient, from which
// "开始任务" opens the dialogue bench. UI thread.
class DialogScreen : public ReviewTaskScreen {
    Q_OBJECT
public:
    DialogScreen(std::shared_ptr<DialogStore> store, std::shared_ptr<ResearchApi> api,
                 QWidget* parent = nullptr)
        : ReviewTaskScreen(QStringLiteral("话轮生成"), new DialogTaskTable(store, std::move(api)),
                           new DialogTaskPatientDetail(store), 400, parent) {}
};

}  // namespace client
