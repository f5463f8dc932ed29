#include "framework/core/json/json_fields.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
namespace json = framework::json;

struct Inner {
    qint64 n = 7;

    static Inner fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Inner&) const = default;
};

struct Base {
    qint64 id = -1;
    bool operator==(const Base&) const = default;
};

struct Sample : Base {
    QString name;
    double score = 0.5;
    bool on = true;
    std::optional<QString> note;
    std::optional<qint64> hidden;
    Json extra;
    Inner inner;
    QList<Inner> inners;
    QList<qint64> ids;
    QMap<QString, bool> flags;

    static Sample fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const Sample&) const = default;
};

constexpr auto kInnerFields = json::fields<Inner>("Inner", json::required("n", &Inner::n));
Inner Inner::fromJson(const Json& j) { return kInnerFields.decode(j); }
Json Inner::toJson() const { return kInnerFields.encode(*this); }

constexpr auto kSampleFields = json::fields<Sample>(
    "Sample", json::field("id", &Sample::id), json::required("name", &Sample::name),
    json::field("score", &Sample::score), json::field("on", &Sample::on),
    json::field("note", &Sample::note), json::field("hidden", &Sample::hidden).omitNull(),
    json::field("extra", &Sample::extra), json::field("inner", &Sample::inner),
    json::field("inners", &Sample::inners), json::field("ids", &Sample::ids),
    json::field("flags", &Sample::flags));
Sample Sample::fromJson(const Json& j) { return kSampleFields.decode(j); }
Json Sample::toJson() const { return kSampleFields.encode(*this); }

TEST(FieldTable, AbsentAndNullKeysKeepTheRecordsDefaults) {
    for (const char* doc :
         {R"({"name":"a"})", R"({"name":"a","id":null,"score":null,"on":null,"note":null,)"
                             R"("inner":null,"inners":null,"flags":null})"}) {
        SCOPED_TRACE(doc);
        const Sample s = Sample::fromJson(Json::parse(doc));
        EXPECT_EQ(s.id, -1);
        EXPECT_EQ(s.name, "a");
        EXPECT_EQ(s.score, 0.5);
        EXPECT_TRUE(s.on);
        EXPECT_EQ(s.note, std::nullopt);
        EXPECT_EQ(s.inner.n, 7);
        EXPECT_TRUE(s.inners.isEmpty());
        EXPECT_TRUE(s.extra.is_null());
    }
}

TEST(FieldTable, ReadsEveryKindOfMember) {
    const Sample s = Sample::fromJson(Json::parse(
        R"({"id":3.9,"name":"b","score":2,"on":false,"note":"n","hidden":4,"extra":{"x":[1]},)"
        R"("inner":{"n":1},"inners":[{"n":2},{"n":3}],"ids":[5,6.5],"flags":{"a":true,"b":false}})"));
    EXPECT_EQ(s.id, 3);  // the integer part, as the strict readers take it
    EXPECT_EQ(s.score, 2.0);
    EXPECT_FALSE(s.on);
    EXPECT_EQ(s.note, "n");
    EXPECT_EQ(s.hidden, 4);
    EXPECT_EQ(s.extra, Json::parse(R"({"x":[1]})"));
    EXPECT_EQ(s.inner, Inner{1});
    EXPECT_EQ(s.inners, (QList<Inner>{{2}, {3}}));
    EXPECT_EQ(s.ids, (QList<qint64>{5, 6}));
    EXPECT_EQ(s.flags, (QMap<QString, bool>{{"a", true}, {"b", false}}));
}

TEST(FieldTable, ReadsKeysInAnyOrderAmongUnknownOnes) {
    // Up to eight keys an object is scanned, above them it is hashed.
    for (
        const char* doc :
        {R"({"flags":{"a":true},"ids":[5],"x":0,"name":"b","id":2})",
         R"({"flags":{"a":true},"x1":0,"x2":0,"x3":0,"ids":[5],"x4":0,"x5":0,"name":"b","id":2})"}) {
        SCOPED_TRACE(doc);
        const Sample s = Sample::fromJson(Json::parse(doc));
        EXPECT_EQ(s.id, 2);
        EXPECT_EQ(s.name, "b");
        EXPECT_EQ(s.ids, QList<qint64>{5});
        EXPECT_EQ(s.flags, (QMap<QString, bool>{{"a", true}}));
        EXPECT_TRUE(s.on);
    }
}

