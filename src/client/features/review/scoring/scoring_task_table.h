#pragma once

#include <memory>

#include "client/data/stores/scoring_store.h"
#include "client/features/review/components/review_task_table.h"

namespace client {

// The admissions with an open scoring task, for the scoring screen. UI thread.
class ScoringTaskTable : public ReviewTaskTable {
public:
    ScoringTaskTable(std::shared_ptr<ScoringStore> store, std::shared_ptr<ResearchApi> api,
                     QWidget* parent = nullptr)
        : ReviewTaskTable(Kind::scoring, std::move(store), std::move(api), parent) {}
};

}  // namespace client
