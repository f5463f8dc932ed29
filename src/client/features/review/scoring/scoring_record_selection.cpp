#include "client/features/review/scoring/scoring_record_selection.h"

#include "client/data/stores/scoring_store.h"

namespace client {

ScoringRecordSelection::ScoringRecordSelection(ScoringServices services, Callbacks callbacks,
                                               QWidget* parent)
    : ReviewRecordSelection({services.store, services.api, services.chat}, std::move(callbacks), 2,
                            parent),
      _scoring(services.store) {
    connect(_scoring.get(), &ScoringStore::recordTimeStrChanged, this,
            &ScoringRecordSelection::rebuild);
    connect(_scoring.get(), &ScoringStore::scoreDimItemInfoChanged, this,
            &ScoringRecordSelection::restyle);
    rebuild();
}

bool ScoringRecordSelection::wantsEvidence() const {
    const auto& item = _scoring->scoreDimItemInfo();
    return item && item->required;
}

std::optional<QString> ScoringRecordSelection::recordTime() const {
    return _scoring->recordTimeStr();
}

}  // namespace client
