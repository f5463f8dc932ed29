#include "velmora/core/utils/yaml_to_json.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/json/format_error.h"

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
    EXPECT_THROW(yamlToJson(QStringLiteral("a: [unclosed")), framework::FormatError);
    EXPECT_THROW(yamlToJson(QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']'))),
                 framework::FormatError);
    QString bomb = QStringLiteral("a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n");
    for (int i = 1; i < 8; ++i) {
        bomb += QStringLiteral("a%1: &a%1 [").arg(i);
        for (int k = 0; k < 10; ++k) bomb += QStringLiteral("*a%1, ").arg(i - 1);
        bomb += QStringLiteral("x]\n");
    }
    EXPECT_THROW(yamlToJson(bomb), framework::FormatError);
}

// Before: every key was looked up by a scan of the keys before it, so this map took minutes.
TEST(YamlToJsonTest, AMapOfFortyNineThousandKeysConvertsInOrderWithARepeatedKeyInItsFirstPlace) {
    constexpr int keys = 49000;
    std::string yaml = "k0: first\n";
    for (int i = 1; i < keys; ++i)
        yaml += "k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
    yaml += "k0: last\n";
    const Json value = yamlToJson(QString::fromStdString(yaml));
    ASSERT_EQ(value.size(), size_t(keys));
    EXPECT_EQ(value.at("k0"), "last");
    EXPECT_EQ(value.items().begin().key(), "k0");
    std::string last;
    for (const auto& [key, item] : value.items()) last = key;
    EXPECT_EQ(last, "k" + std::to_string(keys - 1));
    EXPECT_EQ(value.at("k48999"), 48999);
}

// An alias counts its text again at every use, so a small file cannot expand past the cap.
std::string aliasTree(int textBytes, int fanOut, int levels) {
    std::string yaml = "t0: &t0 \"" + std::string(size_t(textBytes), 'x') + "\"\n";
    for (int level = 1; level <= levels; ++level) {
        yaml += "t" + std::to_string(level) + ": &t" + std::to_string(level) + " [";
        for (int k = 0; k < fanOut; ++k) yaml += (k ? ", *t" : "*t") + std::to_string(level - 1);
        yaml += "]\n";
    }
    return yaml;
}

struct SizeCase {
    const char* name;
    std::string yaml;
    bool refused;
};

TEST(YamlToJsonTest, HoldsTheTextReadAndTheTextMadeToTheByteCap) {
    const SizeCase cases[] = {
        {"alias uses under the cap", aliasTree(1000, 10, 3), false},
        {"alias uses past the cap in a 1 KB file", aliasTree(1000, 10, 4), true},
        {"a long alias used often", aliasTree(64 * 1024, 80, 1), true},
        {"a text longer than the cap", "v: " + std::string(5 * 1024 * 1024, 'y'), true},
    };
    for (const SizeCase& c : cases) {
        const QString text = QString::fromStdString(c.yaml);
        if (c.refused) {
            EXPECT_THROW(yamlToJson(text), framework::FormatError) << c.name;
        } else {
            EXPECT_NO_THROW(yamlToJson(text)) << c.name;
        }
    }
}

}  // namespace
