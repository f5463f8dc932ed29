#pragma once

#include <memory>

#include "client/features/review/components/review_record_selection.h"

namespace client {

class ScoringStore;

// The scoring bench's record column: a passage is two or more characters, the record time is
// shown, and the selected section's border runs while the chosen item wants evidence. UI thread.
class ScoringRecordSelection : public ReviewRecordSelection {
    Q_OBJECT
public:
    struct ScoringServices {
        std::shared_ptr<ScoringStore> store;
        std::shared_ptr<ResearchApi> api;
        std::shared_ptr<chat::ChatMgr> chat;
    };

    ScoringRecordSelection(ScoringServices services, Callbacks callbacks,
                           QWidget* parent = nullptr);

protected:
    bool wantsEvidence() const override;
    std::optional<QString> recordTime() const override;

private:
    std::shared_ptr<ScoringStore> _scoring;
};

}  // namespace client
