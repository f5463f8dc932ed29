#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/platform/service_locator.h"
#include "velmora/services/sandbox/sandbox.h"
#include "velmora/support/app_data_home.h"
#include "velmora/support/provider_fixture.h"

namespace velmora {
class ProviderManager;
class ProviderStore;
class SandboxManager;
}  // namespace velmora

namespace velmora_testing {

// A sandbox manager over a global locator that holds the provider manager and store on the
// stand-in (deepseek-chat current), with a workspace folder in the temporary folder. Sessions
// go to a session database of the test's own, below a home in the temporary folder, so a test
// repeated in one process finds none of its earlier sessions and messages.
class SandboxTest : public ProviderTest {
protected:
    SandboxTest();
    ~SandboxTest() override;
    void SetUp() override;
    void TearDown() override;

    // A new sandbox over the workspace, switched to, whose agent "researcher" has `toolIds` and
    // whose tools run on a virtual file system over the workspace.
    velmora::Sandbox openChat(const QList<QString>& toolIds);

    framework::ServiceLocator global;
    std::shared_ptr<velmora::ProviderStore> providers;
    std::shared_ptr<velmora::ProviderManager> manager;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    QString root;

private:
    std::optional<AppDataHome> _home;
};

}  // namespace velmora_testing
