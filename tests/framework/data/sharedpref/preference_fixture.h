#pragma once

#include <QUuid>
#include <memory>

#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "support/config_snapshot.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace testing_support {

// A preference store in a fresh folder, in the internal environment. The credentials go to
// the keyring when one answers, else to the user-only file. The configuration is put back
// when the test goes.
class PreferenceStoreTest : public TempDirTest {
protected:
    void SetUp() override {
        framework::Config::isDev = false;
        useEnvironment(true, false);
        _service = QStringLiteral("workstation-test-") +
                   QUuid::createUuid().toString(QUuid::WithoutBraces);
        reopen();
    }
    void reopen() {
        store.reset();
        store = runTask(framework::PreferenceStore::open(
            path("prefs"), framework::Preferences::credentialKeys(), _service));
        runTask(store->credentialsLoaded());
    }
    static void useEnvironment(bool internal, bool demo) {
        framework::Config::isInternal = internal;
        framework::Config::isInternalDemo = demo;
    }

    std::shared_ptr<framework::PreferenceStore> store;

private:
    const ConfigSnapshot _config;
    QString _service;
};

}  // namespace testing_support
