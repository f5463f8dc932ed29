#include "framework/data/sharedpref/chat_preference_helper.h"

#include <gtest/gtest.h>

#include "preference_fixture.h"
#include "support/print_to.h"

namespace {

using framework::ChatPreferenceHelper;
using testing_support::runTask;

class ChatPreferenceHelperTest : public testing_support::PreferenceStoreTest {};

TEST_F(ChatPreferenceHelperTest, AnswersRoundTripUnderTheKeyOfFlowTypeAndTemplate) {
    ChatPreferenceHelper chat(store);
    EXPECT_TRUE(runTask(chat.getChatData(7, 12)).isEmpty());
    ASSERT_TRUE(runTask(chat.saveChatData(7, 12, {{"5", "有时"}})));
    EXPECT_EQ(store->getString("internal_chatCache_7_12"), QString::fromUtf8(R"({"5":"有时"})"));
    const auto data = runTask(chat.getChatData(7, 12));
    EXPECT_EQ(data, (QMap<QString, QString>{{"5", QString::fromUtf8("有时")}}));
    EXPECT_TRUE(runTask(chat.getChatData(7, 13)).isEmpty());
    ASSERT_TRUE(runTask(chat.cleanCache(7, 12)));
    EXPECT_FALSE(store->containsKey("internal_chatCache_7_12"));
}

TEST_F(ChatPreferenceHelperTest, AStoredCacheThatDoesNotDecodeIsReadAsEmpty) {
    ChatPreferenceHelper chat(store);
    for (const char* stored : {"", "not json", "[1]", R"({"5":3})", R"({"5":"a","6":null})"}) {
        ASSERT_TRUE(runTask(store->setString(ChatPreferenceHelper::keyOf(1, 2), stored)));
        EXPECT_TRUE(runTask(chat.getChatData(1, 2)).isEmpty()) << stored;
    }
}

}  // namespace
