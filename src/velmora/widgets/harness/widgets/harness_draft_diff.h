#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/widgets/harness_policy_draft_models.h"

namespace velmora {

// The draft of one policy type against the manifest of the latest release. Pure functions; ids
// are compared untrimmed, as exact texts.
struct HarnessDraftDiffResult {
    QList<QString> added;    // in the draft only, ascending
    QList<QString> removed;  // in the release only, ascending
    int unchangedCount = 0;
    bool operator==(const HarnessDraftDiffResult&) const = default;
};

// The release with the highest updatedAt (absent counts as 0); the first listed of equal ones;
// none for an empty list.
std::optional<models::HarnessManifestRelease> pickLatestRelease(
    const QList<models::HarnessManifestRelease>& releases);

// The non-empty ids of the draft items of `policyType`; empty for an unknown type.
QSet<QString> extractCurrentDraftIds(const HarnessPolicyDraft& draft, const QString& policyType);

// The ids the release's manifest lists for `policyType` (agents: "agentPolicies" and "agents");
// none without a release or manifest, or for an unknown type.
std::optional<QSet<QString>> extractReleasedIds(
    const std::optional<models::HarnessManifestRelease>& release, const QString& policyType);

// The non-empty texts under `key` of the objects of `value` when it is a list.
QSet<QString> extractIdsFromList(const framework::Json& value, const char* key);

// Without released ids every draft id is added.
HarnessDraftDiffResult buildDiffResult(const QSet<QString>& draftIds,
                                       const std::optional<QSet<QString>>& releasedIds);

}  // namespace velmora
