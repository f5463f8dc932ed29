#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/core/json/json_fields.h"

namespace {

using framework::Json;
namespace json = framework::json;

struct Twig {
    qint64 n = 7;

    static Twig fromJson(const Json& j);
    Json toJson() const;
    void appendJson(QByteArray& out) const;
};

struct Branch {
    qint64 id = -1;
    QString name;
    double score = 0.5;
    bool on = true;
    std::optional<QString> note;
    std::optional<qint64> skipped;
    std::optional<Twig> twig;
    QList<Twig> twigs;
    QList<qint64> ids;
    QList<std::optional<double>> scores;
    QMap<QString, QList<QString>> table;
    Json extra;
};

constexpr auto kTwigFields = json::fields<Twig>("Twig", json::required("n", &Twig::n));
Twig Twig::fromJson(const Json& j) { return kTwigFields.decode(j); }
Json Twig::toJson() const { return kTwigFields.encode(*this); }
void Twig::appendJson(QByteArray& out) const { kTwigFields.encodeText(*this, out); }

constexpr auto kBranchFields = json::fields<Branch>(
    "Branch", json::field("id", &Branch::id), json::field("name", &Branch::name),
    json::field("score", &Branch::score), json::field("on", &Branch::on),
    json::field("note", &Branch::note), json::field("skipped", &Branch::skipped).omitNull(),
    json::field("twig", &Branch::twig), json::field("twigs", &Branch::twigs),
    json::field("ids", &Branch::ids), json::field("scores", &Branch::scores),
    json::field("table", &Branch::table), json::field("extra", &Branch::extra).omitNull());

QByteArray asText(const Branch& b, bool compact) {
    QByteArray out;
    (compact ? kBranchFields.omitNulls() : kBranchFields).encodeText(b, out);
    return out;
}

QByteArray asDump(const Branch& b, bool compact) {
    return json::dumpUtf8((compact ? kBranchFields.omitNulls() : kBranchFields).encode(b));
}

const double kNumbers[] = {0.0,
                           -0.0,
                           0.1,
                           36.5,
                           -273.15,
                           1.0 / 3.0,
                           1e15,
                           1e16,
                           123456789012345678.0,
                           1e21,
                           1e-4,
                           1e-5,
                           1.5e-7,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};

const QString kTexts[] = {QString(),
                          QStringLiteral("plain"),
                          QStringLiteral("quote \" and backslash \\ and slash /"),
                          QStringLiteral("\b\f\n\r\t"),
                          QString::fromUtf8("\x01\x1f\x7f", 3),
                          QString(QChar(u'\0')) + QStringLiteral("after a nul"),
                          QStringLiteral("皮温 36.5℃ 😀"),
                          QString(QChar(0xD800)) + QStringLiteral("a lone surrogate")};

TEST(JsonFieldsTextTest, TextIsTheDumpOfTheEncodedValueForEveryNumberAndText) {
    for (const double number : kNumbers) {
        for (const QString& text : kTexts) {
            Branch b;
            b.score = number;
            b.name = text;
            b.note = text;
            b.scores = {number, std::nullopt};
            b.table = {{text, {text, QStringLiteral("x")}}, {QStringLiteral("k"), {}}};
            for (const bool compact : {false, true}) {
                EXPECT_EQ(asText(b, compact), asDump(b, compact))
                    << "number " << number << ", text " << text.toStdString() << ", compact "
                    << compact;
            }
        }
    }
}

TEST(JsonFieldsTextTest, NullsAndNestedRecordsAreWrittenAsEncodeWritesThem) {
    Branch full;
    full.id = std::numeric_limits<qint64>::min();
    full.ids = {0, -1, std::numeric_limits<qint64>::max()};
    full.skipped = 3;
    full.twig = Twig{42};
    full.twigs = {Twig{1}, Twig{2}};
    full.extra = Json{{"z", 1}, {"a", Json::array({1.0, "t", nullptr})}};
    const Branch empty;
    for (const Branch& b : {full, empty}) {
        for (const bool compact : {false, true}) {
            EXPECT_EQ(asText(b, compact), asDump(b, compact)) << "compact " << compact;
        }
    }
    EXPECT_EQ(asText(empty, false),
              R"({"id":-1,"name":"","score":0.5,"on":true,"note":null,"twig":null,"twigs":[],)"
              R"("ids":[],"scores":[],"table":{}})");
}

}  // namespace
