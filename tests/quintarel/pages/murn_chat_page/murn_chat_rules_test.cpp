#include <gtest/gtest.h>

#include <QSysInfo>

#include "models/murn/murn_profile.h"
#include "models/research/user_session.h"
#include "quintarel/models/extended_workspace.h"
#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"
#include "quintarel/pages/murn_chat_page/murn_prompt_block.h"
#include "quintarel/pages/murn_chat_page/murn_remote_command.h"
#include "quintarel/pages/murn_chat_page/murn_sedimentation_activity.h"
#include "quintarel/pages/murn_chat_page/murn_server_sessions.h"
#include "quintarel/pages/murn_chat_page/murn_session_context.h"
#include "quintarel/support/murn_profiles.h"
#include "velmora/core/session/session.h"
#include "velmora/records/chat_message.h"

namespace {

using framework::Json;
using quintarel::MurnChatLaunchArgs;

MurnChatLaunchArgs withHost(Json context) {
    MurnChatLaunchArgs args;
    args.hostContext = std::move(context);
    return args;
}

TEST(MurnChatLaunchArgs, TrimsTextsAndFallsBackToTheMurnList) {
    MurnChatLaunchArgs args;
    args.initialPrompt = QStringLiteral("  你好 ");
    args.sessionUuid = QStringLiteral("   ");
    EXPECT_EQ(args.trimmedInitialPrompt(), QStringLiteral("你好"));
    EXPECT_FALSE(args.trimmedSessionUuid());
    EXPECT_EQ(quintarel::murnChatReturnRoute(std::nullopt), QStringLiteral("/murns"));
    args.returnRoute = QString();
    EXPECT_EQ(quintarel::murnChatReturnRoute(args), QStringLiteral("/murns"));
    args.returnRoute = QStringLiteral("/dashboard");
    EXPECT_EQ(quintarel::murnChatReturnRoute(args), QStringLiteral("/dashboard"));
}

TEST(MurnSessionContext, SandboxMetadataCarriesTheHostContextOnlyWhenThereIsOne) {
    EXPECT_EQ(quintarel::buildMurnSandboxMetadata(QStringLiteral("12"), std::nullopt).dump(),
              R"({"murn_id":"12","biz_type":"murn"})");
    EXPECT_EQ(
        quintarel::buildMurnSandboxMetadata(QStringLiteral("12"), withHost(Json::object())).dump(),
        R"({"murn_id":"12","biz_type":"murn"})");
    EXPECT_EQ(quintarel::buildMurnSandboxMetadata(QStringLiteral("12"),
                                                  withHost(Json{{"page", "dashboard"}}))
                  .dump(),
              R"({"murn_id":"12","biz_type":"murn","hostContext":{"page":"dashboard"}})");
}

TEST(MurnSessionContext, WritesTheKeysInOrderAndKeepsIdsThatAreNotPositive) {
    struct Case {
        const char* name;
        qint64 userId;
        qint64 expectedUserId;
    };
    for (const Case& c : {Case{"valid", 7, 7}, Case{"unknown", -1, 3}, Case{"zero", 0, 3}}) {
        SCOPED_TRACE(c.name);
        velmora::Session session;
        session.userId = 3;
        session.twinId = 3;
        session.sandboxConfig = Json{{"murnId", "old"}, {"other", 1}};
        quintarel::applyMurnSessionContext(session, c.userId, c.userId, QStringLiteral("12"),
                                           withHost(Json{{"k", "v"}}), QStringLiteral("windows:h"));
        EXPECT_EQ(session.userId, c.expectedUserId);
        EXPECT_EQ(session.twinId, c.expectedUserId);
        EXPECT_EQ(session.sandboxConfig->dump(),
                  R"({"murnId":"12","other":1,"bizType":"murn","hostContext":{"k":"v"},)"
                  R"("deviceId":"windows:h"})");
    }
    EXPECT_EQ(quintarel::murnDeviceId(), QStringLiteral("windows:") + QSysInfo::machineHostName());
}

models::MurnProfile murnWith(QList<QString> domains) {
    models::MurnProfile murn = quintarel_testing::customMurn(12, QStringLiteral("lab"));
    murn.name = QStringLiteral("科研助理");
    murn.icon = framework::ResIcons::science;
    murn.domains = std::move(domains);
    return murn;
}

TEST(MurnPromptBlock, TheBaseBlockIsTheMurnsHeadingRulesAndContext) {
    const QString block = quintarel::murnPromptBaseBlock(murnWith({}));
    const QStringList lines = block.split(u'\n');
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], QStringLiteral("## 🦞 当前助理工作区（MURN WORKSPACE）"));
    EXPECT_EQ(lines[2], QStringLiteral("**助理**：") +
                            framework::ResIcons::label(framework::ResIcons::science) +
                            QStringLiteral(" 科研助理"));
    EXPECT_EQ(lines[3],
              QStringLiteral("**工作目录**：`workspace://`（映射到 murn://lab/workspace/）"));
    EXPECT_EQ(lines[10], QStringLiteral("   - `external://murn_memory/`"));
    EXPECT_EQ(lines[17], QStringLiteral("- Murn ID: 12"));
    EXPECT_EQ(lines[18], QStringLiteral("- 域：通用"));
    EXPECT_EQ(lines[19], QStringLiteral("- 工作区类型：个人助理专属工作区"));
    EXPECT_EQ(lines[20], QString());  // the closing line break
    EXPECT_TRUE(
        quintarel::murnPromptBaseBlock(murnWith({QStringLiteral("神经"), QStringLiteral("影像")}))
            .contains(QStringLiteral("\n- 域：神经, 影像\n")));
}

