#include "framework/core/json/json_fields_dom.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <variant>

#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/value_text.h"
#include "support/print_to.h"

namespace {

using framework::Json;
namespace json = framework::json;

struct Leaf {
    qint64 n = 7;

    static Leaf fromJson(const Json& j);
    static Leaf fromDom(const json::DomValue& v);
    Json toJson() const;
    bool operator==(const Leaf&) const = default;
};

struct Tree {
    qint64 id = -1;
    QString name;
    double score = 0.5;
    bool on = true;
    std::optional<QString> note;
    std::optional<Leaf> leaf;
    QList<Leaf> leaves;
    QList<qint64> ids;
    QList<QString> tags;
    QMap<QString, QList<qint64>> table;
    QList<QList<QString>> grid;

    static Tree fromJson(const Json& j);
    static Tree fromDom(const json::DomValue& v);
    Json toJson() const;
    bool operator==(const Tree&) const = default;
};

constexpr auto kLeafFields = json::fields<Leaf>("Leaf", json::required("n", &Leaf::n));
Leaf Leaf::fromJson(const Json& j) { return kLeafFields.decode(j); }
Leaf Leaf::fromDom(const json::DomValue& v) { return kLeafFields.decodeDom(v); }
Json Leaf::toJson() const { return kLeafFields.encode(*this); }

constexpr auto kTreeFields =
    json::fields<Tree>("Tree", json::field("id", &Tree::id), json::required("name", &Tree::name),
                       json::field("score", &Tree::score), json::field("on", &Tree::on),
                       json::field("note", &Tree::note), json::field("leaf", &Tree::leaf),
                       json::field("leaves", &Tree::leaves), json::field("ids", &Tree::ids),
                       json::field("tags", &Tree::tags), json::field("table", &Tree::table),
                       json::field("grid", &Tree::grid));
Tree Tree::fromJson(const Json& j) { return kTreeFields.decode(j); }
Tree Tree::fromDom(const json::DomValue& v) { return kTreeFields.decodeDom(v); }
Json Tree::toJson() const { return kTreeFields.encode(*this); }

// A decoded record, or the refusal: its kind, key and text.
struct Refusal {
    std::string kind;
    std::string key;
    std::string what;
    bool operator==(const Refusal&) const = default;
};
using Outcome = std::variant<Tree, Refusal>;

template <class Decode>
Outcome outcomeOf(Decode decode) {
    try {
        return decode();
    } catch (const framework::JsonTypeError& e) {
        return Refusal{"type", e.key(), e.what()};
    } catch (const framework::JsonFormatError& e) {
        return Refusal{"format", e.key(), e.what()};
    }
}

Outcome throughJson(const std::string& text) {
    const Json j = Json::parse(text);
    return outcomeOf([&] { return Tree::fromJson(j); });
}

Outcome throughDom(const std::string& text) {
    simdjson::dom::parser parser;
    const simdjson::dom::element root = parser.parse(text);
    return outcomeOf([&] { return Tree::fromDom(root); });
}

TEST(FieldTableDom, DecodesAsTheJsonDecodeDoes) {
    struct Case {
        const char* text;
        const char* refusedKey;  // nullptr: decodes
    };
    const Case cases[] = {
        {R"({"id": 4, "name": "甲", "score": 2, "on": false, "note": "n", "leaf": {"n": 1},
             "leaves": [{"n": 2}, {"n": 3}], "ids": [1, 2.9, -3.5], "tags": ["a", "b"],
             "table": {"b": [1], "a": [2, 3]}, "grid": [["x"], [], ["y", "z"]]})",
         nullptr},
        {R"({"name": "a"})", nullptr},
        {R"({"name": "a", "id": null, "score": null, "on": null, "note": null, "leaf": null,
             "leaves": null, "ids": null, "tags": null, "table": null, "grid": null})",
         nullptr},
        // Integers from any number in range, the last of duplicate keys.
        {R"({"name": "a", "id": 9223372036854775807})", nullptr},
        {R"({"name": "a", "id": -9.2e18})", nullptr},
        {R"({"name": "a", "id": -9.3e18})", "id"},
        {R"({"name": "a", "name": "b", "table": {"k": [1], "k": [2]}})", nullptr},
        {R"({"name": "a", "score": 18446744073709551615})", nullptr},
        {R"({"id": 1})", "name"},
        {R"({"name": null})", "name"},
        {R"({"name": 3})", "name"},
        {R"({"name": "a", "id": 1e300})", "id"},
        {R"({"name": "a", "id": 18446744073709551615})", "id"},
        {R"({"name": "a", "id": 9223372036854775808})", "id"},
        {R"({"name": "a", "id": "1"})", "id"},
        {R"({"name": "a", "score": true})", "score"},
        {R"({"name": "a", "on": 1})", "on"},
        {R"({"name": "a", "note": []})", "note"},
        {R"({"name": "a", "leaf": []})", "leaf"},
        {R"({"name": "a", "leaf": {}})", "n"},
        {R"({"name": "a", "leaves": [1]})", "Leaf"},
        {R"({"name": "a", "leaves": {}})", "leaves"},
        {R"({"name": "a", "ids": [1, "x"]})", "ids"},
        {R"({"name": "a", "tags": [null]})", "tags"},
        {R"({"name": "a", "table": {"k": 1}})", "table"},
        {R"({"name": "a", "table": []})", "table"},
        {R"({"name": "a", "grid": [["x"], [1]]})", "grid"},
        {R"([{"name": "a"}])", "Tree"},
        {R"("Tree")", "Tree"},
    };
    for (const Case& c : cases) {
        const Outcome json = throughJson(c.text);
        const Outcome dom = throughDom(c.text);
        EXPECT_EQ(dom, json) << c.text;
        if (c.refusedKey) {
            ASSERT_TRUE(std::holds_alternative<Refusal>(dom)) << c.text;
            EXPECT_EQ(std::get<Refusal>(dom).key, c.refusedKey) << c.text;
        } else {
            EXPECT_TRUE(std::holds_alternative<Tree>(dom)) << c.text;
        }
    }
}

