#include "agent_benches/scholar/drafts/scholar_stored_drafts.h"

#include <gtest/gtest.h>

#include "support/run_task.h"

namespace agent_benches {
namespace {

using framework::Json;

Json keptDraft() {
    ScholarDraftController drafts;
    ScholarArtifactDraft d;
    d.status = "draft";
    d.artifactType = "analysis_report";
    d.title = "心率分析";
    d.format = "markdown";
    d.content = "# 结论";
    d.sources = {{"row/1/5/data.csv"}};
    d.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    testing_support::runTask(drafts.open(std::make_shared<const ScholarArtifactDraft>(d)));
    return scholarStoredDraftsJson(drafts).at(0);
}

// One damaged entry is left out; the drafts beside it still come back.
TEST(ScholarStoredDraftsTest, AnEntryThatDoesNotReadIsLeftOutAndTheOthersStay) {
    const struct {
        const char* what;
        const char* key;
        Json value;  // null: the key removed
    } cases[] = {
        {"no title", "title", nullptr},
        {"a number for a title", "title", 5},
        {"an unknown type", "artifactType", "poem"},
        {"a chart in markdown", "artifactType", "chart_spec"},
        {"an unknown status", "status", "done"},
        {"no content", "content", nullptr},
        {"sources not a list", "sources", "row/1/5/data.csv"},
        {"a source outside the workspace folders", "sources",
         Json::array({{{"path", "tmp/x.csv"}}})},
        {"a source climbing out", "sources", Json::array({{{"path", "row/../x.csv"}}})},
        {"a source that is no object", "sources", Json::array({"row/1/5/data.csv"})},
        {"a time that does not parse", "createdAt", "yesterday"},
        {"a saved path that is no text", "savedPath", 3},
    };
    const Json good = keptDraft();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json bad = good;
        if (c.value.is_null())
            bad.erase(c.key);
        else
            bad[c.key] = c.value;
        const QList<ScholarStoredDraft> read =
            scholarStoredDraftsFrom(Json::array({good, bad, good}));
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0].draft->title, QStringLiteral("心率分析"));
        EXPECT_NE(read[0].draft, read[1].draft) << "two entries are two drafts";
    }
    EXPECT_TRUE(scholarStoredDraftsFrom(Json::array({5, "x", nullptr})).isEmpty());
    EXPECT_TRUE(scholarStoredDraftsFrom(Json::object()).isEmpty());
    EXPECT_EQ(scholarStoredDraftsFrom(Json::array({good})).size(), 1);
}

}  // namespace
}  // namespace agent_benches
