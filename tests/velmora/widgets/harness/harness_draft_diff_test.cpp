#include "velmora/widgets/harness/widgets/harness_draft_diff.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::Json;
using models::HarnessManifestRelease;
using velmora::buildDiffResult;
using velmora::extractCurrentDraftIds;
using velmora::extractReleasedIds;
using velmora::HarnessDraftDiffResult;
using velmora::HarnessPolicyDraft;
using velmora::pickLatestRelease;

HarnessManifestRelease releaseAt(std::optional<qint64> updatedAt, const char* version,
                                 std::optional<Json> manifest = std::nullopt) {
    HarnessManifestRelease r;
    r.manifestVersion = QString::fromLatin1(version);
    r.updatedAt = updatedAt;
    r.manifest = std::move(manifest);
    return r;
}

HarnessPolicyDraft pluginDraft(QList<QString> ids) {
    HarnessPolicyDraft draft;
    for (const QString& id : ids) {
        velmora::HarnessPluginPolicyItem item;
        item.pluginId = id;
        draft.pluginItems.append(item);
    }
    return draft;
}

TEST(HarnessDraftDiffTest, TheLatestReleaseIsTheOneUpdatedLast) {
    EXPECT_FALSE(pickLatestRelease({}));
    const auto latest = pickLatestRelease({releaseAt(std::nullopt, "none"), releaseAt(5, "five"),
                                           releaseAt(9, "nine-a"), releaseAt(9, "nine-b")});
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->manifestVersion, QStringLiteral("nine-a")) << "the first of equal ones";
    EXPECT_EQ(
        pickLatestRelease({releaseAt(std::nullopt, "none"), releaseAt(1, "one")})->manifestVersion,
        QStringLiteral("one"));
}

TEST(HarnessDraftDiffTest, DraftIdsAreExactNonEmptyAndCountedOnce) {
    const auto ids = extractCurrentDraftIds(pluginDraft({"a", "a", "", " a "}), "plugin");
    EXPECT_EQ(ids, (QSet<QString>{"a", " a "}));
    EXPECT_TRUE(extractCurrentDraftIds(pluginDraft({"a"}), "skill").isEmpty());
    EXPECT_TRUE(extractCurrentDraftIds(pluginDraft({"a"}), "other").isEmpty());
}

TEST(HarnessDraftDiffTest, ReleasedIdsByType) {
    const Json manifest = Json::parse(R"({
        "plugins": [{"pluginId": "p1"}, {"pluginId": ""}, "text", {"other": 1}, {"pluginId": 7}],
        "skills": {"skillId": "not a list"},
        "agentPolicies": [{"agentId": "a1"}],
        "agents": [{"agentId": "a2"}]})");
    const auto latest = std::optional(releaseAt(1, "v", manifest));
    EXPECT_EQ(extractReleasedIds(latest, "plugin"), (QSet<QString>{"p1", "7"}));
    EXPECT_EQ(extractReleasedIds(latest, "skill"), QSet<QString>{});
    EXPECT_EQ(extractReleasedIds(latest, "scenario"), QSet<QString>{}) << "no list: empty";
    EXPECT_EQ(extractReleasedIds(latest, "agent"), (QSet<QString>{"a1", "a2"}));
    EXPECT_FALSE(extractReleasedIds(latest, "other"));
    EXPECT_FALSE(extractReleasedIds(std::optional(releaseAt(1, "v")), "plugin"))
        << "no manifest: no baseline";
    EXPECT_FALSE(extractReleasedIds(std::nullopt, "plugin"));
}

TEST(HarnessDraftDiffTest, TheDiffOfDraftAndRelease) {
    const struct {
        QSet<QString> draft;
        std::optional<QSet<QString>> released;
        HarnessDraftDiffResult expected;
    } cases[] = {
        {{"b", "a"}, std::nullopt, {{"a", "b"}, {}, 0}},
        {{"b", "a", "c"}, QSet<QString>{"c", "z", "y"}, {{"a", "b"}, {"y", "z"}, 1}},
        {{" c"}, QSet<QString>{"c"}, {{" c"}, {"c"}, 0}},
        {{}, QSet<QString>{}, {{}, {}, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildDiffResult(c.draft, c.released), c.expected);
    }
}

}  // namespace
