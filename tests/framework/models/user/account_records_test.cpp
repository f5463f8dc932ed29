#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/models/auth/auth_check.h"
#include "framework/models/auth/init_data.h"
#include "framework/models/auth/verify_sms_resp.h"
#include "framework/models/record_decoding.h"
#include "framework/models/user/user_permission.h"
#include "framework/models/user/user_permissions.h"
#include "framework/models/user/user_project.h"
#include "framework/theme/theme_tokens.h"
#include "support/local_time.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::DecodeCase;
using models_testing::decoderOf;
using models_testing::keysOf;
using models_testing::RecordDecoding;
using testing_support::localMs;
namespace json = framework::json;

constexpr const char* kFlowIndexNode =
    R"({"nodeId":1,"text":"t","nodeType":3,"jsonId":4,"group":3,"key":"k","img":""})";

std::string withUser(const std::string& rest) {
    return R"({"userInfo":{"userId":1,"type":2,"status":1})" + rest + "}";
}

const std::string kPermissionDocs[] = {
    withUser(""),
    R"({"pages":[]})",
    R"({"userInfo":null})",
    withUser(R"(,"pages":[1])"),
    withUser(R"(,"pages":"home")"),
    withUser(R"(,"permissions":{"project:create":1})"),
    withUser(R"(,"jsons":{"bench":"7"})"),
    withUser(R"(,"indexes":{"x":[]})"),
    withUser(R"(,"indexes":{" 3":[]})"),
    withUser(R"(,"indexes":{"3":{}})"),
    withUser(R"(,"indexes":{"3":[{"nodeId":1}]})"),
    withUser(R"(,"functions":{"f":[{"text":"","code":""}]})"),
    withUser(R"(,"pages":null,"permissions":null,"jsons":null,"indexes":null,"functions":null)"),
};