TEST(MurnPromptBlock, PartsFollowInOrderAndThePatientSectionNamesItsAlias) {
    quintarel::ExtendedWorkspace client;
    client.name = QStringLiteral("张三");
    client.vfsAlias = QStringLiteral("zhang");
    const QString section = quintarel::clientWorkspacePromptSection(client);
    EXPECT_FALSE(section.contains(QStringLiteral("**患者信息**")));
    EXPECT_TRUE(section.startsWith(QStringLiteral(
        "## 🏥 当前患者工作区\n\n**患者**：张三\n**工作区路径**：`ext_zhang://`\n\n> ")));
    client.description = QStringLiteral("住院");
    EXPECT_TRUE(quintarel::clientWorkspacePromptSection(client).contains(
        QStringLiteral("`ext_zhang://`\n**患者信息**：住院\n\n> ")));

    quintarel::MurnPromptParts parts;
    parts.base = QStringLiteral("B\n");
    EXPECT_EQ(quintarel::assembleMurnPrompt(parts), QStringLiteral("B\n"));
    parts.prefix = QStringLiteral("P");
    parts.memory = QStringLiteral("M");
    parts.skills = QStringLiteral("S");
    parts.extendedWorkspaces = QStringLiteral("E");
    parts.clientSection = QStringLiteral("C");
    EXPECT_EQ(quintarel::assembleMurnPrompt(parts), QStringLiteral("P\n\nB\n\n\nM\n\nS\n\nE\n\nC"));
}

models::UserSession serverSession(qint64 tableType, QString detail) {
    models::UserSession session;
    session.tableType = tableType;
    session.uuid = QStringLiteral("own");
    session.detail = std::move(detail);
    return session;
}

TEST(MurnServerSessions, BelongingFollowsMurnIdThenBizTypeThenEverything) {
    const struct {
        const char* name;
        qint64 tableType;
        QString detail;
        bool belongs;
    } cases[] = {
        {"this murn", 43, R"({"murnId":"12","bizType":"murn"})", true},
        {"another murn", 43, R"({"murnId":"13","bizType":"murn"})", false},
        {"bizType murn only", 43, R"({"bizType":"murn"})", true},
        {"another bizType", 43, R"({"bizType":"chat"})", false},
        {"neither key", 43, R"({"uuid":"u"})", true},
        {"empty murnId", 43, R"({"murnId":"","bizType":"chat"})", false},
        {"invalid detail", 43, "{not json", true},
        {"empty detail", 43, "", true},
        {"array detail", 43, "[1]", true},
        {"other table", 29, R"({"murnId":"12"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quintarel::isCurrentMurnSession(serverSession(c.tableType, c.detail),
                                                  QStringLiteral("12")),
                  c.belongs);
    }
}

