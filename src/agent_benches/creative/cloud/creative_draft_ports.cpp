#include "agent_benches/creative/cloud/creative_draft_ports.h"

#include <utility>

#include "framework/core/json/format_error.h"
#include "models/api/generate_api.h"

namespace agent_benches {

namespace {

// Digits only, so "+5", " 5" and "0x5" name no draft either.
qint64 wireDraftId(const QString& draftId) {
    bool digits = !draftId.isEmpty();
    for (const QChar c : draftId) digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    const qint64 id = digits ? draftId.toLongLong(&ok) : 0;
    if (!ok || id <= 0) throw framework::FormatError(QLatin1String(kCreativeDraftInvalidId));
    return id;
}

// The metadata members the create and update bodies share; absent values stay out.
template <class Body>
void putMetadata(Body& body, const CreativeDraftMetadata& m) {
    body.name = m.name;
    body.subName = m.subName;
    body.intro = m.intro;
    body.language = m.language;
    body.minutes = m.minutes;
    body.img = m.image;
    body.userId = m.binding.userId;
    body.twinId = m.binding.twinId;
}

CreativeDraftReceipt receiptOf(const models::DraftReceipt& r) {
    return {QString::number(r.toolsJsonId), r.status, r.updateTime};
}

}  // namespace

GenerateApiCreativeDraftPort::GenerateApiCreativeDraftPort(std::shared_ptr<models::GenerateApi> api)
    : _api(std::move(api)) {}

QCoro::Task<CreativeDraftDetail> GenerateApiCreativeDraftPort::get(QString draftId) {
    const qint64 id = wireDraftId(draftId);
    const models::ToolsJsonIdRequest body{id};
    const models::ToolsJsonDetail d = co_await _api->getToolsJson(body);
    CreativeDraftDetail detail;
    detail.draftId = QString::number(d.id);
    detail.metadata = {d.name, d.subName,           d.intro, d.language, d.minutes,
                       d.img,  {d.userId, d.twinId}};
    detail.content = d.json;
    detail.status = d.status;
    detail.revision = d.updateTime;
    if (d.toolsConfigId) detail.toolsConfigId = QString::number(*d.toolsConfigId);
    co_return detail;
}

QCoro::Task<CreativeDraftReceipt> GenerateApiCreativeDraftPort::fork(
    CreativeDraftForkRequest request) {
    models::ForkToolsJsonRequest body;
    body.toolsJsonId = wireDraftId(request.sourceDraftId);
    body.clientRequestId = request.clientRequestId;
    const models::DraftReceipt receipt = co_await _api->forkToolsJson(std::move(body));
    co_return receiptOf(receipt);
}

QCoro::Task<CreativeDraftReceipt> GenerateApiCreativeDraftPort::create(
    CreativeDraftCreateRequest request) {
    models::CreateToolsJsonRequest body;
    putMetadata(body, request.metadata);
    body.json = request.content;
    body.clientRequestId = request.clientRequestId;
    const models::DraftReceipt receipt = co_await _api->createToolsJson(std::move(body));
    co_return receiptOf(receipt);
}

QCoro::Task<CreativeDraftReceipt> GenerateApiCreativeDraftPort::update(
    CreativeDraftUpdateRequest request) {
    models::UpdateToolsJsonRequest body;
    body.toolsJsonId = wireDraftId(request.draftId);
    putMetadata(body, request.metadata);
    body.json = request.content;
    body.expectedUpdateTime = request.expectedRevision;
    body.clientRequestId = request.clientRequestId;
    const models::DraftReceipt receipt = co_await _api->updateToolsJson(std::move(body));
    co_return receiptOf(receipt);
}

QCoro::Task<CreativeDraftPage> GenerateApiCreativeDraftPort::queryMine(CreativeDraftQuery query) {
    models::QueryMyToolsJsonRequest body;
    body.pageNo = query.pageNo;
    body.pageSize = query.pageSize;
    const auto page = co_await _api->queryMyToolsJsonPage(std::move(body));
    CreativeDraftPage result;
    if (page.result) {
        for (const models::ToolsJsonSummary& s : *page.result) {
            result.summaries.append({QString::number(s.id), s.name, s.status, s.updateTime});
        }
    }
    co_return result;
}

GenerateApiCreativePublicationPort::GenerateApiCreativePublicationPort(
    std::shared_ptr<models::GenerateApi> api)
    : _api(std::move(api)) {}

QCoro::Task<CreativeReviewSubmissionReceipt> GenerateApiCreativePublicationPort::submitForReview(
    CreativeReviewSubmissionRequest request) {
    const qint64 id = wireDraftId(request.draftId);
    // Named, not braced into the await: GCC destroys such a temporary twice.
    models::SubmitToolsJsonReviewRequest body{id, request.clientRequestId};
    const models::ReviewSubmissionReceipt r = co_await _api->submitToolsJsonReview(std::move(body));
    co_return CreativeReviewSubmissionReceipt{r.status};
}

}  // namespace agent_benches
