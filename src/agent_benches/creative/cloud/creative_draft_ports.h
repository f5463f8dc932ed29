#pragma once

#include <QCoroTask>
#include <memory>

#include "agent_benches/creative/drafts/creative_bench_cloud_records.h"

namespace models {
class GenerateApi;
}

namespace agent_benches {

// The cloud drafts of the bench. An id that is no positive decimal integer throws
// framework::FormatError "creative_bench.draft.invalid_id" before any request.
class CreativeDraftPort {
public:
    virtual ~CreativeDraftPort() = default;
    virtual QCoro::Task<CreativeDraftDetail> get(QString draftId) = 0;
    virtual QCoro::Task<CreativeDraftReceipt> fork(CreativeDraftForkRequest request) = 0;
    virtual QCoro::Task<CreativeDraftReceipt> create(CreativeDraftCreateRequest request) = 0;
    virtual QCoro::Task<CreativeDraftReceipt> update(CreativeDraftUpdateRequest request) = 0;
    virtual QCoro::Task<CreativeDraftPage> queryMine(CreativeDraftQuery query) = 0;
};

class CreativePublicationPort {
public:
    virtual ~CreativePublicationPort() = default;
    virtual QCoro::Task<CreativeReviewSubmissionReceipt> submitForReview(
        CreativeReviewSubmissionRequest request) = 0;
};

// Delivering a runtime configuration is not part of the bench; the port has no operation.
class CreativeRuntimeConfigPort {
public:
    virtual ~CreativeRuntimeConfigPort() = default;
};

// Server failures reach the caller as GenerateApi reports them; nothing is retried.
class GenerateApiCreativeDraftPort : public CreativeDraftPort {
public:
    explicit GenerateApiCreativeDraftPort(std::shared_ptr<models::GenerateApi> api);

    QCoro::Task<CreativeDraftDetail> get(QString draftId) override;
    QCoro::Task<CreativeDraftReceipt> fork(CreativeDraftForkRequest request) override;
    QCoro::Task<CreativeDraftReceipt> create(CreativeDraftCreateRequest request) override;
    QCoro::Task<CreativeDraftReceipt> update(CreativeDraftUpdateRequest request) override;
    QCoro::Task<CreativeDraftPage> queryMine(CreativeDraftQuery query) override;

private:
    std::shared_ptr<models::GenerateApi> _api;
};

class GenerateApiCreativePublicationPort : public CreativePublicationPort {
public:
    explicit GenerateApiCreativePublicationPort(std::shared_ptr<models::GenerateApi> api);

    QCoro::Task<CreativeReviewSubmissionReceipt> submitForReview(
        CreativeReviewSubmissionRequest request) override;

private:
    std::shared_ptr<models::GenerateApi> _api;
};

class GenerateApiCreativeRuntimeConfigPort : public CreativeRuntimeConfigPort {};

}  // namespace agent_benches
