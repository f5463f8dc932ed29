#include "models/research/user_session.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

using framework::json::parse;

models::UserSession withPrompts(const QString& prompts, const QString& message) {
    models::UserSession session;
    session.prompts = prompts;
    session.message = message;
    return session;
}

TEST(UserSessionRecord, ReadsAbsentKeysAsTheirDefaultsAndWritesEveryKeyInOrder) {
    const auto session = models::UserSession::fromJson(
        parse(QStringLiteral(R"({"id":7,"createTime":1700000000000.0,"title":"t"})")));
    EXPECT_EQ(session.id, 7);
    EXPECT_EQ(session.createTime, 1700000000000) << "a real number without fraction";
    EXPECT_EQ(session.tableName, QStringLiteral("unknown"));
    EXPECT_EQ(session.type, 0);
    EXPECT_EQ(session.chatId, -1);
    EXPECT_EQ(session.jsonId, -1);
    EXPECT_EQ(session.flowType, -1);
    EXPECT_EQ(session.userId, -1);
    EXPECT_EQ(session.twinId, -1);
    EXPECT_FALSE(session.startTime);
    EXPECT_FALSE(session.endTime);
    EXPECT_EQ(session.label(), QStringLiteral("我的对话"));

    const framework::Json written = session.toJson();
    EXPECT_TRUE(written["startTime"].is_null());
    EXPECT_TRUE(written["endTime"].is_null());
    QStringList keys;
    for (auto it = written.begin(); it != written.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    EXPECT_EQ(keys, QStringList({"id",        "text",     "createTime", "type",      "title",
                                 "tableName", "dateTime", "recordTime", "chatId",    "jsonId",
                                 "flowType",  "img",      "userId",     "twinId",    "startTime",
                                 "endTime",   "uuid",     "prompts",    "message",   "model",
                                 "tableType", "keyId",    "detail",     "updateTime"}));
    EXPECT_EQ(models::UserSession::fromJson(written), session);
}

TEST(UserSessionRecord, RefusesAValueOfTheWrongKind) {
    for (const char* text : {R"({"id":"7"})", R"({"title":3})", R"({"createTime":"1"})",
                             R"({"startTime":"x"})", "[]"}) {
        EXPECT_THROW(models::UserSession::fromJson(parse(QString::fromUtf8(text))),
                     framework::JsonTypeError)
            << text;
    }
    EXPECT_NO_THROW(models::UserSession::fromJson(parse(QStringLiteral(R"({"title":null})"))));
}

TEST(UserSessionPrompts, AppendsTheFinalMessageOnlyAfterMessages) {
    const QString one = QStringLiteral(R"([{"role":"user","content":"问"}])");
    const struct {
        QString prompts;
        QString message;
        QStringList roles;
    } cases[] = {
        {QStringLiteral("[]"), QStringLiteral("答"), {}},
        {one, QString(), {"user"}},
        {one, QStringLiteral("答"), {"user", "assistant"}},
    };
    for (const auto& c : cases) {
        const QList<framework::PromptItemData> items =
            withPrompts(c.prompts, c.message).toPrompts();
        QStringList roles;
        for (const auto& item : items) roles.append(item.role);
        EXPECT_EQ(roles, c.roles) << c.prompts.toStdString() << " / " << c.message.toStdString();
    }
    const auto items = withPrompts(one, QStringLiteral("答")).toPrompts();
    EXPECT_EQ(items.last(), (framework::PromptItemData{"assistant", "答", "", ""}));
    EXPECT_EQ(items.first(), (framework::PromptItemData{"user", "问", "", ""}));
}

TEST(UserSessionPrompts, ReadsReasonAndMarkAndRefusesWhatIsNoListOfMessages) {
    const auto items = withPrompts(QStringLiteral(R"([{"role":"assistant","content":"a",)"
                                                  R"("reason":"r","mark":"m"}])"),
                                   QString())
                           .toPrompts();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().reason, QStringLiteral("r"));
    EXPECT_EQ(items.first().mark, QStringLiteral("m"));
    for (const char* prompts : {"", "not json [", "{}", R"([1])", R"([{"role":"user"}])",
                                R"([{"role":"user","content":null}])"}) {
        EXPECT_THROW(withPrompts(QString::fromUtf8(prompts), QStringLiteral("答")).toPrompts(),
                     framework::JsonTypeError)
            << prompts;
    }
}

}  // namespace
