#include "client/features/murn/murn_chat_page_fixture.h"

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/stores/auth_store.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/support/chat_turn_fixture.h"

namespace testing_support {

using framework::Application;

void MurnChatPageTest::SetUp() {
    AppTest::SetUp();
    // The application's current model is aliyun's: its host and key point at the stand-in.
    qputenv("WORKSTATION_LLM_HOST_ALIYUN",
            (server->siteUrl() + QStringLiteral("/llm/aliyun")).toUtf8());
    qputenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN", server->llm().apiKey().toUtf8());
    start();
    ASSERT_TRUE(waitUntil([&] { return location() == "/login"; }));
    const auto& s = server->settings();
    runTask(
        Application::getIt().get<framework::AuthStore>()->loginByPwd(s.demoPhone, s.demoPassword));
    ASSERT_TRUE(waitUntil([&] { return client::CompositionRoot::isPostLoginDone(); },
                          std::chrono::seconds(20)));
    ASSERT_TRUE(waitUntil([&] { return !murns()->murns().isEmpty(); }));
    _toastHandle = Application::on(
        framework::EventType::toast, [this](const QVariant& text) { toasts << text.toString(); },
        true);
    _routeHandle = Application::on(
        framework::EventType::routerGo,
        [this](const QVariant& route) { routes << route.toString(); }, true);
}

void MurnChatPageTest::TearDown() {
    Application::off(framework::EventType::toast, _toastHandle);
    Application::off(framework::EventType::routerGo, _routeHandle);
    AppTest::TearDown();
    // The window is gone, so every push has its answer; their frames resume from the event loop.
    for (QCoro::Task<QVariant>& push : _pushes) runTask(std::move(push));
    _pushes.clear();
    qunsetenv("WORKSTATION_LLM_HOST_ALIYUN");
    qunsetenv("WORKSTATION_DEFAULT_API_KEY_ALIYUN");
}

quintarel::MurnChatPage* MurnChatPageTest::currentPage() const {
    return window ? window->findChild<quintarel::MurnChatPage*>() : nullptr;
}

quintarel::MurnChatPage* MurnChatPageTest::open(const QString& murnId,
                                                std::optional<quintarel::MurnChatLaunchArgs> args) {
    const QVariant extra = args ? QVariant::fromValue(*args) : QVariant();
    _pushes.push_back(
        client::router().push(QStringLiteral("/murns/") + murnId + QStringLiteral("/chat"), extra));
    quintarel::MurnChatPage* page = nullptr;
    waitUntil([&] {
        for (auto* candidate : window->findChildren<quintarel::MurnChatPage*>()) {
            if (candidate->state().murnId() == murnId) page = candidate;
        }
        return page != nullptr;
    });
    return page;
}

bool MurnChatPageTest::ready(quintarel::MurnChatPage* page) {
    return page && waitUntil([&] { return !page->state().isLoading(); }, std::chrono::seconds(20));
}

std::shared_ptr<quintarel::MurnStore> MurnChatPageTest::murns() const {
    return Application::getIt().get<quintarel::MurnStore>();
}

std::shared_ptr<velmora::SandboxManager> MurnChatPageTest::sandboxes() const {
    return Application::getIt().get<velmora::SandboxManager>();
}

void MurnChatPageTest::stream(const QList<framework::Json>& chunks) {
    velmora_testing::scriptStream(*server, QStringLiteral("aliyun"), chunks);
}

QString MurnChatPageTest::firstMurnId() const {
    return QString::number(murns()->murns().first().id);
}

}  // namespace testing_support