TEST(FieldTableDom, AFullObjectReadsEveryMember) {
    const Outcome dom = throughDom(
        R"({"id": 2.7, "name": "n", "leaves": [{"n": 5}], "table": {"k": [1], "k": [4]},
            "grid": [["p", "q"]]})");
    ASSERT_TRUE(std::holds_alternative<Tree>(dom));
    const Tree& tree = std::get<Tree>(dom);
    EXPECT_EQ(tree.id, 2);
    EXPECT_EQ(tree.leaves, (QList<Leaf>{{5}}));
    EXPECT_EQ(tree.table, (QMap<QString, QList<qint64>>{{"k", {4}}}));
    EXPECT_EQ(tree.grid, (QList<QList<QString>>{{"p", "q"}}));
    EXPECT_EQ(tree.score, 0.5) << "an absent key keeps the default";
    EXPECT_EQ(throughDom(framework::json::dump(tree.toJson()).toStdString()), dom);
}

// A readWith reader that also takes a DomField reads the tree in place under decodeDom: it sees the
// value itself, or none when the key is absent or null; decode still hands it Json.
struct CountedList {
    qint64 size = 0;
    QString how;
};
struct CountList {
    qint64 operator()(const Json& v) const { return v.is_array() ? qint64(v.size()) : -1; }
    qint64 operator()(json::DomField<json::DomValue> f) const {
        return f.value && f.value->is_array() ? qint64(simdjson::dom::array(*f.value).size()) : -1;
    }
};
struct HowRead {
    QString operator()(const Json&) const { return QStringLiteral("json"); }
    QString operator()(json::DomField<json::DomValue>) const { return QStringLiteral("tree"); }
};
constexpr auto kCountedListFields = json::fields<CountedList>(
    "CountedList", json::readWith("items", &CountedList::size, CountList{}),
    json::readWith("how", &CountedList::how, HowRead{}));