const DecodeCase kAccountCases[] = {
    {"userMinimal", decoderOf<framework::UserInfo>(), R"({"userId":12.9,"type":2,"status":1})", ""},
    {"userWithoutType", decoderOf<framework::UserInfo>(), R"({"userId":1,"status":1})", "type"},
    {"userStatusAsText", decoderOf<framework::UserInfo>(), R"({"userId":1,"type":2,"status":"1"})",
     "status"},
    {"userNullDefaultedText", decoderOf<framework::UserInfo>(),
     R"({"userId":1,"type":2,"status":1,"nickName":null,"groupId":null,"token":null})", ""},
    {"userMistypedText", decoderOf<framework::UserInfo>(),
     R"({"userId":1,"type":2,"status":1,"nickName":3})", "nickName"},
    {"userFlagAsNumber", decoderOf<framework::UserInfo>(),
     R"({"userId":1,"type":2,"status":1,"isVirtual":1})", "isVirtual"},
    {"userTimeAsText", decoderOf<framework::UserInfo>(),
     R"({"userId":1,"type":2,"status":1,"createTime":"2024-01-01"})", "createTime"},
    {"permissionsOnlyUser", decoderOf<framework::UserPermissions>(), kPermissionDocs[0].c_str(),
     ""},
    {"permissionsWithoutUser", decoderOf<framework::UserPermissions>(), kPermissionDocs[1].c_str(),
     "userInfo"},
    {"permissionsNullUser", decoderOf<framework::UserPermissions>(), kPermissionDocs[2].c_str(),
     "userInfo"},
    {"pageNotText", decoderOf<framework::UserPermissions>(), kPermissionDocs[3].c_str(), "pages"},
    {"pagesNotList", decoderOf<framework::UserPermissions>(), kPermissionDocs[4].c_str(), "pages"},
    {"permissionFlagAsNumber", decoderOf<framework::UserPermissions>(), kPermissionDocs[5].c_str(),
     "permissions"},
    {"jsonIdAsText", decoderOf<framework::UserPermissions>(), kPermissionDocs[6].c_str(), "jsons"},
    {"indexKeyNotDecimal", decoderOf<framework::UserPermissions>(), kPermissionDocs[7].c_str(),
     "indexes"},
    {"indexKeyWithBlank", decoderOf<framework::UserPermissions>(), kPermissionDocs[8].c_str(),
     "indexes"},
    {"indexValueNotList", decoderOf<framework::UserPermissions>(), kPermissionDocs[9].c_str(),
     "indexes"},
    {"indexNodeIncomplete", decoderOf<framework::UserPermissions>(), kPermissionDocs[10].c_str(),
     "text"},
    {"functionWithoutJsonId", decoderOf<framework::UserPermissions>(), kPermissionDocs[11].c_str(),
     "jsonId"},
    {"permissionsNullMembers", decoderOf<framework::UserPermissions>(), kPermissionDocs[12].c_str(),
     ""},
    {"grantWithoutAppCode", decoderOf<framework::UserPermission>(),
     R"({"id":1,"userId":2,"permission":"p"})", "appCode"},
    {"projectWithoutStart", decoderOf<framework::UserProject>(),
     R"({"id":1,"name":"n","description":"","status":1,"endTime":0,"createTime":0})", "startTime"},
    {"projectOwnerAsText", decoderOf<framework::UserProject>(),
     R"({"id":1,"userId":"2","name":"n","description":"","status":1,"startTime":0,"endTime":0,)"
     R"("createTime":0})",
     "userId"},
    {"initWithoutWechat", decoderOf<framework::InitData>(),
     R"({"status":1,"type":2,"userId":3,"time":4})", "wechat"},
    {"initAutologinAsNumber", decoderOf<framework::InitData>(),
     R"({"status":1,"type":2,"userId":3,"time":4,"wechat":{"autologin":1,"userId":3,"openId":""}})",
     "autologin"},
    {"initNullUser", decoderOf<framework::InitData>(),
     R"({"status":1,"type":2,"userId":3,"time":4.5,"userInfo":null,)"
     R"("wechat":{"autologin":false,"userId":3,"openId":""}})",
     ""},
    {"loginWithoutUser", decoderOf<framework::VerifySmsResp>(),
     R"({"token":"t","unionId":"","openId":"","phone":"","userId":1,"status":1})", "userInfo"},
    {"loginNullPhone", decoderOf<framework::VerifySmsResp>(),
     R"({"token":"t","unionId":"","openId":"","phone":null,"userId":1,"status":1,)"
     R"("userInfo":{"userId":1,"type":2,"status":1}})",
     "phone"},
    {"authCheckGuideOnly", decoderOf<framework::AuthCheckResp>(), R"({"guide":true})", ""},
    {"authCheckGuideAsText", decoderOf<framework::AuthCheckResp>(), R"({"guide":"true"})", "guide"},
    {"authCheckUserNotObject", decoderOf<framework::AuthCheckResp>(),
     R"({"guide":false,"userInfo":[]})", "userInfo"},
};

INSTANTIATE_TEST_SUITE_P(Account, RecordDecoding, ::testing::ValuesIn(kAccountCases),
                         models_testing::caseName);

TEST(UserInfo, MinimalAccountTakesDefaultsAndEncodesAll29Keys) {
    const auto user =
        framework::UserInfo::fromJson(Json::parse(R"({"userId":12.9,"type":2,"status":1})"));
    EXPECT_EQ(user.userId, 12);
    EXPECT_EQ(user.account, QString());
    EXPECT_EQ(user.avatarVector, QString());
    EXPECT_EQ(user.groupId, 0);
    EXPECT_FALSE(user.token.has_value());
    EXPECT_FALSE(user.createTime.has_value());

    const Json encoded = user.toJson();
    EXPECT_EQ(
        keysOf(encoded),
        (std::vector<std::string>{
            "userId",       "account",      "openId",       "unionId",   "nickName", "avatarUrl",
            "avatarVector", "type",         "status",       "code",      "token",    "isVirtual",
            "phoneNumber",  "thirdIndex",   "recordNumber", "gender",    "ageGroup", "identity",
            "birthday",     "introduction", "recordPhone",  "family",    "tenant",   "merchant",
            "channel",      "createTime",   "registerTime", "loginTime", "groupId"}));
    EXPECT_TRUE(encoded["token"].is_null());
    EXPECT_TRUE(encoded["loginTime"].is_null());
}

