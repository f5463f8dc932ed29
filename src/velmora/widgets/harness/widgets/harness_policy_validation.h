#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/widgets/harness/widgets/harness_policy_draft_models.h"

namespace velmora {

// The issues of the draft of `policyType` on `clientPlatform`, item by item in draft order; an
// empty list also for a type that is none of the four. Ids are tested untrimmed.
QList<QString> collectPolicyValidationIssues(const HarnessPolicyDraft& draft,
                                             const QString& policyType,
                                             const QString& clientPlatform);

// The first issue, or none.
std::optional<QString> validatePolicyDraft(const HarnessPolicyDraft& draft,
                                           const QString& policyType,
                                           const QString& clientPlatform);

}  // namespace velmora
