#include "velmora/services/sandbox/sandbox_manager.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "framework/core/clock.h"
#include "framework/platform/fire_and_forget.h"
#include "support/run_task.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/support/sandbox_fixture.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora::Sandbox;
using velmora::SandboxStatus;

class SandboxManagerTest : public velmora_testing::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        QObject::connect(sandboxes.get(), &velmora::SandboxManager::sandboxEvent, sandboxes.get(),
                         [this](const velmora::SandboxEvent& e) { _seen.append(e); });
    }
    // The events since the last call, as "<type> <name>".
    QStringList events() {
        QStringList out;
        for (const velmora::SandboxEvent& e : std::exchange(_seen, {}))
            out.append(velmora::sandboxEventTypeName(e.type) + " " +
                       names.value(e.sandboxId, e.sandboxId));
        return out;
    }
    // A new sandbox known to the event log as `name`.
    Sandbox create(const QString& name, std::optional<QString> workspace = std::nullopt) {
        Sandbox sandbox = runTask(sandboxes->createSandbox(Json{{"name", name}}, name, workspace));
        names.insert(sandbox.sandboxId, name);
        return sandbox;
    }
    void switchTo(const Sandbox& s) { runTask(sandboxes->switchToSandbox(s.sandboxId)); }
    void close(const Sandbox& s) { runTask(sandboxes->closeSandbox(s.sandboxId)); }
    SandboxStatus statusOf(const Sandbox& s) const {
        return sandboxes->sandboxes().find(s.sandboxId)->status;
    }
    // Puts a user message into the sandbox's chat.
    static void say(const Sandbox& s, const QString& text) {
        velmora::ChatMessage m;
        m.id = QStringLiteral("msg-") + text;
        m.role = QStringLiteral("user");
        m.content = text;
        m.timestamp = QDateTime::currentDateTime();
        s.messageStore()->chatStore().addMessage(m);
    }
    static QStringList storedTexts(const Sandbox& s) {
        QStringList texts;
        const auto stored = velmora::SessionStorage::instance().loadSession(s.session->id);
        if (stored)
            for (const auto& m : stored->messages) texts.append(m.content);
        return texts;
    }
    static void expectDisposed(const Sandbox& s) {
        EXPECT_TRUE(s.scope->isDisposed());
        try {
            s.messageStore();
            ADD_FAILURE() << "a disposed scope answers";
        } catch (const framework::StateError& e) {
            EXPECT_STREQ(e.what(), "SandboxScope has been disposed");
        }
    }

    QHash<QString, QString> names;

private:
    QList<velmora::SandboxEvent> _seen;
};

TEST_F(SandboxManagerTest, SwitchingAndClosingEmitTheirEventsInOrder) {
    const Sandbox a = create("A");
    EXPECT_EQ(statusOf(a), SandboxStatus::created);
    EXPECT_EQ(sandboxes->runningCount(), 0);
    EXPECT_EQ(sandboxes->backgroundCount(), 0);
    switchTo(a);
    EXPECT_EQ(events(), (QStringList{"created A", "activated A"}));

    const Sandbox b = create("B");
    switchTo(b);
    EXPECT_EQ(events(), (QStringList{"created B", "deactivated A", "activated B"}));
    EXPECT_EQ(statusOf(a), SandboxStatus::idle);
    EXPECT_EQ(sandboxes->backgroundCount(), 1);
    ASSERT_EQ(sandboxes->backgroundSandboxes().size(), 1);
    EXPECT_EQ(sandboxes->backgroundSandboxes().first(), a);

    const Sandbox x = create("X");
    close(x);
    EXPECT_EQ(events(), (QStringList{"created X", "closed X"}));

    switchTo(b);  // already active: saves nothing, activates again
    EXPECT_EQ(events(), (QStringList{"activated B"}));

    close(b);
    EXPECT_EQ(events(), (QStringList{"activated A", "closed B"}));
    EXPECT_EQ(sandboxes->activeSandboxId(), a.sandboxId);

    close(a);
    EXPECT_EQ(events(), (QStringList{"closed A"}));
    EXPECT_FALSE(sandboxes->activeSandbox());
    EXPECT_FALSE(sandboxes->hasActiveSandbox());
    EXPECT_FALSE(sandboxes->activeSessionManager());
    EXPECT_FALSE(sandboxes->activeTodoListStore());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
}

