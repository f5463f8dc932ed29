#pragma once

#include <memory>

#include "client/data/stores/clinical_review_store.h"

namespace client {

class DialogRepository;

// The dialogue screens' shared state (the review state; its scoring configuration stays empty
// here). The dialogue task table writes the task, the loading flag and the task panel's
// patient; the bench the rest. UI thread.
class DialogStore : public ClinicalReviewStore {
    Q_OBJECT
public:
    explicit DialogStore(std::shared_ptr<DialogRepository> repository, QObject* parent = nullptr);
    ~DialogStore() override;

    DialogRepository& repository() const { return *_repository; }

private:
    std::shared_ptr<DialogRepository> _repository;
};

}  // namespace client
