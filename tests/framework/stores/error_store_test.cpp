#include "framework/stores/error_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::ErrorStore;
using testing_support::waitUntil;

TEST(ErrorStoreTest, AMessageShowsForAMomentThenClears) {
    ErrorStore store;
    store.setErrorMessage(QStringLiteral("服务异常"));
    EXPECT_EQ(store.errorMessage(), QStringLiteral("服务异常"));
    EXPECT_TRUE(waitUntil([&] { return store.errorMessage().isEmpty(); }, std::chrono::seconds(2)));
}

TEST(ErrorStoreTest, MessagesWithinTheDelayShareOneReset) {
    ErrorStore store;
    QSignalSpy changes(&store, &ErrorStore::errorMessageChanged);
    store.setErrorMessage(QStringLiteral("a"));
    store.setErrorMessage(QStringLiteral("b"));
    ASSERT_TRUE(waitUntil([&] { return store.errorMessage().isEmpty(); }, std::chrono::seconds(2)));
    // Two writes and one reset; the reset does not schedule another one.
    testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(changes.count(), 3);
}

TEST(ErrorStoreTest, StoresAreIndependent) {
    ErrorStore first;
    ErrorStore second;
    first.setErrorMessage(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return first.errorMessage().isEmpty(); }, std::chrono::seconds(2)));
    second.setErrorMessage(QStringLiteral("b"));
    first.reset(QStringLiteral("ignored"));
    EXPECT_EQ(second.errorMessage(), QStringLiteral("b"));
}

TEST(ErrorStoreTest, AfterDisposeAMessageStays) {
    ErrorStore store;
    store.dispose();
    store.setErrorMessage(QStringLiteral("a"));
    testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(store.errorMessage(), QStringLiteral("a"));
}

}  // namespace