TEST_F(SandboxManagerTest, LeavingOrClosingAChatStoresItsSessionAndClosingDisposesItsScope) {
    const Sandbox a = create("A", root);
    switchTo(a);
    say(a, "第一句");
    const Sandbox b = create("B");
    switchTo(b);
    EXPECT_EQ(storedTexts(a), QStringList{"第一句"});
    EXPECT_EQ(a.session->workspacePath, root);
    EXPECT_EQ(a.session->currentModelId, "deepseek/deepseek-chat");

    say(b, "第二句");
    close(b);
    EXPECT_EQ(storedTexts(b), QStringList{"第二句"});
    expectDisposed(b);
    EXPECT_EQ(sandboxes->activeSandboxId(), a.sandboxId);
    EXPECT_EQ(sandboxes->activeSessionManager(), a.sessionManager());
}

TEST_F(SandboxManagerTest, ClosingTheActiveSandboxActivatesTheEarliestCreatedOne) {
    const Sandbox first = create("first");
    const Sandbox second = create("second");
    const Sandbox third = create("third");
    switchTo(second);
    switchTo(first);
    switchTo(third);
    close(third);
    EXPECT_EQ(sandboxes->activeSandboxId(), first.sandboxId);
    EXPECT_EQ(statusOf(first), SandboxStatus::active);
    EXPECT_EQ(statusOf(second), SandboxStatus::idle);
}

TEST_F(SandboxManagerTest, AnActionNotifiesEachObservableOnceAfterItsEvents) {
    const Sandbox a = create("A");
    const Sandbox b = create("B");
    switchTo(a);
    QStringList order;
    QObject listening;  // ends the connections with this test's locals
    QObject::connect(sandboxes.get(), &velmora::SandboxManager::sandboxEvent, &listening,
                     [&](const velmora::SandboxEvent& e) {
                         order.append(velmora::sandboxEventTypeName(e.type));
                         // The state an event reports on is already in place.
                         if (e.type == velmora::SandboxEventType::activated)
                             order.append(*sandboxes->activeSandboxId() == e.sandboxId
                                              ? QStringLiteral("current")
                                              : QStringLiteral("stale"));
                     });
    QObject::connect(sandboxes.get(), &velmora::SandboxManager::sandboxesChanged, &listening,
                     [&] { order.append(QStringLiteral("sandboxesChanged")); });
    QObject::connect(sandboxes.get(), &velmora::SandboxManager::activeSandboxIdChanged, &listening,
                     [&] { order.append(QStringLiteral("activeChanged")); });
    switchTo(b);
    EXPECT_EQ(order, (QStringList{"deactivated", "activated", "current", "sandboxesChanged",
                                  "activeChanged"}));
    order.clear();
    close(b);
    EXPECT_EQ(order,
              (QStringList{"activated", "current", "closed", "sandboxesChanged", "activeChanged"}));
}

TEST_F(SandboxManagerTest, RefusedSwitchesAndUnknownClosesChangeNothing) {
    const Sandbox a = create("A");
    switchTo(a);
    events();  // only what follows counts
    try {
        runTask(sandboxes->switchToSandbox(QStringLiteral("sandbox_missing")));
        FAIL() << "an unknown sandbox is refused";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "Sandbox not found: sandbox_missing");
    }
    EXPECT_NO_THROW(runTask(sandboxes->closeSandbox(QStringLiteral("sandbox_missing"))));
    EXPECT_TRUE(events().isEmpty());
    EXPECT_EQ(sandboxes->activeSandboxId(), a.sandboxId);
    EXPECT_EQ(sandboxes->sandboxes().size(), 1);
}

TEST_F(SandboxManagerTest, ASessionAlreadyHeldReturnsItsSandboxAndAnEmptyWorkspaceIsNotSet) {
    const Sandbox a = create("A", QString());
    EXPECT_FALSE(a.session->workspacePath);
    events();  // only what follows counts
    const Sandbox again = runTask(sandboxes->createSandboxFromSession(
        std::make_shared<velmora::Session>(*a.session), Json{{"other", true}}));
    EXPECT_EQ(again.sandboxId, a.sandboxId);
    EXPECT_EQ(again.session, a.session);
    EXPECT_EQ(*again.metadata, (Json{{"name", "A"}}));
    EXPECT_TRUE(events().isEmpty());
    EXPECT_EQ(sandboxes->sandboxes().size(), 1);

    auto stored = std::make_shared<velmora::Session>(velmora::Session::create("old chat"));
    stored->workspacePath = QStringLiteral("/not/touched");
    const Sandbox restored = runTask(sandboxes->createSandboxFromSession(stored, Json::object()));
    EXPECT_EQ(restored.session, stored);
    EXPECT_EQ(restored.session->workspacePath, "/not/touched");
    EXPECT_EQ(sandboxes->sandboxes().size(), 2);
}