TEST(MurnServerSessions, TheUuidComesFromTheDetailElseTheSession) {
    EXPECT_EQ(quintarel::serverSessionUuid(serverSession(43, R"({"uuid":"d"})")),
              QStringLiteral("d"));
    EXPECT_EQ(quintarel::serverSessionUuid(serverSession(43, R"({"x":1})")), QStringLiteral("own"));
    // An empty uuid in the detail is not replaced by the session's.
    EXPECT_EQ(quintarel::serverSessionUuid(serverSession(43, R"({"uuid":""})")), QString());
    EXPECT_EQ(quintarel::parseSessionDetail(QStringLiteral("\"text\"")), Json::object());
}

TEST(MurnRemoteCommand, PayloadEntriesReplaceTheArgumentsOwnKeys) {
    const QVariantMap argument{{QStringLiteral("murnId"), 12},
                               {QStringLiteral("opId"), QStringLiteral("op")},
                               {QStringLiteral("ignored"), 1},
                               {QStringLiteral("payload"),
                                QVariantMap{{QStringLiteral("prompt"), QStringLiteral(" hi ")},
                                            {QStringLiteral("opId"), QStringLiteral("inner")}}}};
    const QVariantMap payload = quintarel::extractRemotePayload(argument);
    EXPECT_EQ(payload.keys(), (QStringList{"murnId", "opId", "prompt"}));
    EXPECT_EQ(payload.value("opId").toString(), QStringLiteral("inner"));
    EXPECT_EQ(quintarel::remotePromptText(payload), QStringLiteral("hi"));
    EXPECT_TRUE(quintarel::isCurrentRemoteMurn(payload, QStringLiteral("12")));
    EXPECT_FALSE(quintarel::isCurrentRemoteMurn(payload, QStringLiteral("13")));
    EXPECT_TRUE(quintarel::isCurrentRemoteMurn({}, QStringLiteral("13")));
    EXPECT_TRUE(quintarel::extractRemotePayload(QStringLiteral("text")).isEmpty());
    EXPECT_EQ(quintarel::remotePromptText({{QStringLiteral("text"), QStringLiteral("t")}}),
              QStringLiteral("t"));
}

velmora::ChatMessage message(QString role, QString content) {
    velmora::ChatMessage m;
    m.id = QStringLiteral("m") + QString::number(qHash(content));
    m.role = std::move(role);
    m.content = std::move(content);
    return m;
}

TEST(MurnSedimentationActivity, ExcerptRoundsAndMemoryUpdate) {
    const struct {
        const char* name;
        int users;
        qsizetype answerLength;
        bool trigger;
        bool cut;
    } cases[] = {
        {"four rounds, 200 characters", 4, 200, false, false},
        {"five rounds, 201 characters", 5, 201, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<velmora::ChatMessage> chat;
        for (int i = 0; i < c.users; ++i) chat << message("user", QString::number(i));
        chat << message("tool", "t") << message("assistant", QString(c.answerLength, u'答'));
        const auto activity = quintarel::buildSedimentationActivity(QStringLiteral("助理"), chat,
                                                                    QStringLiteral("sb"));
        ASSERT_TRUE(activity);
        EXPECT_EQ(activity->type, models::MurnActivityType::homeConversation);
        EXPECT_EQ(activity->triggerMemoryUpdate, c.trigger);
        const QString head = QStringLiteral("**和助理 对话** — ") + QString::number(c.users) +
                             QStringLiteral(" 轮\n\n");
        EXPECT_EQ(activity->content,
                  head + QString(200, u'答') + (c.cut ? QStringLiteral("…") : QString()));
        EXPECT_EQ(activity->metadata.dump(),
                  R"({"sandbox_id":"sb","message_count":)" + std::to_string(chat.size()) + "}");
    }
    EXPECT_FALSE(quintarel::buildSedimentationActivity(
        QStringLiteral("助理"), {message("user", "q"), message("user", "r")}, QString()));
}

}  // namespace
