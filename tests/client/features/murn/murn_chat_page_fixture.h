#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "client/app/app_fixture.h"
#include "framework/core/event/event_bus.h"
#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"

namespace quintarel {
class MurnChatPage;
class MurnStore;
class _MurnChatPageState;
}  // namespace quintarel

namespace velmora {
class SandboxManager;
}

namespace testing_support {

// The whole application against the stand-in with the demo account signed in and its personal
// agents loaded; pages of the Murn chat route opened through the router.
class MurnChatPageTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes "/murns/<id>/chat" with the arguments and waits until its page exists.
    quintarel::MurnChatPage* open(const QString& murnId,
                                  std::optional<quintarel::MurnChatLaunchArgs> args = std::nullopt);
    // Waits until the page's initialisation ended (loading cleared).
    bool ready(quintarel::MurnChatPage* page);
    quintarel::MurnChatPage* currentPage() const;

    std::shared_ptr<quintarel::MurnStore> murns() const;
    std::shared_ptr<velmora::SandboxManager> sandboxes() const;
    // Queues a streamed answer of the application's model for its next request.
    void stream(const QList<framework::Json>& chunks);
    // The first Murn's id as text.
    QString firstMurnId() const;

    QStringList toasts;
    QStringList routes;

private:
    // The pushes open() started: they end when their page goes, at the latest with the window.
    std::vector<QCoro::Task<QVariant>> _pushes;
    framework::EventBus::Handle _toastHandle = 0;
    framework::EventBus::Handle _routeHandle = 0;
};

}  // namespace testing_support