TEST(UserInfo, StoredAccountRoundTripsUnchanged) {
    // The preferences keep accounts as this JSON text, so encode(decode(x)) must give x back.
    const QByteArray stored =
        R"({"userId":7,"account":"a","openId":"o","unionId":"u","nickName":"张三",)"
        R"("avatarUrl":"https://img/a.png","avatarVector":"v","type":200,"status":1,"code":"c",)"
        R"("token":"tk","isVirtual":false,"phoneNumber":"138","thirdIndex":"t","recordNumber":"r",)"
        R"("gender":1,"ageGroup":2,"identity":"i","birthday":"1990-01-01","introduction":"x",)"
        R"("recordPhone":"p","family":"f","tenant":"tn","merchant":"m","channel":"ch",)"
        R"("createTime":1714521600000,"registerTime":1714521600001,"loginTime":1714521600002,)"
        R"("groupId":3})";
    const auto user = framework::UserInfo::fromJson(json::parse(stored));
    EXPECT_EQ(json::dumpUtf8(user.toJson()), stored);
}

TEST(UserInfo, StatusDecidesColourAndOpacity) {
    const framework::KitColors colors;
    const struct {
        qint64 status;
        QColor color;
        double opacity;
    } cases[] = {
        {0, colors.orange, 1.0}, {5, colors.orange, 1.0}, {2, colors.grey, 0.3},
        {1, colors.green, 1.0},  {7, colors.green, 1.0},  {6, colors.green, 1.0},
    };
    framework::UserInfo user;
    for (const auto& c : cases) {
        user.status = c.status;
        EXPECT_EQ(user.statusColor(), c.color) << "status " << c.status;
        EXPECT_DOUBLE_EQ(user.opacity(), c.opacity) << "status " << c.status;
    }
}

TEST(UserPermissions, AnswerWithOnlyTheAccountHasEmptyMembers) {
    const auto answer = framework::UserPermissions::fromJson(Json::parse(kPermissionDocs[0]));
    EXPECT_TRUE(answer.pages.isEmpty());
    EXPECT_TRUE(answer.permissions.isEmpty());
    EXPECT_TRUE(answer.jsons.isEmpty());
    EXPECT_TRUE(answer.indexes.isEmpty());
    EXPECT_TRUE(answer.functions.isEmpty());
    EXPECT_EQ(keysOf(answer.toJson()), (std::vector<std::string>{"userInfo", "pages", "permissions",
                                                                 "jsons", "indexes", "functions"}));
}

TEST(UserPermissions, IndexKeysDecodeAsIntegersAndEncodeAsDecimalText) {
    const auto answer = framework::UserPermissions::fromJson(Json::parse(
        withUser(std::string(R"(,"pages":["dashboard","project"],)") +
                 R"("permissions":{"project:create":true,"data:export":false},)" +
                 R"("jsons":{"bench-preinquiry-v2":12.0},"indexes":{"3":[)" + kFlowIndexNode +
                 R"(],"-1":[]},"functions":{"f":[{"text":"t","code":"c","jsonId":1,"type":2}]})")));
    EXPECT_EQ(answer.pages, (QList<QString>{"dashboard", "project"}));
    EXPECT_TRUE(answer.permissions.contains("data:export")) << "presence is what counts";
    EXPECT_EQ(answer.jsons.value("bench-preinquiry-v2"), 12);
    ASSERT_TRUE(answer.indexes.contains(3));
    EXPECT_EQ(answer.indexes.value(3).at(0).group, 3);
    EXPECT_TRUE(answer.indexes.contains(-1));
    EXPECT_EQ(answer.functions.value("f").at(0).code, QStringLiteral("c"));

    const Json encoded = answer.toJson();
    EXPECT_TRUE(encoded["indexes"].contains("3"));
    EXPECT_EQ(framework::UserPermissions::fromJson(encoded), answer);
}

