#pragma once

#include <QString>
#include <optional>

#include "velmora/widgets/harness/widgets/harness_policy_draft_models.h"

namespace velmora {

// The content JSON of a policy and the draft of its selected type. A content JSON is an object
// with one key by type: "plugins", "skills", "scenarios" or "agents".

// Empties the draft (all four lists and open-card sets).
void resetPolicyDraft(HarnessPolicyDraft& draft);

// Replaces the draft by the items `contentJson` holds for `policyType`. A text that is absent,
// blank, no JSON object or has no list under the type's key leaves the draft empty; elements that
// are no object are skipped. Never fails.
void applyPolicyContentFromJson(HarnessPolicyDraft& draft, const QString& policyType,
                                const std::optional<QString>& contentJson);

// The content JSON of the draft's `policyType` list, indented by two spaces with `pretty`,
// compact otherwise; none for a type that is none of the four.
std::optional<QString> buildPolicyContentJson(const HarnessPolicyDraft& draft,
                                              const QString& policyType, bool pretty = false);

}  // namespace velmora
