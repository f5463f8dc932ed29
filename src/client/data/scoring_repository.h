#pragma once

#include <memory>

#include "client/data/scoring_api.h"

namespace client {

// Holds the scoring client for the scoring store; it offers nothing of its own.
class ScoringRepository {
public:
    explicit ScoringRepository(std::shared_ptr<ScoringApi> api) : _api(std::move(api)) {}

    ScoringApi& api() const { return *_api; }

private:
    std::shared_ptr<ScoringApi> _api;
};

}  // namespace client
