#pragma once

#include <QString>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"

namespace agent_benches_testing {

// Draft "draft-1": one metadata-only evidence reference `sourceId` ("source.<batch id>") and one
// guideline resource citing it.
agent_benches::ZareveAuthoringDelivery guidelineDelivery(
    const QString& sourceId = QStringLiteral("source.pubmed-1"), qint64 baseRevision = 0);

}  // namespace agent_benches_testing
