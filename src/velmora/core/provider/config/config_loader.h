#pragma once

#include <QCoroTask>
#include <memory>

#include "velmora/core/provider/models/velmora_config.h"

namespace framework {
class PreferenceStore;
}

namespace velmora {

// Reads the user's provider settings from the preference "provider_config", afresh on every
// call. A missing, empty or malformed document gives the default settings, without a log.
class ConfigLoader {
public:
    static inline const QString kPreferenceKey = QStringLiteral("provider_config");

    explicit ConfigLoader(std::shared_ptr<framework::PreferenceStore> preferences);

    // Opens the preferences once; a store that cannot be opened fails here.
    QCoro::Task<> initialize();
    QCoro::Task<VelmoraConfig> loadConfig();

    // The settings of one document text (the default settings for bad content).
    static VelmoraConfig parse(const QString& text);

private:
    std::shared_ptr<framework::PreferenceStore> _preferences;
    bool _initialized = false;
};

}  // namespace velmora
