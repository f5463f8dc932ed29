#include "framework/core/log_redaction.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

TEST(LogRedactionTest, SecretNamedKeysAreRecognised) {
    for (const char* key : {"token", "authToken", "expert_token", "pwd", "newPassword", "secretKey",
                            "api-key", "Authorization", "accessKeySecret"}) {
        EXPECT_TRUE(framework::isSecretKey(key)) << key;
    }
    for (const char* key : {"userId", "key", "dimKey", "phoneNumber", "content"}) {
        EXPECT_FALSE(framework::isSecretKey(key)) << key;
    }
}

TEST(LogRedactionTest, FreeTextKeepsEverythingButTheSecretValues) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"({"token":"abc","id":1})", R"({"token":"***","id":1})"},
        {R"({"token" : "a\"b", "x":2})", R"({"token" : "***", "x":2})"},
        {"GET /x?token=abc&page=2", "GET /x?token=***&page=2"},
        {"pwd: hunter2, user: bob", "pwd: ***, user: bob"},
        {"no secrets here", "no secrets here"},
    };
    for (const Case& c : cases) EXPECT_EQ(framework::redactSecrets(QString(c.in)), c.out) << c.in;
}

TEST(LogRedactionTest, LongTextsAreCutAndSayHowLongTheyWere) {
    EXPECT_EQ(framework::truncatedForLog("abc", 3), "abc");
    EXPECT_EQ(framework::truncatedForLog("abcdef", 3), QString::fromUtf8("abc…(6 chars)"));
}

}  // namespace

namespace {

TEST(LogRedactionTest, SecretAfterALongRunOfLettersIsStillFound) {
    const QString payload = QString(40000, QLatin1Char('x')) + QStringLiteral(R"(,"token":"abc")");
    const QString redacted = framework::redactSecrets(payload);
    EXPECT_FALSE(redacted.contains(QStringLiteral("abc")));
    EXPECT_TRUE(redacted.endsWith(QStringLiteral(R"("token":"***")")));
    EXPECT_TRUE(framework::redactSecrets(QStringLiteral("accessToken=zz")).endsWith("=***"));
}

}  // namespace
