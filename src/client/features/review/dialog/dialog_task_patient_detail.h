#pragma once

#include <memory>

#include "client/data/stores/dialog_store.h"
#include "client/features/review/components/review_task_patient_detail.h"

namespace client {

// The dialogue screen's patient: "开始任务" opens "/dialog/bench" on the admission. UI thread.
class DialogTaskPatientDetail : public ReviewTaskPatientDetail {
public:
    explicit DialogTaskPatientDetail(std::shared_ptr<DialogStore> store, QWidget* parent = nullptr)
        : ReviewTaskPatientDetail(std::move(store), QStringLiteral("开始任务"),
                                  QStringLiteral("/dialog/bench"), parent) {}
};

}  // namespace client
