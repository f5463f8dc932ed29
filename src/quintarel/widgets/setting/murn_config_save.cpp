#include "quintarel/widgets/setting/murn_config_save.h"

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

void putIntoStore(MurnStore& store, qint64 shownId, const models::MurnProfile& profile) {
    if (store.findMurn(shownId)) store.upsertMurnProfile(profile);
}

}  // namespace

QCoro::Task<MurnConfigSaveResult> saveMurnConfigForm(MurnConfigServices services,
                                                     MurnConfigFormMode mode,
                                                     models::MurnProfile profile,
                                                     MurnConfigFormState state) {
    if (!services.cloud) throw framework::StateError(QStringLiteral("云端服务不可用"));
    models::MurnProfile updated = updatedProfile(profile, state);
    if (mode == MurnConfigFormMode::panel) {
        models::MurnProfile::Changes extras;
        extras.product = framework::Config::productLine;
        if (services.language)
            extras.language = framework::LanguageType::toType(services.language->code());
        updated = updated.copyWith(extras);
    }
    if (mode == MurnConfigFormMode::page && services.store)
        putIntoStore(*services.store, profile.id, updated);

    QCoro::Task<MurnConfigSaveResult> save = services.cloud->save(
        updated, {state.cloudConfigId, state.cloudConfigVersion},
        [state, preferredModel = profile.config.preferredModel](const framework::Json& stored) {
            return mergeConfigDocument(stored, state, preferredModel);
        },
        [mode, store = services.store, shownId = profile.id](const models::MurnProfile& saved) {
            if (mode == MurnConfigFormMode::panel && store) putIntoStore(*store, shownId, saved);
        });
    co_return co_await std::move(save);
}

}  // namespace quintarel