TEST(AuthCheckResp, GuideAloneTakesDefaults) {
    const auto reply = framework::AuthCheckResp::fromJson(Json::parse(R"({"guide":true})"));
    EXPECT_TRUE(reply.guide);
    EXPECT_EQ(reply.userId, -1);
    EXPECT_EQ(reply.status, std::nullopt) << "an absent status is unknown, not under review";
    EXPECT_EQ(reply.openId, QString());
    EXPECT_EQ(reply.token, QString());
    EXPECT_FALSE(reply.userInfo.has_value());
    EXPECT_EQ(json::dump(reply.toJson()),
              QStringLiteral(R"({"guide":true,"openId":"","userId":-1,"status":null,"token":"",)"
                             R"("userInfo":null})"));
    const framework::AuthCheckReq request{"app", "", "", ""};
    EXPECT_EQ(json::dump(request.toJson()),
              QStringLiteral(R"({"appCode":"app","unionId":"","openId":"","phone":""})"));
}

TEST(LoginReplies, NestedAccountsSurviveARoundTrip) {
    const auto init = framework::InitData::fromJson(Json::parse(
        R"({"status":1,"type":2,"userId":3,"time":4,"userInfo":{"userId":3,"type":2,"status":1},)"
        R"("wechat":{"autologin":false,"userId":3,"openId":"o"}})"));
    ASSERT_TRUE(init.userInfo.has_value());
    EXPECT_EQ(keysOf(init.toJson()),
              (std::vector<std::string>{"status", "type", "userId", "time", "userInfo", "wechat"}));
    EXPECT_EQ(framework::InitData::fromJson(init.toJson()), init);

    const auto login = framework::VerifySmsResp::fromJson(
        Json::parse(R"({"token":"t","unionId":"u","openId":"o","phone":"p","userId":1,"status":7,)"
                    R"("userInfo":{"userId":1,"type":2,"status":7}})"));
    EXPECT_EQ(login.userInfo.status, 7);
    EXPECT_EQ(framework::VerifySmsResp::fromJson(login.toJson()), login);
}

TEST(AccountTimes, UnsetTimesShowASlashNotTheEpoch) {
    framework::UserInfo user;
    EXPECT_EQ(user.createTimeStr(), QStringLiteral("/"));
    EXPECT_EQ(user.loginTimeStr(), QStringLiteral("/"));
    user.createTime = localMs(2024, 5, 1, 9, 30);
    user.loginTime = 0;
    EXPECT_EQ(user.createTimeStr(), QStringLiteral("2024-05-01 09:30"));
    EXPECT_EQ(user.loginTimeStr(), QStringLiteral("/"));

    framework::UserProject project;
    const struct {
        qint64 start, end;
        const char *startStr, *endStr, *range;
    } cases[] = {
        {localMs(2024, 5, 1, 9, 0), localMs(2025, 1, 2, 18, 5), "2024-05-01 09:00",
         "2025-01-02 18:05", "24/05/01 - 25/01/02"},
        {0, localMs(2025, 1, 2, 18, 5), "/", "2025-01-02 18:05", "/ - 25/01/02"},
        {localMs(2024, 5, 1, 9, 0), -1, "2024-05-01 09:00", "/", "24/05/01 - /"},
        {0, 0, "/", "/", "/ - /"},
    };
    for (const auto& c : cases) {
        project.startTime = c.start;
        project.endTime = c.end;
        EXPECT_EQ(project.startTimeStr(), QString::fromUtf8(c.startStr));
        EXPECT_EQ(project.endTimeStr(), QString::fromUtf8(c.endStr));
        EXPECT_EQ(project.timeStr(), QString::fromUtf8(c.range));
    }
}

TEST(UserProject, ShortNameCutsAfterEightCharacters) {
    framework::UserProject project;
    project.name = QStringLiteral("抑郁症随访研究项目");  // nine characters
    EXPECT_EQ(project.shortName(), QStringLiteral("抑郁症随访研究项..."));
    project.name = QStringLiteral("抑郁症随访研究项");
    EXPECT_EQ(project.shortName(), project.name);
    EXPECT_EQ(keysOf(project.toJson()),
              (std::vector<std::string>{"id", "userId", "name", "description", "status",
                                        "startTime", "endTime", "createTime", "finishCount",
                                        "totalCount", "showHealthy", "groupId", "dutyMode"}));
}

}  // namespace