TEST_F(SandboxManagerTest, AGlobalSessionManagerCreatesTheSessionAndFollowsTheActiveChat) {
    auto globalSessions = std::make_shared<velmora::SessionManager>(QStringLiteral("global"));
    global.registerSingleton(globalSessions);
    const Sandbox a = create("A");
    EXPECT_TRUE(velmora::SessionStorage::instance().loadSession(a.session->id))
        << "the global manager stores the new session";
    const Sandbox b = create("B");
    switchTo(a);
    EXPECT_EQ(globalSessions->currentSession()->id, a.session->id);
    switchTo(b);
    EXPECT_EQ(globalSessions->currentSession()->id, b.session->id);

    global.unregister<velmora::SessionManager>();
    const Sandbox c = create("C");
    EXPECT_FALSE(velmora::SessionStorage::instance().loadSession(c.session->id))
        << "without one the session is only made, not stored";
    EXPECT_EQ(c.session->title, QStringLiteral("C"));
}

TEST_F(SandboxManagerTest, IdsOfTheSameMillisecondDifferAndTheRecordSerialisesItsDefaults) {
    framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1765000000123));
    const QString one = Sandbox::generateId();
    const QString two = Sandbox::generateId();
    framework::Clock::setFixed(std::nullopt);
    EXPECT_NE(one, two);
    const QRegularExpression shape(QStringLiteral("^sandbox_[0-9a-f]{8}_1765000000123$"));
    EXPECT_TRUE(shape.match(one).hasMatch()) << one.toStdString();

    const Sandbox a = create("A");
    const Json json = a.toJson();
    EXPECT_EQ(velmora_testing::keysOf(json),
              (std::vector<std::string>{"sandboxId", "sessionId", "status", "createdAt",
                                        "lastActiveAt", "backgroundTaskId", "config", "metadata"}));
    EXPECT_EQ(json["status"], "created");
    EXPECT_TRUE(json["backgroundTaskId"].is_null());
    EXPECT_EQ(json["config"], (Json{{"maxIdleTime", 1800000},
                                    {"allowBackground", true},
                                    {"backgroundTimeout", 3600000},
                                    {"autoSaveSession", true},
                                    {"maxMessageHistory", 1000}}));
    EXPECT_EQ(a.toString(), "Sandbox(id: " + a.sandboxId +
                                ", status: SandboxStatus.created, session: " + a.session->id + ")");
    // The metadata map is one object for every copy of the sandbox.
    (*a.metadata)["pinned"] = true;
    EXPECT_EQ((*sandboxes->sandboxes().find(a.sandboxId)->metadata)["pinned"], true);
}

TEST_F(SandboxManagerTest, ClearAllStoresEveryChatDisposesEveryScopeAndEmitsNoEvent) {
    const Sandbox a = create("A");
    const Sandbox b = create("B");
    switchTo(a);
    say(a, "甲");
    say(b, "乙");
    events();  // only what follows counts
    runTask(sandboxes->clearAll());
    EXPECT_TRUE(events().isEmpty());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    EXPECT_FALSE(sandboxes->activeSandboxId());
    EXPECT_EQ(storedTexts(a), QStringList{"甲"});
    EXPECT_EQ(storedTexts(b), QStringList{"乙"});
    expectDisposed(a);
    expectDisposed(b);
}

TEST_F(SandboxManagerTest, ActionsRunOneAtATimeSoAClearDuringACreateLeavesNothingBehind) {
    const Sandbox a = create("A");
    switchTo(a);
    // The workspace scan makes the create wait on a worker thread.
    std::optional<Sandbox> created;
    framework::fireAndForget(
        [](velmora::SandboxManager& m, QString path, std::optional<Sandbox>& out) -> QCoro::Task<> {
            auto creating = m.createSandbox(Json::object(), QStringLiteral("late"), path);
            out = co_await creating;
        }(*sandboxes, root, created),
        QStringLiteral("create"));
    bool cleared = false;
    framework::fireAndForget(
        [](velmora::SandboxManager& m, bool& done) -> QCoro::Task<> {
            auto clearing = m.clearAll();
            co_await clearing;
            done = true;
        }(*sandboxes, cleared),
        QStringLiteral("clear"));
    ASSERT_TRUE(waitUntil([&] { return cleared; }));
    ASSERT_TRUE(created);
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    expectDisposed(*created);
}

}  // namespace
