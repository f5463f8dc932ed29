#include "framework/data/sharedpref/chat_preference_helper.h"

#include <gtest/gtest.h>

#include "preference_fixture.h"
#include "support/print_to.h"

namespace {

using framework::ChatPreferenceHelper;
using testing_support::runTask;

class ChatPreferenceHelperTest : public testing_support::PreferenceStoreTest {};

TEST_F(ChatPreferenceHelperTest, AnswersRoundTripUnderTheKeyOfAccountFlowTypeTemplateAndTask) {
    ChatPreferenceHelper chat(store);
    const framework::ChatCacheKey key{.accountId = 3, .chatFlowType = 7, .templateId = 12};
    EXPECT_TRUE(runTask(chat.getChatData(key)).isEmpty());
    ASSERT_TRUE(runTask(chat.saveChatData(key, {{"5", "有时"}})));
    EXPECT_EQ(store->getString("internal_chatCache_3_7_12"), QString::fromUtf8(R"({"5":"有时"})"));
    const auto data = runTask(chat.getChatData(key));
    EXPECT_EQ(data, (QMap<QString, QString>{{"5", QString::fromUtf8("有时")}}));
    // Another template, account or task sees nothing of it.
    for (framework::ChatCacheKey other :
         {framework::ChatCacheKey{3, 7, 13}, framework::ChatCacheKey{4, 7, 12},
          framework::ChatCacheKey{3, 7, 12, QStringLiteral("t")}}) {
        EXPECT_TRUE(runTask(chat.getChatData(other)).isEmpty())
            << ChatPreferenceHelper::keyOf(other).toStdString();
    }
    ASSERT_TRUE(runTask(chat.cleanCache(key)));
    EXPECT_FALSE(store->containsKey("internal_chatCache_3_7_12"));
}

TEST_F(ChatPreferenceHelperTest, ATaskIdCannotSplitTheKeyAndLogoutDropsOnlyThatAccount) {
    ChatPreferenceHelper chat(store);
    const framework::ChatCacheKey task{3, 7, 12, QStringLiteral("a/b\\c")};
    EXPECT_EQ(ChatPreferenceHelper::keyOf(task), "internal_chatCache_3_7_12_a%2Fb%5Cc");
    ASSERT_TRUE(runTask(chat.saveChatData(task, {{"5", "x"}})));
    ASSERT_TRUE(runTask(chat.saveChatData({3, 8, 1}, {{"6", "y"}})));
    ASSERT_TRUE(runTask(chat.saveChatData({33, 7, 12}, {{"7", "z"}})));
    EXPECT_EQ(runTask(chat.getChatData(task)).value("5"), "x");

    ASSERT_TRUE(runTask(chat.cleanAccount(3)));
    EXPECT_TRUE(runTask(chat.getChatData(task)).isEmpty());
    EXPECT_TRUE(runTask(chat.getChatData({3, 8, 1})).isEmpty());
    EXPECT_EQ(runTask(chat.getChatData({33, 7, 12})).value("7"), "z");
}

// A leading U+FEFF is a character of an answer or of its question's id: both read back as they
// were saved, and again after being saved from what was read.
TEST_F(ChatPreferenceHelperTest, AnswersThatBeginWithAByteOrderMarkReadBackTwiceOver) {
    ChatPreferenceHelper chat(store);
    const QString bom(QChar(0xFEFF));
    const QMap<QString, QString> answers{{bom + QStringLiteral("5"), bom + QStringLiteral("有时")},
                                         {QStringLiteral("6"), bom}};
    const framework::ChatCacheKey key{.accountId = 3, .chatFlowType = 7, .templateId = 12};
    ASSERT_TRUE(runTask(chat.saveChatData(key, answers)));
    const QMap<QString, QString> once = runTask(chat.getChatData(key));
    EXPECT_EQ(once, answers);
    ASSERT_TRUE(runTask(chat.saveChatData(key, once)));
    EXPECT_EQ(runTask(chat.getChatData(key)), answers);
}

TEST_F(ChatPreferenceHelperTest, AStoredCacheThatDoesNotDecodeIsReadAsEmpty) {
    ChatPreferenceHelper chat(store);
    for (const char* stored : {"", "not json", "[1]", R"({"5":3})", R"({"5":"a","6":null})"}) {
        ASSERT_TRUE(runTask(store->setString(ChatPreferenceHelper::keyOf({1, 1, 2}), stored)));
        EXPECT_TRUE(runTask(chat.getChatData({1, 1, 2})).isEmpty()) << stored;
    }
}

}  // namespace
