#include "velmora/core/provider/config/config_loader.h"

#include "framework/core/errors.h"
#include "framework/data/sharedpref/preference_store.h"

namespace velmora {

ConfigLoader::ConfigLoader(std::shared_ptr<framework::PreferenceStore> preferences)
    : _preferences(std::move(preferences)) {}

QCoro::Task<> ConfigLoader::initialize() {
    if (_initialized) co_return;
    if (!_preferences) throw framework::StateError(QStringLiteral("no preferences store"));
    _initialized = true;
}

VelmoraConfig ConfigLoader::parse(const QString& text) {
    if (text.isEmpty()) return {};
    try {
        return VelmoraConfig::fromJson(framework::json::parse(text));
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<VelmoraConfig> ConfigLoader::loadConfig() {
    co_await initialize();
    co_return parse(_preferences->getString(kPreferenceKey).value_or(QString()));
}

}  // namespace velmora
