#include "framework/core/json/json.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "support/print_to.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
namespace json = framework::json;

struct ReadCase {
    const char* name;
    const char* document;
    bool requiredThrows;
    bool optionalThrows;
    bool optionalPresent;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class StrictReaders : public ::testing::TestWithParam<ReadCase> {};

// Each document holds (or lacks) the key "k"; the same table drives every JSON type's readers.
TEST_P(StrictReaders, IntReaders) {
    const ReadCase& c = GetParam();
    const Json doc = Json::parse(c.document);
    if (c.requiredThrows) {
        EXPECT_THROW(json::requireInt(doc, "k"), JsonTypeError);
    } else {
        EXPECT_NO_THROW(json::requireInt(doc, "k"));
    }
    if (c.optionalThrows) {
        EXPECT_THROW(json::optInt(doc, "k"), JsonTypeError);
    } else {
        EXPECT_EQ(json::optInt(doc, "k").has_value(), c.optionalPresent);
    }
}

INSTANTIATE_TEST_SUITE_P(Json, StrictReaders,
                         ::testing::Values(ReadCase{"absent", R"({"other":1})", true, false, false},
                                           ReadCase{"null", R"({"k":null})", true, false, false},
                                           ReadCase{"string", R"({"k":"3"})", true, true, false},
                                           ReadCase{"boolean", R"({"k":true})", true, true, false},
                                           ReadCase{"integer", R"({"k":3})", false, false, true},
                                           ReadCase{"real", R"({"k":3.7})", false, false, true},
                                           ReadCase{"notAnObject", R"([1,2])", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReaders, IntegerPartOfAnyNumber) {
    const Json doc = Json::parse(R"({"a":3.7,"b":-3.7,"c":12,"d":1e3})");
    EXPECT_EQ(json::requireInt(doc, "a"), 3);
    EXPECT_EQ(json::requireInt(doc, "b"), -3);
    EXPECT_EQ(json::requireInt(doc, "c"), 12);
    EXPECT_EQ(json::optInt(doc, "d"), 1000);
    EXPECT_DOUBLE_EQ(json::requireDouble(doc, "c"), 12.0);
}

// Numbers a cast to qint64 would make undefined or wrap: every integer reader refuses them,
// naming the key; the bounds themselves still read.
TEST(JsonReaders, NumbersOutsideTheIntegerRangeFailNamingTheKey) {
    struct Case {
        const char* value;
        bool fits;
        qint64 expected;
    };
    const Case cases[] = {
        {"1e300", false, 0},
        {"-1e300", false, 0},
        {"9.3e18", false, 0},
        {"-9.3e18", false, 0},
        {"18446744073709551615", false, 0},
        {"9223372036854775808", false, 0},
        {"123456789012345678901234", false, 0},
        {"9223372036854775807", true, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", true, std::numeric_limits<qint64>::min()},
        {"-9.2e18", true, -9'200'000'000'000'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Json doc = Json::parse(std::string(R"({"code":)") + c.value + "}");
        std::vector<std::function<qint64()>> readers = {
            [&] { return json::requireInt(doc, "code"); },
            [&] { return *json::optInt(doc, "code"); },
            [&] { return json::intOr(doc, "code", 0); },
            [&] { return json::toInt(doc["code"], "code"); },
        };
        if (doc["code"].is_number_integer()) {
            readers.push_back([&] { return json::requireWholeInt(doc, "code"); });
            readers.push_back([&] { return *json::optWholeInt(doc, "code"); });
        }
        for (const auto& read : readers) {
            if (c.fits) {
                EXPECT_EQ(read(), c.expected);
                continue;
            }
            try {
                read();
                ADD_FAILURE() << "read without an error";
            } catch (const JsonTypeError& e) {
                EXPECT_EQ(e.key(), "code");
            }
        }
    }
}

TEST(JsonReaders, EachTypeRejectsTheOthers) {
    const Json doc = Json::parse(R"({"s":"x","n":1,"b":false,"o":{},"a":[]})");
    EXPECT_EQ(json::requireString(doc, "s"), QStringLiteral("x"));
    EXPECT_THROW(json::requireString(doc, "n"), JsonTypeError);
    EXPECT_FALSE(json::requireBool(doc, "b"));
    EXPECT_THROW(json::requireBool(doc, "n"), JsonTypeError);
    EXPECT_TRUE(json::requireObject(doc, "o").is_object());
    EXPECT_THROW(json::requireObject(doc, "a"), JsonTypeError);
    EXPECT_TRUE(json::requireArray(doc, "a").is_array());
    EXPECT_THROW(json::optArray(doc, "o"), JsonTypeError);
    EXPECT_EQ(json::optObject(doc, "missing"), nullptr);
    EXPECT_EQ(json::stringOr(doc, "missing", "d"), QStringLiteral("d"));
    EXPECT_THROW(json::stringOr(doc, "n", "d"), JsonTypeError) << "a mistyped key is not absent";
}

TEST(JsonReaders, ErrorNamesTheKey) {
    const Json doc = Json::parse(R"({"userId":"12"})");
    try {
        json::requireInt(doc, "userId");
        FAIL();
    } catch (const JsonTypeError& e) {
        EXPECT_EQ(e.key(), "userId");
        EXPECT_NE(std::string(e.what()).find("userId"), std::string::npos);
    }
}

TEST(JsonReaders, ListsDecodeEachElement) {
    const Json doc = Json::parse(R"({"ids":[1,2.5,3],"bad":[1,"x"]})");
    auto toInt = [](const Json& e) { return json::toInt(e, "ids[]"); };
    EXPECT_EQ(json::requireList<qint64>(doc, "ids", toInt), (QList<qint64>{1, 2, 3}));
    EXPECT_THROW(json::requireList<qint64>(doc, "bad", toInt), JsonTypeError);
    EXPECT_FALSE(json::optList<qint64>(doc, "none", toInt).has_value());
}

TEST(JsonReaders, WholeIntRefusesRealNumbers) {
    const Json doc = Json::parse(R"({"n":4,"r":4.0,"s":"4","z":null})");
    EXPECT_EQ(json::requireWholeInt(doc, "n"), 4);
    EXPECT_THROW(json::requireWholeInt(doc, "r"), JsonTypeError) << "4.0 is a real number";
    EXPECT_THROW(json::requireWholeInt(doc, "s"), JsonTypeError);
    EXPECT_THROW(json::requireWholeInt(doc, "z"), JsonTypeError);
    EXPECT_EQ(json::optWholeInt(doc, "n"), 4);
    EXPECT_FALSE(json::optWholeInt(doc, "z").has_value());
    EXPECT_FALSE(json::optWholeInt(doc, "missing").has_value());
    EXPECT_THROW(json::optWholeInt(doc, "r"), JsonTypeError);
}

TEST(JsonReaders, ValueReadersCheckTheirType) {
    const Json doc = Json::parse(R"(["x",true,1])");
    EXPECT_EQ(json::toString(doc[0], "[0]"), QStringLiteral("x"));
    EXPECT_THROW(json::toString(doc[2], "[2]"), JsonTypeError);
    EXPECT_TRUE(json::toBool(doc[1], "[1]"));
    EXPECT_THROW(json::toBool(doc[2], "[2]"), JsonTypeError) << "1 is not a boolean";
}

struct Pair {
    int a = 0;
    Json toJson() const { return {{"a", a}, {"b", nullptr}}; }
};

TEST(JsonText, RecordsEncodeThroughTheirToJson) {
    const QList<Pair> list{{1}, {2}};
    const Json doc{{"one", Pair{7}}, {"list", list}, {"none", json::orNull(std::optional<Pair>{})}};
    EXPECT_EQ(json::dump(doc), QStringLiteral(R"({"one":{"a":7,"b":null},"list":[{"a":1,"b":null},)"
                                              R"({"a":2,"b":null}],"none":null})"));
}

TEST(JsonReaders, MapsAndNestedListsDecodeEachValue) {
    const Json doc = Json::parse(R"({"flags":{"b":true,"a":false},"lists":{"x":[1,2]},"bad":[]})");
    const auto toBool = [](const Json& v) { return json::toBool(v, "flags"); };
    const auto flags = json::optMap<bool>(doc, "flags", toBool);
    ASSERT_TRUE(flags.has_value());
    EXPECT_EQ(flags->keys(), (QList<QString>{"a", "b"}));
    EXPECT_FALSE(json::optMap<bool>(doc, "none", toBool).has_value());
    EXPECT_THROW(json::optMap<bool>(doc, "bad", toBool), JsonTypeError);
    EXPECT_THROW(json::optMap<bool>(doc, "lists", toBool), JsonTypeError);
    const auto toIds = [](const Json& v) {
        return json::toList<qint64>(v, "lists", [](const Json& e) { return json::toInt(e, "id"); });
    };
    EXPECT_EQ(json::optMap<QList<qint64>>(doc, "lists", toIds)->value("x"), (QList<qint64>{1, 2}));
    EXPECT_THROW(json::optMap<QList<qint64>>(doc, "flags", toIds), JsonTypeError);
}

TEST(JsonText, KeyOrderIsKeptOnEncodeAndQStringRoundTrips) {
    Json body;
    body["zeta"] = QStringLiteral("中文");
    body["alpha"] = 1;
    body["mid"] = json::orNull(std::optional<QString>{});
    EXPECT_EQ(json::dump(body), QStringLiteral(R"({"zeta":"中文","alpha":1,"mid":null})"));
    const Json back = json::parse(json::dumpUtf8(body));
    EXPECT_EQ(back["zeta"].get<QString>(), QStringLiteral("中文"));
    EXPECT_EQ(back.begin().key(), "zeta");
    EXPECT_EQ(json::dump(Json::parse("1.0")), QStringLiteral("1.0")) << "1.0 stays a real";
}

TEST(JsonText, MalformedTextThrowsOrGivesNullopt) {
    EXPECT_THROW(json::parse(QByteArray("{\"a\":")), JsonTypeError);
    EXPECT_FALSE(json::tryParse("not json").has_value());
    EXPECT_TRUE(json::tryParse("[]").has_value());
}

TEST(JsonNesting, CountsLevelsWithoutRecursingAndNamesTheKey) {
    const auto nested = [](int levels, char open, char close) {
        return Json::parse(std::string(levels, open) + std::string(levels, close));
    };
    EXPECT_NO_THROW(json::checkNestingOf(Json(3), "k"));
    EXPECT_NO_THROW(json::checkNestingOf(nested(json::kMaxNesting, '[', ']'), "k"));
    EXPECT_NO_THROW(json::checkNesting(json::kMaxNesting, "k"));
    for (const Json& deep :
         {nested(json::kMaxNesting + 1, '[', ']'), nested(100000, '[', ']'),
          Json::parse(R"({"a":[1,{"b":)" + std::string(70, '[') + std::string(70, ']') + "}]}")}) {
        try {
            json::checkNestingOf(deep, "k");
            ADD_FAILURE() << "accepted";
        } catch (const framework::JsonFormatError& e) {
            EXPECT_EQ(e.key(), "k");
        }
    }
    const std::pair<Json, int> levels[] = {
        {Json(3), 0},
        {Json::object(), 1},
        {Json::parse(R"([1,{"a":[]},[[2]]])"), 3},
        {nested(100000, '[', ']'), 100000},
    };
    for (const auto& [value, count] : levels) EXPECT_EQ(json::nestingOf(value), count) << count;
    EXPECT_THROW(json::checkNesting(json::kMaxNesting + 1, "k"), framework::JsonDecodeError);
    EXPECT_THROW(json::requireInt(Json::object(), "k"), framework::JsonDecodeError)
        << "type errors share the base";
}

}  // namespace
