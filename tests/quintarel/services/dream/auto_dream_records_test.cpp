#include "quintarel/services/dream/auto_dream_records.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/core/clock.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "support/print_to.h"

namespace quintarel {
namespace {

using framework::Json;
using models::MurnActivity;
using models::MurnActivityType;

QDateTime recordsAt(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

MurnActivity recordsActivity(qint64 id, qint64 ms, bool marked = false) {
    return MurnActivity(MurnActivityType::homeConversation, "随访", marked,
                        {.id = id, .targetMurnId = "3", .timestamp = recordsAt(ms)});
}

AutoDreamFileSnapshot recordsFile(qint64 ms) {
    return {"/a/f.md", "f.md", recordsAt(ms), 10, QStringLiteral("预览")};
}

TEST(AutoDreamRecordsTest, AMurnRunsLocallyUnlessItDreamtBeforeAndLittleIsNew) {
    struct Case {
        bool previous;
        int activities;
        bool marked;
        int files;
        bool runs;
    };
    const Case cases[] = {
        {true, 2, false, 2, false}, {true, 3, false, 2, true},  {true, 2, false, 3, true},
        {true, 1, true, 0, true},   {false, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        AutoDreamMurnInput murn;
        murn.hasPreviousDream = c.previous;
        for (int i = 0; i < c.activities; ++i)
            murn.activities.append(recordsActivity(i, 1000, c.marked && i == 0));
        for (int i = 0; i < c.files; ++i) murn.files.append(recordsFile(1000));
        // Context files never count.
        for (int i = 0; i < 5; ++i) murn.contextFiles.append(recordsFile(1000));
        EXPECT_EQ(murn.shouldRunLocalDream(), c.runs)
            << c.previous << c.activities << c.marked << c.files;
        EXPECT_EQ(murn.hasHighPriorityActivity(), c.marked && c.activities > 0);
    }
}

TEST(AutoDreamRecordsTest, TheWatermarkIgnoresContextFilesAndStartsAtSince) {
    AutoDreamInput input;
    input.since = recordsAt(500);
    AutoDreamMurnInput murn;
    murn.contextFiles.append(recordsFile(9'000));
    input.murns.append(murn);
    EXPECT_EQ(input.watermark(), recordsAt(500));
    input.murns[0].activities.append(recordsActivity(1, 700));
    input.murns[0].files.append(recordsFile(600));
    input.accountFiles.append(recordsFile(800));
    input.accountFiles.append(recordsFile(650));
    EXPECT_EQ(input.watermark(), recordsAt(800));
    EXPECT_EQ(input.totalActivities(), 1);
    EXPECT_EQ(input.totalChangedFiles(), 3);
}

TEST(AutoDreamRecordsTest, TheInputIsWrittenInKeyOrderWithItsDerivedValuesLast) {
    AutoDreamInput input;
    input.runId = "r1";
    input.since = recordsAt(1);
    input.collectedAt = recordsAt(2);
    AutoDreamMurnInput murn;
    murn.murnId = 3;
    murn.dirName = "d3";
    murn.name = "助理";
    murn.activities.append(recordsActivity(11, 5, true));
    murn.files.append(recordsFile(4));
    input.murns.append(murn);
    input.manifest.runId = "r1";
    input.manifest.since = recordsAt(1);
    input.manifest.collectedAt = input.manifest.generatedAt = recordsAt(2);
    input.manifest.sources.append({"activities",
                                   "murn",
                                   "3",
                                   "d3",
                                   1,
                                   recordsAt(5),
                                   recordsAt(5),
                                   {"activity:11"},
                                   Json::object()});
    const Json j = input.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"runId", "since", "collectedAt", "murns", "accountFiles",
                                        "historicalAccountDreamMarkdown", "manifest",
                                        "totalActivities", "totalChangedFiles", "watermark"}));
    EXPECT_EQ(j["watermark"], 5);
    EXPECT_EQ(j["murns"][0]["activities"][0].dump(),
              R"({"id":11,"targetMurnId":"3","type":"homeConversation","timestamp":5,)"
              R"("content":"随访","relatedEntityId":null,"triggerMemoryUpdate":true,)"
              R"("metadata":{}})");
    EXPECT_EQ(j["murns"][0]["files"][0].dump(),
              R"({"path":"/a/f.md","relativePath":"f.md","modifiedAt":4,"sizeBytes":10,)"
              R"("preview":"预览"})");
    EXPECT_EQ(j["manifest"]["sources"][0].dump(),
              R"({"type":"activities","scope":"murn","murnId":"3","murnDirName":"d3",)"
              R"("count":1,"from":5,"to":5,"refs":["activity:11"],"metrics":{}})");
}

TEST(AutoDreamRecordsTest, TheResultKeepsTheMurnMarkdownInItsOrder) {
    AutoDreamResult result;
    result.runId = "r";
    result.murnDreamMarkdown = {{"zeta", "# Z"}, {"alpha", "# A"}};
    result.episodes.append(
        {"e1", "account", std::nullopt, "t", "s", {}, recordsAt(1), recordsAt(2), 0.5});
    const Json j = result.toJson();
    EXPECT_EQ(j["murnDreamMarkdown"].dump(), R"({"zeta":"# Z","alpha":"# A"})");
    EXPECT_EQ(j["episodes"][0]["murnId"], nullptr);
    EXPECT_EQ(j["episodes"][0]["to"], 2);
    EXPECT_EQ(j.size(), 20u);
}

TEST(AutoDreamRecordsTest, AnEventIsStoredWithItsPayloadTextAndBroadcastUntilClosed) {
    framework::Clock::setFixed(recordsAt(1'234));
    const AutoDreamEvent event =
        AutoDreamEvent::create("run", AutoDreamStatus::collecting, "Collecting", 0.12);
    framework::Clock::setFixed(std::nullopt);
    EXPECT_EQ(event.id.size(), 36);
    EXPECT_EQ(event.id, event.id.toLower());
    EXPECT_EQ(event.createdAt, recordsAt(1'234));
    EXPECT_TRUE(event.toRecord().toDbMap()["payload"].is_null());
    AutoDreamEvent withPayload = event;
    withPayload.payload = Json{{"activities", 2}};
    EXPECT_EQ(withPayload.toRecord().toDbMap().dump(),
              QStringLiteral(R"({"id":"%1","run_id":"run","status":"collecting",)"
                             R"("message":"Collecting","progress":0.12,)"
                             R"("payload":"{\"activities\":2}","created_at":1234})")
                  .arg(event.id)
                  .toStdString());

    AutoDreamEventStream stream;
    QSignalSpy spy(&stream, &AutoDreamEventStream::dreamEvent);
    stream.emitEvent(event);
    stream.close();
    stream.emitEvent(withPayload);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.first().first().value<AutoDreamEvent>(), event);
}

TEST(AutoDreamRecordsTest, TheInterruptionNamesItself) {
    EXPECT_STREQ(AutoDreamInterruptedException().what(), "Auto Dream interrupted");
}

}  // namespace
}  // namespace quintarel
