#pragma once

#include "agent_benches/scholar/common/scholar_exception.h"

namespace agent_benches {

// A failure of the subject sync; its code begins "scholar.sync.".
class ScholarSyncException final : public ScholarCodedException {
public:
    ScholarSyncException(QString code, QString message)
        : ScholarCodedException("ScholarSyncException", std::move(code), std::move(message)) {}
};

}  // namespace agent_benches
