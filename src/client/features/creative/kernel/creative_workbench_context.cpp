#include "client/features/creative/kernel/creative_workbench_context.h"

#include "agent_benches/creative/cloud/creative_draft_ports.h"
#include "client/features/creative/kernel/creative_workbench_bootstrap.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/preference_store.h"
#include "models/api/generate_api.h"

namespace client {

ResearchCreativeCloudServices ResearchCreativeCloudServices::over(
    std::shared_ptr<models::GenerateApi> api) {
    auto drafts = std::make_shared<agent_benches::GenerateApiCreativeDraftPort>(api);
    auto publication = std::make_shared<agent_benches::GenerateApiCreativePublicationPort>(api);
    return {std::make_shared<agent_benches::CreativeBenchCloudDraftService>(drafts),
            std::make_shared<agent_benches::CreativeBenchResourceService>(drafts, publication),
            std::make_shared<agent_benches::CreativeBenchPublicationStatusService>(drafts)};
}

CreativeWorkbenchContext CreativeWorkbenchContext::fromLaunch(
    const CreativeWorkbenchLaunch& launch) {
    const velmora::ScenarioSubjectRef& subject = launch.binding.subject;
    return {subject.profileId,
            subject.profileType + u':' + QString::number(subject.profileId) + u':' +
                subject.workspaceId,
            launch.composition.scenario.version};
}

QString CreativeLocalDraftKey::value() const {
    const QByteArray scopeBytes = scope.toUtf8().toBase64(QByteArray::Base64UrlEncoding);
    return QStringLiteral("creative_bench.local.v1.") + QString::number(profileId) + u'.' +
           QString::fromLatin1(scopeBytes) + u'.' + scenarioVersion;
}

SharedPreferencesCreativeLocalDraftStore::SharedPreferencesCreativeLocalDraftStore(
    std::shared_ptr<framework::PreferenceStore> preferences)
    : _preferences(std::move(preferences)) {}

QCoro::Task<std::optional<QString>> SharedPreferencesCreativeLocalDraftStore::read(
    QString key) const {
    co_return _preferences->getString(key);
}

QCoro::Task<> SharedPreferencesCreativeLocalDraftStore::write(QString key, QString text) const {
    const bool written = co_await _preferences->setString(key, std::move(text));
    if (!written) throw framework::IoError(QStringLiteral("Cannot store ") + key);
}

}  // namespace client
