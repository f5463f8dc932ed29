#include "framework/core/log_redaction.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

TEST(LogRedactionTest, SecretNamedKeysAreRecognised) {
    for (const char* key :
         {"token", "authToken", "expert_token", "pwd", "newPassword", "secretKey", "api-key",
          "Authorization", "accessKeySecret", "user.token", "refresh token", "api key", "API.Key",
          "private key", "signature", "refreshSignature", "\\u0074oken", "\\\\u0070assword"}) {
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

// Secrets that a key-and-value pattern misses: prefixed or spaced keys, lists and objects, bearer
// credentials, JSON inside a JSON string and values whose closing quote never comes.
TEST(LogRedactionTest, FreeTextHidesEverySecretShape) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"({"user.token":"X1"})", R"({"user.token":"***"})"},
        {R"({"refresh token":"X1","id":2})", R"({"refresh token":"***","id":2})"},
        {R"({"api key":"X1"})", R"({"api key":"***"})"},
        {R"({"token":["X1","X2"],"id":1})", R"({"token":"***","id":1})"},
        {R"({"token":{"v":"X1","w":["]"]},"id":1})", R"({"token":"***","id":1})"},
        {R"({"password": 12345, "id":1})", R"({"password": ***, "id":1})"},
        {"Authorization: Bearer X1", "Authorization: Bearer ***"},
        {R"(-H "Authorization: Basic X1" -d x)", R"(-H "Authorization: Basic ***" -d x)"},
        {"sent with bearer X1.y-z_w+0123456789=", "sent with bearer ***"},
        {R"({"id":1,"token":"X1)", R"({"id":1,"token":"***)"},
        {R"({"token":["X1",)", R"({"token":"***")"},
        {R"({"payload":"{\"accessToken\":\"X1\",\"n\":1}"})",
         R"({"payload":"{\"accessToken\":\"***\",\"n\":1}"})"},
        {"refresh token: X1, user: bob", "refresh token: ***, user: bob"},
        {R"({"phone":"13800000000","key":"k","monkey":1})",
         R"({"phone":"13800000000","key":"k","monkey":1})"},
        {"GET http://127.0.0.1:8080/x at 12:30", "GET http://127.0.0.1:8080/x at 12:30"},
        {"the bearer of news", "the bearer of news"},
        {R"({"log":"token=","password":"X1"})", R"({"log":"token=","password":"***"})"},
        {R"({"list":["token=",{"api_key":"k-4"}]})", R"({"list":["token=",{"api_key":"***"}]})"},
        {R"({"url":"/x?token=","token":"X1"})", R"({"url":"/x?token=","token":"***"})"},
        {R"({"lgg":"token=","%password":"X1"})", R"({"lgg":"token=","%password":"***"})"},
        {R"({"lgg":"n=","%passw\rd":"X1"})", R"({"lgg":"n=","%passw\rd":"***"})"},
        {R"({"token":"X1",":":1})", R"({"token":"***",":":1})"},
        {R"({"lgg":"token=","}pAssword":"X1"})", R"({"lgg":"token=","}pAssword":"***"})"},
        // a value opened by a bracket runs past its text's end and takes the next key's quote
        {R"({"lgg":"token={","}N;pAssword":"X1"})", R"({"lgg":"token="***"N;pAssword":"***"})"},
        {R"({"a":"2","t.oken\\\\":"X1"})", R"({"a":"2","t.oken\\\\":"***"})"},
        {"upstream rejected sk-proj-AbCdEf0123456789xyz for model m",
         "upstream rejected sk-*** for model m"},
        {"model sk-short stays", "model sk-short stays"},
        {"ask-me-anything-about-this-thing", "ask-me-anything-about-this-thing"},
        {R"({"signature":"5f4dcc3b5aa765d6","id":1})", R"({"signature":"***","id":1})"},
        {"GET https://h/v1/models?key=AIzaSyX1&alt=sse", "GET https://h/v1/models?key=***&alt=sse"},
        {"/x?a=1&KEY=X1", "/x?a=1&KEY=***"},
        {"/x?monkey=1&dimKey=2", "/x?monkey=1&dimKey=2"},
        {R"({"\u0074oken":"X1","id":1})", R"({"\u0074oken":"***","id":1})"},
        {R"({"payload":"{\"\\u0074oken\":\"X1\"}"})", R"({"payload":"{\"\\u0074oken\":\"***\"}"})"},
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
