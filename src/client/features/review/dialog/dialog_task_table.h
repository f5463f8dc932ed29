#pragma once

#include <memory>

#include "client/data/stores/dialog_store.h"
#include "client/features/review/components/review_task_table.h"

namespace client {

// The admissions with an open dialogue task, for the dialogue screen. UI thread.
class DialogTaskTable : public ReviewTaskTable {
public:
    DialogTaskTable(std::shared_ptr<DialogStore> store, std::shared_ptr<ResearchApi> api,
                    QWidget* parent = nullptr)
        : ReviewTaskTable(Kind::dialogue, std::move(store), std::move(api), parent) {}
};

}  // namespace client
