#include "models/api/library_api.h"

#include <gtest/gtest.h>

#include "models/api/api_test_fixture.h"
#include "models/library/library_items.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

class LibraryApiTest : public models_test::ApiTest {};

TEST_F(LibraryApiTest, TheTypeCodeComesFirstAndAnOddReplyReadsLeniently) {
    login();
    models::LibraryApi api(dioClient);
    const QList<models::ResourceInfo> media = runTask(api.queryResourcesByCode(2, 1));
    ASSERT_EQ(server->requestsTo("/item/queryResources/1/2").size(), 1);
    ASSERT_EQ(media.size(), 3);
    EXPECT_EQ(media[0].type, 1);
    EXPECT_EQ(media[0].subtype, 2) << "a number sent as text";
    EXPECT_EQ(media[0].img, std::nullopt) << "an empty text is absent";

    server->injectFault("/item/queryResources/1/2",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"id":1}})")});
    EXPECT_TRUE(runTask(api.queryResourcesByCode(2, 1)).isEmpty()) << "no list";
    server->injectFault("/item/queryResources/1/2", {.envelopeCode = 500, .errorMsg = "忙"});
    failure(api.queryResourcesByCode(2, 1));
}

TEST_F(LibraryApiTest, ConfigurationResourcesReadLenientlyIntoTheirItems) {
    login();
    models::LibraryApi api(dioClient);
    const QList<models::QuizConfig> quizzes = runTask(api.queryQuizConfigResource(9));
    ASSERT_EQ(server->requestsTo("/item/queryQuizConfigResource/9").size(), 1);
    ASSERT_EQ(quizzes.size(), 2) << "the element that is no object is skipped";
    const auto first = models::LibraryConfigItem::fromConfig(quizzes[0]);
    EXPECT_EQ(first.id, 5);
    EXPECT_EQ(first.minutes, 12);
    EXPECT_EQ(first.intro, std::nullopt);
    EXPECT_EQ(first.name, QString());
    EXPECT_EQ(quizzes[1].id(), 6) << "an id sent as text";
    EXPECT_EQ(quizzes[1].language(), 9);

    const QList<models::ToolsConfig> tools = runTask(api.queryToolsResource(10));
    EXPECT_EQ(tools.size(), 2);
    server->injectFault("/item/queryToolsResource/10",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":"text"})")});
    EXPECT_TRUE(runTask(api.queryToolsResource(10)).isEmpty()) << "data a text";
    server->injectFault("/item/queryToolsResource/10", {.envelopeCode = 500, .errorMsg = "忙"});
    failure(api.queryToolsResource(10));
}

TEST_F(LibraryApiTest, MediaQueriesPutTheTypeCodeFirst) {
    login();
    models::LibraryApi api(dioClient);
    runTask(api.queryResources(models::ResSubTypes::mp3Meditation, models::ResType::audio));
    EXPECT_EQ(server->requestsTo("/item/queryResources/3/1").size(), 1);
    runTask(api.queryResources(models::ResSubTypes::picHead, models::ResType::pic));
    EXPECT_EQ(server->requestsTo("/item/queryResources/7/4").size(), 1);
    EXPECT_EQ(models::resSubTypeInfo(models::ResSubTypes::movCourse).type, models::ResType::video);
    EXPECT_EQ(models::resTypeInfo(models::ResType::video).label, "视频");
}

TEST(LibraryItems, MediaItemsFillWhatIsMissing) {
    models::ResourceInfo bare;
    const auto item = models::LibraryMediaItem::fromResource(bare);
    EXPECT_EQ(item.id, 0);
    EXPECT_TRUE(item.name.isEmpty());
    EXPECT_TRUE(item.url.isEmpty());
    const QList<models::ResourceInfo> read =
        models::ResourceInfo::listFromJson(framework::Json::parse(
            R"([{"id": "42", "name": ""}, 7, null, {"id": 3.9}, {"id": "x1"}])"));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].id, 42);
    EXPECT_EQ(read[0].name, std::nullopt);
    EXPECT_EQ(read[1].id, 3);
    EXPECT_EQ(read[2].id, std::nullopt);
}

}  // namespace
