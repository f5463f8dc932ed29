#pragma once

#include "quintarel/services/dream/auto_dream_records.h"

namespace quintarel {

// Turns a collected input into a run's result by fixed rules: episodes with their importance,
// memory candidates, merge and forget decisions, the Chinese report lists, the visible report
// and the account's and each Murn's DREAM.md text. It reads and writes nothing, keeps no
// state and never fails; the bounded input keeps it to a few milliseconds.
class AutoDreamSynthesizer {
public:
    AutoDreamResult synthesize(const AutoDreamInput& input) const;
};

}  // namespace quintarel
