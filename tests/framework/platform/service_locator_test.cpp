#include "framework/platform/service_locator.h"

#include <gtest/gtest.h>

#include <QCoroTimer>

#include "framework/core/errors.h"
#include "framework/platform/completer.h"
#include "support/run_task.h"

namespace {

using framework::ServiceLocator;
using framework::StateError;
using testing_support::runTask;

struct Prefs {
    int value = 0;
};
struct Helper {
    std::shared_ptr<Prefs> prefs;
};
struct Counter {
    static inline int built = 0;
    Counter() { ++built; }
};

QCoro::Task<> delay(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

TEST(ServiceLocator, SingletonLazySingletonAndFactoryKinds) {
    ServiceLocator locator;
    auto prefs = std::make_shared<Prefs>();
    locator.registerSingleton(prefs);
    EXPECT_EQ(locator.get<Prefs>(), prefs);

    Counter::built = 0;
    locator.registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
    EXPECT_EQ(Counter::built, 0) << "a lazy singleton is built on first lookup";
    auto first = locator.get<Counter>();
    EXPECT_EQ(locator.get<Counter>(), first);
    EXPECT_EQ(Counter::built, 1);

    locator.registerFactory<Helper>([&] { return std::make_shared<Helper>(Helper{prefs}); });
    auto a = locator.get<Helper>();
    auto b = locator.get<Helper>();
    EXPECT_NE(a, b) << "a factory builds a new object per lookup";
    EXPECT_EQ(a->prefs, prefs);
}

TEST(ServiceLocator, NamedInstancesAreSeparateRegistrations) {
    ServiceLocator locator;
    auto writable = std::make_shared<Prefs>(Prefs{1});
    auto readOnly = std::make_shared<Prefs>(Prefs{2});
    locator.registerSingleton(writable);
    locator.registerSingleton(readOnly, "read_only");
    EXPECT_EQ(locator.get<Prefs>()->value, 1);
    EXPECT_EQ(locator.get<Prefs>("read_only")->value, 2);
    EXPECT_FALSE(locator.isRegistered<Prefs>("other"));
    EXPECT_FALSE(locator.isRegistered<Helper>("read_only"));
    EXPECT_EQ(locator.getIfRegistered<Prefs>("read_only"), readOnly);
    EXPECT_EQ(locator.getIfRegistered<Prefs>("other"), nullptr);
    EXPECT_EQ(locator.getIfRegistered<Helper>(), nullptr);
}

TEST(ServiceLocator, RefusesSecondRegistrationOfSameTypeAndName) {
    ServiceLocator locator;
    locator.registerSingleton(std::make_shared<Prefs>());
    EXPECT_THROW(locator.registerSingleton(std::make_shared<Prefs>()), StateError);
    EXPECT_THROW(locator.registerFactory<Prefs>([] { return std::make_shared<Prefs>(); }),
                 StateError);
    EXPECT_NO_THROW(locator.registerSingleton(std::make_shared<Prefs>(), "read_only"));
}

TEST(ServiceLocator, UnknownLookupNamesTheType) {
    ServiceLocator locator;
    try {
        locator.get<Prefs>();
        FAIL() << "lookup of an unregistered type must throw";
    } catch (const StateError& e) {
        EXPECT_NE(std::string(e.what()).find("Prefs"), std::string::npos) << e.what();
    }
}

TEST(ServiceLocator, UnregisterAndResetDropRegistrations) {
    ServiceLocator locator;
    locator.registerSingleton(std::make_shared<Prefs>());
    locator.registerSingleton(std::make_shared<Helper>());
    EXPECT_TRUE(locator.unregister<Prefs>());
    EXPECT_FALSE(locator.unregister<Prefs>());
    EXPECT_FALSE(locator.isRegistered<Prefs>());
    EXPECT_NO_THROW(locator.registerSingleton(std::make_shared<Prefs>()))
        << "a type can be registered again after unregister";

    std::weak_ptr<Helper> helper = locator.get<Helper>();
    locator.reset();
    EXPECT_FALSE(locator.isRegistered<Prefs>());
    EXPECT_FALSE(locator.isRegistered<Helper>());
    EXPECT_TRUE(helper.expired()) << "reset releases the instances it owned";
}

TEST(ServiceLocator, AsyncSingletonIsAwaitedAndDependentsWaitForIt) {
    ServiceLocator locator;
    std::vector<std::string> order;
    locator.registerSingletonAsync<Prefs>([&]() -> QCoro::Task<std::shared_ptr<Prefs>> {
        co_await delay(20);
        order.push_back("prefs");
        co_return std::make_shared<Prefs>(Prefs{7});
    });
    locator.registerSingletonAsync<Helper>(
        [&]() -> QCoro::Task<std::shared_ptr<Helper>> {
            order.push_back("helper");
            co_return std::make_shared<Helper>(Helper{locator.get<Prefs>()});
        },
        {}, {ServiceLocator::keyOf<Prefs>()});

    EXPECT_THROW(locator.get<Prefs>(), StateError) << "not ready before its creation completes";
    auto helper = runTask(locator.getAsync<Helper>());
    EXPECT_EQ(helper->prefs->value, 7);
    EXPECT_EQ(order, (std::vector<std::string>{"prefs", "helper"}));
    EXPECT_EQ(locator.get<Prefs>()->value, 7) << "ready instances are returned synchronously";
    // Waiting again, and looking up after a wait, still gives the one instance.
    auto again = runTask(locator.getAsync<Helper>());
    EXPECT_EQ(again, helper);
    EXPECT_EQ(locator.get<Helper>(), helper);
    EXPECT_NO_THROW(runTask(locator.allReady()));
}

TEST(ServiceLocator, FailedAsyncCreationReachesEveryWaiterAndDependents) {
    ServiceLocator locator;
    locator.registerSingletonAsync<Prefs>([]() -> QCoro::Task<std::shared_ptr<Prefs>> {
        co_await delay(5);
        throw std::runtime_error("preferences unavailable");
    });
    locator.registerSingletonAsync<Helper>(
        []() -> QCoro::Task<std::shared_ptr<Helper>> { co_return std::make_shared<Helper>(); }, {},
        {ServiceLocator::keyOf<Prefs>()});
    EXPECT_THROW(runTask(locator.getAsync<Prefs>()), std::runtime_error);
    EXPECT_THROW(runTask(locator.getAsync<Helper>()), std::runtime_error);
    EXPECT_THROW(locator.get<Prefs>(), std::runtime_error);
}

TEST(ServiceLocator, ResetFailsPendingAsyncWaits) {
    ServiceLocator locator;
    framework::Completer<bool> created;
    locator.registerSingletonAsync<Prefs>([created]() -> QCoro::Task<std::shared_ptr<Prefs>> {
        auto done = created.future();
        co_await done;
        co_return std::make_shared<Prefs>();
    });
    auto waiting = locator.getAsync<Prefs>();
    locator.reset();
    EXPECT_THROW(runTask(std::move(waiting)), StateError);
    // A creation that ends after the reset has nothing left to fill in.
    created.complete(true);
    EXPECT_FALSE(locator.isRegistered<Prefs>());
}

TEST(ServiceLocator, ScopeLooksInItselfThenParentAndRefusesOnceDisposed) {
    ServiceLocator global;
    global.registerSingleton(std::make_shared<Prefs>(Prefs{1}));
    global.registerSingleton(std::make_shared<Helper>());

    auto scope = global.createScope();
    scope->registerSingleton(std::make_shared<Prefs>(Prefs{2}));
    EXPECT_EQ(scope->get<Prefs>()->value, 2) << "the scope's own entry wins";
    EXPECT_EQ(global.get<Prefs>()->value, 1) << "the parent is never written by the scope";
    EXPECT_EQ(scope->get<Helper>(), global.get<Helper>()) << "falls back to the parent";
    EXPECT_TRUE(scope->isRegistered<Helper>());

    std::weak_ptr<Prefs> scoped = scope->get<Prefs>();
    scope->dispose();
    EXPECT_TRUE(scoped.expired());
    EXPECT_THROW(scope->get<Helper>(), StateError) << "even parent services are refused";
    EXPECT_THROW(scope->registerSingleton(std::make_shared<Prefs>()), StateError);
    EXPECT_FALSE(scope->isRegistered<Helper>());
    EXPECT_EQ(global.get<Prefs>()->value, 1);
}

}  // namespace
