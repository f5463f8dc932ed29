#include "agent_benches/creative/shell/creative_bench_author_state.h"

#include <stdexcept>

namespace agent_benches {

CreativeBenchHostBinding CreativeBenchHostBinding::_create(qint64 accountId,
                                                           const QString& workspaceId) {
    velmora::ScenarioSubjectRef subject{QStringLiteral("account"), accountId, workspaceId};
    if (!subject.isValid() || workspaceId.trimmed().isEmpty()) {
        throw std::invalid_argument("creative_bench.host.binding_invalid");
    }
    return CreativeBenchHostBinding{std::move(subject)};
}

bool CreativeWorkbenchAuthorState::isReadOnly() const {
    return readOnlyLock || access != CreativeBenchDraftAccess::editable;
}

bool CreativeWorkbenchAuthorState::canFork() const {
    return session.draftId && session.serverRevision && isReadOnly();
}

}  // namespace agent_benches
