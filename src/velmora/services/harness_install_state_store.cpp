#include "velmora/services/harness_install_state_store.h"

#include "framework/core/json/json.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "velmora/services/harness_logging.h"

namespace velmora {

HarnessInstallStateStore::HarnessInstallStateStore(
    std::shared_ptr<framework::SharedPreferenceHelper> prefs)
    : _prefs(std::move(prefs)) {}

QCoro::Task<HarnessInstallState> HarnessInstallStateStore::load(QString key) const {
    try {
        auto reading = _prefs->getStorageSync(key);
        const std::optional<QString> text = co_await reading;
        if (!text || text->isEmpty()) co_return HarnessInstallState{};
        const std::optional<framework::Json> json = framework::json::tryParse(text->toUtf8());
        if (!json || !json->is_object()) co_return HarnessInstallState{};
        co_return HarnessInstallState::fromJson(*json);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraHarness).noquote()
            << "Failed to load harness install state:" << e.what();
    }
    co_return HarnessInstallState{};
}

QCoro::Task<> HarnessInstallStateStore::save(QString key, HarnessInstallState state) const {
    try {
        auto writing = _prefs->setStorageSync(key, framework::json::dump(state.toJson()));
        if (!co_await writing) {
            qCWarning(lcVelmoraHarness).noquote()
                << "Failed to save harness install state: the preference store refused the write";
        }
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraHarness).noquote()
            << "Failed to save harness install state:" << e.what();
    }
}

}  // namespace velmora
