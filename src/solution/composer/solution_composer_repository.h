#pragma once

#include <QCoroTask>
#include <memory>

#include "solution/composer/composer_draft.h"

namespace solution {

class SolutionTransport;

// The composer's one call. Keeps no state; never retries; UI thread.
class SolutionComposerRepository {
public:
    explicit SolutionComposerRepository(std::shared_ptr<SolutionTransport> transport)
        : _transport(std::move(transport)) {}

    // Fails with the transport's failure, or framework::FormatError for a reply that is no map.
    QCoro::Task<PublishSolutionDraftResult> publish(PublishSolutionDraftRequest request);

private:
    std::shared_ptr<SolutionTransport> _transport;
};

}  // namespace solution
