#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/json/json.h"

namespace {

using framework::Json;
namespace json = framework::json;

constexpr std::size_t kSmall = Json::object_t::kIndexedAbove;

// Distinct keys out of sorted order: "k" and a prime step through 0 … count - 1.
std::vector<std::string> scrambledKeys(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back("k" + std::to_string((i * 7919 + 3) % count));
    }
    return keys;
}

// The object holds exactly `keys`, in that order, each found with its value and nothing else.
void expectHolds(const Json& object, const std::vector<std::string>& keys,
                 const std::vector<std::string>& absent) {
    ASSERT_EQ(object.size(), keys.size());
    std::size_t at = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++at) {
        EXPECT_EQ(it.key(), keys[at]);
    }
    for (const std::string& key : keys) {
        ASSERT_TRUE(object.contains(key)) << key;
        EXPECT_EQ(object.at(key), "v" + key);
        EXPECT_EQ(object.find(std::string_view(key)).key(), key);
    }
    for (const std::string& key : absent) {
        EXPECT_FALSE(object.contains(key)) << key;
        EXPECT_EQ(object.count(key), 0U) << key;
    }
}

class ObjectAroundTheIndex : public testing::TestWithParam<std::size_t> {};

// Growing key by key past the size where the index is built, and shrinking back below it by
// erasure, keeps the order and every lookup; a copy taken on the way stays whole and apart.
TEST_P(ObjectAroundTheIndex, GrowsAndShrinksKeepingOrderAndLookups) {
    const std::vector<std::string> keys = scrambledKeys(GetParam());
    Json object = Json::object();
    std::vector<std::string> added;
    for (const std::string& key : keys) {
        object[key] = "v" + key;
        added.push_back(key);
        expectHolds(object, added, {"missing"});
    }
    const Json copy = object;

    std::vector<std::string> kept = keys;
    std::vector<std::string> erased;
    // Every other key first, then from the front, so both the middle and the head shift.
    for (std::size_t i = 1; i < keys.size(); i += 2) {
        EXPECT_EQ(object.erase(keys[i]), 1U);
        kept.erase(std::find(kept.begin(), kept.end(), keys[i]));
        erased.push_back(keys[i]);
        expectHolds(object, kept, erased);
    }
    while (!kept.empty()) {
        object.erase(object.begin());
        erased.push_back(kept.front());
        kept.erase(kept.begin());
        expectHolds(object, kept, erased);
    }
    EXPECT_EQ(object.erase("k0"), 0U);

    expectHolds(copy, keys, {"missing"});
    Json regrown = copy;
    regrown["late"] = "vlate";
    std::vector<std::string> withLate = keys;
    withLate.push_back("late");
    expectHolds(regrown, withLate, {});
    expectHolds(copy, keys, {"late"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ObjectAroundTheIndex,
                         testing::Values(kSmall - 1, kSmall, kSmall + 1, kSmall + 2, 3 * kSmall,
                                         std::size_t(200)));

// A repeated key, whether it is the one that would cross into the index or comes right after,
// keeps its first place and takes the last value, parsed or built.
TEST(ObjectAroundTheIndex, RepeatedKeyAtTheBoundaryKeepsItsFirstPlace) {
    for (const std::size_t before : {kSmall - 1, kSmall, kSmall + 1}) {
        std::string text = "{";
        for (std::size_t i = 0; i < before; ++i) text += "\"k" + std::to_string(i) + "\":1,";
        text += "\"k0\":\"last\",\"k1\":\"later\",\"tail\":2}";
        const Json parsed = json::parse(QByteArray::fromStdString(text));
        ASSERT_EQ(parsed.size(), std::max<std::size_t>(before, 2) + 1) << text;
        EXPECT_EQ(parsed.begin().key(), "k0");
        EXPECT_EQ(parsed.at("k0"), "last");
        EXPECT_EQ(parsed.at("k1"), "later");
        EXPECT_EQ(std::next(parsed.begin()).key(), "k1");
        EXPECT_EQ(std::prev(parsed.end()).key(), "tail");
        EXPECT_EQ(json::parse(QByteArray::fromStdString(parsed.dump())), parsed);

        Json::object_t built;
        for (std::size_t i = 0; i < before; ++i) built.emplace("k" + std::to_string(i), 1);
        const auto [at, added] = built.emplace(std::string("k0"), 2);
        EXPECT_FALSE(added);
        EXPECT_EQ(at, built.begin());
        EXPECT_EQ(at->second, 1) << "emplace leaves a present key's value";
        EXPECT_EQ(built.size(), before);
    }
}

}  // namespace
