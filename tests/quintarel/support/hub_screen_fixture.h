#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "models/murn/murn_profile.h"
#include "quintarel/widgets/hub/hub_services.h"
#include "support/network_fixture.h"

namespace framework {
class PreferenceStore;
}
namespace velmora {
class AccountDatabase;
}

namespace quintarel {
class MurnDirectoryService;
}

namespace quintarel_testing {

// Answers the open confirmation: its red button, or Escape; returns when it has closed.
void answerConfirm(bool yes);

// Both hub stores over the stand-in's market and hub, a real account database, real skill and
// plug-in folders and real preferences, for the hub's screens; two Murns, "default" and "c2".
class HubScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    models::MurnProfile saveMurn(models::MurnType type, const QString& dirName);
    // Loads the Murns and initialises both stores (page 1 of each).
    void start();

    QTemporaryDir dir;
    std::shared_ptr<velmora::AccountDatabase> db;
    std::shared_ptr<quintarel::MurnDirectoryService> directory;
    std::shared_ptr<framework::PreferenceStore> preferences;
    quintarel::HubServices services;
    models::MurnProfile first;
    models::MurnProfile second;
    QStringList reloads;
};

}  // namespace quintarel_testing
