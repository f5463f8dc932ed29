#pragma once

#include <QString>

#include "agent_benches/creative/drafts/creative_bench_cloud_records.h"
#include "velmora/core/scenario/plugin/scenario_subject_ref.h"

namespace agent_benches {

// Whom the bench runs for: the logged-in account in its bench workspace.
struct CreativeBenchHostBinding {
    velmora::ScenarioSubjectRef subject;

    // Throws std::invalid_argument "creative_bench.host.binding_invalid" for an account id of 0
    // or less or a blank workspace id.
    static CreativeBenchHostBinding _create(qint64 accountId, const QString& workspaceId);
};

// Whether the author may edit the form, and whether an opened cloud draft may be forked.
struct CreativeWorkbenchAuthorState {
    CreativeBenchCloudDraftSession session;
    CreativeBenchDraftAccess access = CreativeBenchDraftAccess::editable;
    bool readOnlyLock = false;

    // The lock is set or the draft is not editable.
    bool isReadOnly() const;
    // A read-only form that has a cloud draft (id and server revision).
    bool canFork() const;
};

}  // namespace agent_benches
