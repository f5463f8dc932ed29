#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>

#include "solution/admin/norm_admin_records.h"

namespace solution {

class SolutionTransport;

// The norm administration endpoints. Keeps no state; every failure reaches the caller (the
// transport's, or framework::FormatError "Expected administration response map." / "Expected
// capability list." and the records' own); nothing is retried or logged here. UI thread.
class SolutionAdminRepository {
public:
    explicit SolutionAdminRepository(std::shared_ptr<SolutionTransport> transport)
        : _transport(std::move(transport)) {}

    QCoro::Task<SolutionPage<NormAdminRecord>> listNorms(NormAdminQuery query);
    QCoro::Task<NormAdminRecord> getNorm(NormAdminDetailQuery query);
    QCoro::Task<NormAdminMutationResult> createNorm(CreateNormAdminRequest request);
    QCoro::Task<NormAdminMutationResult> updateNorm(UpdateNormAdminRequest request);
    QCoro::Task<NormAdminMutationResult> publishNorm(PublishNormAdminRequest request);
    QCoro::Task<NormAdminMutationResult> disableNorm(DisableNormAdminRequest request);
    QCoro::Task<QList<ConfigurationCapability>> listCapabilities(
        ConfigurationCapabilityQuery query);

private:
    QCoro::Task<Json> post(const char* path, Json body);

    std::shared_ptr<SolutionTransport> _transport;
};

}  // namespace solution
