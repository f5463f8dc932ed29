#include "solution/admin/solution_admin_repository.h"

#include "solution/admin/norm_admin_replies.h"
#include "solution/host/solution_host.h"

namespace solution {

QCoro::Task<Json> SolutionAdminRepository::post(const char* path, Json body) {
    return _transport->post(QString::fromLatin1(path), std::move(body));
}

QCoro::Task<SolutionPage<NormAdminRecord>> SolutionAdminRepository::listNorms(
    NormAdminQuery query) {
    QCoro::Task<Json> reply = post("/workbench/queryDigitalSolutionAdminNorms", query.toJson());
    co_return admin_replies::normPage(co_await std::move(reply));
}

QCoro::Task<NormAdminRecord> SolutionAdminRepository::getNorm(NormAdminDetailQuery query) {
    QCoro::Task<Json> reply =
        post("/workbench/queryDigitalSolutionAdminNormDetail", query.toJson());
    co_return admin_replies::norm(co_await std::move(reply));
}

QCoro::Task<NormAdminMutationResult> SolutionAdminRepository::createNorm(
    CreateNormAdminRequest request) {
    QCoro::Task<Json> reply = post("/workbench/createDigitalSolutionAdminNorm", request.toJson());
    co_return NormAdminMutationResult::fromResponse(co_await std::move(reply));
}

QCoro::Task<NormAdminMutationResult> SolutionAdminRepository::updateNorm(
    UpdateNormAdminRequest request) {
    QCoro::Task<Json> reply = post("/workbench/updateDigitalSolutionAdminNorm", request.toJson());
    co_return NormAdminMutationResult::fromResponse(co_await std::move(reply));
}

QCoro::Task<NormAdminMutationResult> SolutionAdminRepository::publishNorm(
    PublishNormAdminRequest request) {
    QCoro::Task<Json> reply = post("/workbench/publishDigitalSolutionAdminNorm", request.toJson());
    co_return NormAdminMutationResult::fromResponse(co_await std::move(reply));
}

QCoro::Task<NormAdminMutationResult> SolutionAdminRepository::disableNorm(
    DisableNormAdminRequest request) {
    QCoro::Task<Json> reply = post("/workbench/disableDigitalSolutionAdminNorm", request.toJson());
    co_return NormAdminMutationResult::fromResponse(co_await std::move(reply));
}

QCoro::Task<QList<ConfigurationCapability>> SolutionAdminRepository::listCapabilities(
    ConfigurationCapabilityQuery query) {
    QCoro::Task<Json> reply =
        post("/workbench/queryDigitalSolutionAdminCapabilities", query.toJson());
    co_return admin_replies::capabilities(co_await std::move(reply));
}

}  // namespace solution
