#include "models/api/generate_api.h"

#include "framework/core/json/format_error.h"
#include "framework/data/network/endpoints.h"

namespace models {

using framework::Endpoints;
using framework::Json;

namespace {

// The reply's `data` object; anything else is a malformed reply.
const Json& dataMap(const Json& reply) {
    if (!reply.is_object())
        throw framework::FormatError("Generate API response data must be an object");
    const auto it = reply.find("data");
    if (it == reply.end() || !it->is_object()) {
        throw framework::FormatError("Generate API response data must be an object");
    }
    return *it;
}

ToolsJsonSummary pageItem(const Json& item) {
    if (!item.is_object()) throw framework::FormatError("Generate API item must be an object");
    return ToolsJsonSummary::fromJson(item);
}

}  // namespace

template <class T, class Decode>
QCoro::Task<T> GenerateApi::guard(QString url, Json body, Decode decode) {
    try {
        const Json reply = co_await dioClient().post(url, std::move(body));
        co_return decode(dataMap(reply));
    } catch (const framework::FormatError&) {
        throw;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<ToolsJsonDetail> GenerateApi::getToolsJson(ToolsJsonIdRequest request) {
    return guard<ToolsJsonDetail>(Endpoints::getToolsJson(), request.toJson(),
                                  &ToolsJsonDetail::fromJson);
}

QCoro::Task<DraftReceipt> GenerateApi::forkToolsJson(ForkToolsJsonRequest request) {
    return guard<DraftReceipt>(Endpoints::forkToolsJson(), request.toJson(),
                               &DraftReceipt::fromJson);
}

QCoro::Task<DraftReceipt> GenerateApi::createToolsJson(CreateToolsJsonRequest request) {
    return guard<DraftReceipt>(Endpoints::createToolsJson(), request.toJson(),
                               &DraftReceipt::fromJson);
}

QCoro::Task<DraftReceipt> GenerateApi::updateToolsJson(UpdateToolsJsonRequest request) {
    return guard<DraftReceipt>(Endpoints::updateToolsJson(), request.toJson(),
                               &DraftReceipt::fromJson);
}

QCoro::Task<framework::PageResult<ToolsJsonSummary>> GenerateApi::queryMyToolsJsonPage(
    QueryMyToolsJsonRequest request) {
    return guard<framework::PageResult<ToolsJsonSummary>>(
        Endpoints::queryMyToolsJsonPage(), request.toJson(), [](const Json& data) {
            return framework::PageResult<ToolsJsonSummary>::fromJson(data, &pageItem);
        });
}

QCoro::Task<ReviewSubmissionReceipt> GenerateApi::submitToolsJsonReview(
    SubmitToolsJsonReviewRequest request) {
    return guard<ReviewSubmissionReceipt>(Endpoints::submitToolsJsonReview(), request.toJson(),
                                          &ReviewSubmissionReceipt::fromJson);
}

}  // namespace models