struct ErrorCase {
    const char* name;
    const char* document;
    const char* key;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class FieldTableErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FieldTableErrors, NameTheKey) {
    const ErrorCase& c = GetParam();
    try {
        Sample::fromJson(Json::parse(c.document));
        FAIL() << "no error";
    } catch (const JsonTypeError& e) {
        EXPECT_EQ(e.key(), c.key);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTableErrors,
    ::testing::Values(
        ErrorCase{"NotAnObject", "[1]", "Sample", "expected object, found array"},
        ErrorCase{"RequiredAbsent", "{}", "name", "expected string, found absent"},
        ErrorCase{"RequiredNull", R"({"name":null})", "name", "expected string, found null"},
        ErrorCase{"OptionalMistyped", R"({"name":"a","note":1})", "note", "expected string"},
        ErrorCase{"IntegerAsString", R"({"name":"a","id":"1"})", "id", "expected number"},
        ErrorCase{"BoolAsNumber", R"({"name":"a","on":1})", "on", "expected boolean"},
        ErrorCase{"ListNotArray", R"({"name":"a","ids":{}})", "ids", "expected array"},
        ErrorCase{"ListElementMistyped", R"({"name":"a","ids":[1,"2"]})", "ids", "expected number"},
        ErrorCase{"NestedRecordKey", R"({"name":"a","inners":[{"n":1},{}]})", "n", "found absent"},
        ErrorCase{"MapValueMistyped", R"({"name":"a","flags":{"a":1}})", "flags",
                  "expected boolean"},
        // The first bad key in the table's order, whatever the object's order.
        ErrorCase{"FirstInTableOrder", R"({"on":1,"id":"1","name":"a"})", "id", "expected number"},
        ErrorCase{"FirstInTableOrderOfALargeObject",
                  R"({"x1":0,"x2":0,"x3":0,"x4":0,"x5":0,"x6":0,"on":1,"id":"1","name":"a"})", "id",
                  "expected number"},
        ErrorCase{"RequiredNullInALargeObject",
                  R"({"x1":0,"x2":0,"x3":0,"x4":0,"x5":0,"x6":0,"x7":0,"x8":0,"name":null})",
                  "name", "expected string, found null"},
        ErrorCase{"RequiredAbsentFromALargeObject",
                  R"({"x1":0,"x2":0,"x3":0,"x4":0,"x5":0,"x6":0,"x7":0,"x8":0,"x9":0})", "name",
                  "expected string, found absent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTable, EncodesInTableOrderWithNullsAndRoundTrips) {
    Sample s;
    s.name = "c";
    s.inners = {{1}};
    s.flags = {{"z", true}};
    const Json j = s.toJson();
    EXPECT_EQ(j.dump(), R"({"id":-1,"name":"c","score":0.5,"on":true,"note":null,"extra":null,)"
                        R"("inner":{"n":7},"inners":[{"n":1}],"ids":[],"flags":{"z":true}})");
    EXPECT_EQ(Sample::fromJson(j), s);

    s.hidden = 9;
    s.note = "n";
    s.extra = Json::parse(R"([true])");
    EXPECT_EQ(s.toJson()["hidden"], 9);
    EXPECT_EQ(Sample::fromJson(s.toJson()), s);
}

struct Sparse {
    Json map = Json::object();
    QList<qint64> ids;
    std::optional<Json> maybe;

    bool operator==(const Sparse&) const = default;
};

TEST(FieldTable, OmitEmptyLeavesOutEmptyObjectsAndArraysOnly) {
    constexpr auto kSparseFields =
        json::fields<Sparse>("Sparse", json::field("map", &Sparse::map).omitEmpty(),
                             json::field("ids", &Sparse::ids).omitEmpty(),
                             json::readWith("maybe", &Sparse::maybe, [](const Json& v) {
                                 return v.is_null() ? std::nullopt : std::optional(v);
                             }).omitEmpty());
    Sparse s;
    s.maybe = Json(0);
    EXPECT_EQ(kSparseFields.encode(s).dump(), R"({"maybe":0})");
    s.map["k"] = 1;
    s.ids = {2};
    s.maybe = Json::array();
    EXPECT_EQ(kSparseFields.encode(s).dump(), R"({"map":{"k":1},"ids":[2]})");
    s.maybe.reset();
    EXPECT_EQ(kSparseFields.encode(s).dump(), R"({"map":{"k":1},"ids":[2],"maybe":null})");
}

}  // namespace