TEST(FieldTableDom, AReaderThatTakesTheTreeReadsItInPlace) {
    for (const auto& [text, size] :
         {std::pair{R"({"items": [1, [2], {}]})", 3}, std::pair{R"({"items": null})", -1},
          std::pair{R"({})", -1}, std::pair{R"({"items": [1], "items": [1, 2]})", 2}}) {
        const QByteArray bytes(text);
        const CountedList dom =
            kCountedListFields.decodeDom(json::DomDocument::parse(bytes)->root());
        const CountedList parsed = kCountedListFields.decode(json::parse(bytes));
        EXPECT_EQ(dom.size, size) << text;
        EXPECT_EQ(parsed.size, size) << text;
        EXPECT_EQ(dom.how, "tree");
        EXPECT_EQ(parsed.how, "json");
    }
}

// Records read from simdjson may be kept by the million (a dataset's rows): a text of three-byte
// characters holds no room beyond its own length, in members, lists and options alike.
TEST(FieldTableDom, TextsHoldNoRoomBeyondTheirLength) {
    const Outcome dom = throughDom(
        R"({"name": "睡眠卫生是指有助于获得良好睡眠的习惯", "note": "多休息，规律作息",
            "tags": ["最近睡不好", "ascii", ""]})");
    ASSERT_TRUE(std::holds_alternative<Tree>(dom));
    const Tree& tree = std::get<Tree>(dom);
    ASSERT_TRUE(tree.note);
    for (const QString& text : QList<QString>{tree.name, *tree.note} + tree.tags) {
        EXPECT_EQ(text.capacity(), text.size()) << text.toStdString();
    }
    EXPECT_EQ(tree.name, QStringLiteral("睡眠卫生是指有助于获得良好睡眠的习惯"));
}

// A leading U+FEFF is a character of a text: every shared reader keeps it in texts, list
// elements and map keys, so a record written and read again, twice over, is unchanged.
TEST(FieldTableDom, ALeadingByteOrderMarkSurvivesEveryReaderTwice) {
    const QString bom(QChar(0xFEFF));
    Tree written;
    written.name = bom + QStringLiteral("名");
    written.note = bom;
    written.tags = {bom + QStringLiteral("a"), bom + bom, QStringLiteral("b") + bom};
    written.table = {{bom + QStringLiteral("k"), {1}}, {QStringLiteral("k"), {2}}};
    written.grid = {{bom + QStringLiteral("cell")}};

    // The Json helpers a hand-written decoder reads through.
    const auto byHand = [](const Json& j) {
        Tree t;
        t.name = j.at("name").get<QString>();
        t.note = json::optString(j, "note");
        t.tags = json::requireList<QString>(
            j, "tags", [](const Json& e) { return json::toString(e, "tags"); });
        t.table = *json::optMap<QList<qint64>>(j, "table", [](const Json& v) {
            return json::toList<qint64>(v, "table",
                                        [](const Json& e) { return json::toInt(e, "table"); });
        });
        t.grid = {{json::valueText(j.at("grid").at(0).at(0))}};
        return t;
    };
    const struct {
        const char* reader;
        std::function<Tree(const QByteArray&)> read;
    } readers[] = {
        {"field table", [](const QByteArray& text) { return Tree::fromJson(json::parse(text)); }},
        {"field table over simdjson",
         [](const QByteArray& text) {
             return Tree::fromDom(json::DomDocument::parse(text)->root());
         }},
        {"Json helpers", [&](const QByteArray& text) { return byHand(json::parse(text)); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        const Tree once = r.read(json::dumpUtf8(written.toJson()));
        EXPECT_EQ(once, written);
        EXPECT_EQ(r.read(json::dumpUtf8(once.toJson())), written);
    }
}

}  // namespace
