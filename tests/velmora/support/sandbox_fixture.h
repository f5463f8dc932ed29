#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/platform/service_locator.h"
#include "velmora/services/sandbox/sandbox.h"
#include "velmora/support/provider_fixture.h"

namespace velmora {
class ProviderManager;
class ProviderStore;
class SandboxManager;
}  // namespace velmora

namespace velmora_testing {

// A sandbox manager over a global locator that holds the provider manager and store on the
// stand-in (deepseek-chat current), with a workspace folder in the temporary folder. Sessions
// go to the process's session database under the test's own home.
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
};

}  // namespace velmora_testing
