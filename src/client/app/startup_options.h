#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "framework/data/sharedpref/keyring.h"

namespace client {

// Where the process keeps its state; tests point everything at a temporary folder.
struct StartupOptions {
    // The preferences' folder (framework::PreferenceStore::defaultFolder() in the product).
    QString preferencesFolder;
    // The keyring service of the stored credentials.
    QString keyringService;
    // The keyring that holds them; none: the system's, under keyringService.
    std::shared_ptr<framework::Keyring> keyring;
    // The folder of the local SQLite files; empty: the application's cache folder.
    QString databaseDirectory;
    // The longest the in-hospital exit waits for its logout before the process ends.
    std::chrono::milliseconds exitLimit{2000};
};

}  // namespace client
