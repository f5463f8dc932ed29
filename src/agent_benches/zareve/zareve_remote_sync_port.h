#pragma once

#include <memory>

#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"

namespace models {
class ZareveAdminApi;
}

namespace agent_benches {

// The bench's cloud draft sync over the backend's Zareve endpoints. UI thread only.
class ResearchZareveRemoteSyncPort : public ZareveAuthoringRemoteSyncPort {
public:
    explicit ResearchZareveRemoteSyncPort(std::shared_ptr<models::ZareveAdminApi> api);

    // Refuses a wire form carrying a protected key at its top or in its resource, or an identity
    // key ("patientId", "clinicalId", "workspacePath", "runId", "sessionId") at any depth, with
    // ZareveFormatError "zareve_authoring.sync_protected_field", and an answer without a
    // readable receipt with "zareve_authoring.sync_invalid_receipt". A connection, send or
    // receive time-out or a connection error is ZareveSyncTimeoutError "Zareve sync response
    // unknown"; other failures pass through.
    QCoro::Task<ZareveAuthoringSyncReceipt> execute(ZareveAuthoringSyncCommand command) override;
    // None when the server answers "zareve_sync_receipt_not_found" for the request id in the
    // command's library (as the refused envelope's "errorCode" or as its message);
    // ZareveSyncTimeoutError "Zareve receipt response unknown" on the same network failures.
    QCoro::Task<std::optional<ZareveAuthoringSyncReceipt>> queryReceipt(
        ZareveAuthoringSyncCommand command) override;

private:
    std::shared_ptr<models::ZareveAdminApi> _api;
};

}  // namespace agent_benches
