#include "velmora/core/utils/yaml_to_json.h"

#include <gtest/gtest.h>

#include "velmora/core/utils/errors.h"

namespace {

using framework::Json;
using velmora::yamlToJson;

struct YamlCase {
    const char* yaml;
    const char* json;
};

class YamlScalarTest : public ::testing::TestWithParam<YamlCase> {};

TEST_P(YamlScalarTest, TypesPlainScalarsByTheCoreSchemaAndKeepsQuotedOnesAsText) {
    const Json value = yamlToJson(QString::fromUtf8(GetParam().yaml));
    EXPECT_EQ(value.dump(), GetParam().json) << GetParam().yaml;
}

INSTANTIATE_TEST_SUITE_P(
    Scalars, YamlScalarTest,
    ::testing::Values(YamlCase{"v: ~", R"({"v":null})"}, YamlCase{"v: null", R"({"v":null})"},
                      YamlCase{"v:", R"({"v":null})"}, YamlCase{"v: \"null\"", R"({"v":"null"})"},
                      YamlCase{"v: true", R"({"v":true})"}, YamlCase{"v: False", R"({"v":false})"},
                      YamlCase{"v: \"true\"", R"({"v":"true"})"},
                      YamlCase{"v: yes", R"({"v":"yes"})"}, YamlCase{"v: 42", R"({"v":42})"},
                      YamlCase{"v: -7", R"({"v":-7})"}, YamlCase{"v: 0x1F", R"({"v":31})"},
                      YamlCase{"v: 0o17", R"({"v":15})"}, YamlCase{"v: 1.0", R"({"v":1.0})"},
                      YamlCase{"v: 2.5e3", R"({"v":2500.0})"}, YamlCase{"v: '42'", R"({"v":"42"})"},
                      YamlCase{"v: !!str 42", R"({"v":"42"})"},
                      YamlCase{"v: a, b", R"({"v":"a, b"})"},
                      YamlCase{"v: 12:30", R"({"v":"12:30"})"}));

TEST(YamlToJsonTest, MapsKeepOrderAndKeysBecomeTexts) {
    const Json value = yamlToJson(QStringLiteral("z: 1\na: [x, {k: v}]\n1: one\ntrue: yes\n"));
    EXPECT_EQ(value.dump(), R"({"z":1,"a":["x",{"k":"v"}],"1":"one","true":"yes"})");
}

TEST(YamlToJsonTest, RefusesMalformedTextDeepNestingAndAliasBombs) {
    EXPECT_THROW(yamlToJson(QStringLiteral("a: [unclosed")), velmora::FormatError);
    EXPECT_THROW(yamlToJson(QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']'))),
                 velmora::FormatError);
    QString bomb = QStringLiteral("a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n");
    for (int i = 1; i < 8; ++i) {
        bomb += QStringLiteral("a%1: &a%1 [").arg(i);
        for (int k = 0; k < 10; ++k) bomb += QStringLiteral("*a%1, ").arg(i - 1);
        bomb += QStringLiteral("x]\n");
    }
    EXPECT_THROW(yamlToJson(bomb), velmora::FormatError);
}

}  // namespace
