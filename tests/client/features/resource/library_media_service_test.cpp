#include "client/features/resource/library_media_service.h"

#include <gtest/gtest.h>

#include "models/api/api_test_fixture.h"
#include "models/api/library_api.h"
#include "support/print_to.h"

namespace {

using client::LibraryConfigKind;
using client::LibraryMediaKind;
using client::LibraryMediaService;
using models::ResSubTypes;
using models::ResType;
using testing_support::runTask;

class LibraryMediaServiceTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        service.emplace(std::make_shared<models::LibraryApi>(dioClient));
    }
    QStringList namesOf(const QList<models::LibraryMediaItem>& items) const {
        QStringList names;
        for (const auto& item : items) names << item.name;
        return names;
    }
    void replyWith(const QString& path, const char* data) {
        server->injectFault(
            path, {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + "}"});
    }

    std::optional<LibraryMediaService> service;
};

TEST_F(LibraryMediaServiceTest, EachKindListsItsTypeWithTheSubTypesInOrder) {
    struct Case {
        LibraryMediaKind kind;
        ResType type;
        QList<ResSubTypes> subTypes;
    };
    const Case cases[] = {
        {LibraryMediaKind::image,
         ResType::pic,
         {ResSubTypes::picCover, ResSubTypes::picFigure, ResSubTypes::picMarketing,
          ResSubTypes::picHead, ResSubTypes::picVideo}},
        {LibraryMediaKind::video,
         ResType::video,
         {ResSubTypes::movEdu, ResSubTypes::movMarketing, ResSubTypes::movCourse}},
        {LibraryMediaKind::audio,
         ResType::audio,
         {ResSubTypes::mp3Meditation, ResSubTypes::mp3WhiteNoise, ResSubTypes::mp3Marketing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const client::LibraryMediaKindSpec spec = client::libraryMediaKindSpec(c.kind);
        EXPECT_EQ(spec.type, c.type);
        EXPECT_EQ(spec.defaultSubType, c.subTypes.front());
        EXPECT_EQ(spec.subTypes, c.subTypes);
    }
}

TEST_F(LibraryMediaServiceTest, TheListKeepsTheServersOrderAndFiltersByName) {
    const auto all =
        runTask(service->query(LibraryMediaKind::image, QString(), ResSubTypes::picCover));
    EXPECT_EQ(server->requestsTo("/item/queryResources/7/1").size(), 1);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].id, 711);
    EXPECT_EQ(all[0].url, server->siteUrl() + "/img/demo.png");
    EXPECT_EQ(all[0].img, std::nullopt);

    struct Case {
        const char* keyword;
        QStringList names;
    };
    const Case cases[] = {
        {"   ", {"资源 7-1-1", "资源 7-1-2", "资源 7-1-3"}},
        {" 1-2 ", {"资源 7-1-2"}},  // inside the name, trimmed
        {"demo.png", {}},           // the url is not searched
        {"res-7-1-1", {}},          // nor the uuid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(
            namesOf(runTask(service->query(LibraryMediaKind::image, QString::fromUtf8(c.keyword),
                                           ResSubTypes::picCover))),
            c.names);
    }
}

TEST_F(LibraryMediaServiceTest, LettersMatchInTheirCaseAndANamelessRecordStays) {
    const QString path = QStringLiteral("/item/queryResources/4/1");
    const char* data = R"([{"id":1,"name":"Sleep Diary"},{"id":2},{"id":3,"name":"sleep"},7])";
    replyWith(path, data);
    const auto all =
        runTask(service->query(LibraryMediaKind::video, QString(), ResSubTypes::movEdu));
    EXPECT_EQ(namesOf(all), (QStringList{"Sleep Diary", "", "sleep"})) << "the number is skipped";
    EXPECT_EQ(all[1].id, 2);
    replyWith(path, data);
    EXPECT_EQ(namesOf(runTask(service->query(LibraryMediaKind::video, QStringLiteral("Sleep"),
                                             ResSubTypes::movEdu))),
              QStringList{"Sleep Diary"});
    replyWith(path, data);
    EXPECT_EQ(namesOf(runTask(service->query(LibraryMediaKind::video, QStringLiteral("eep"),
                                             ResSubTypes::movEdu))),
              (QStringList{"Sleep Diary", "sleep"}));
    replyWith(path, R"({"id":1})");
    EXPECT_TRUE(
        runTask(service->query(LibraryMediaKind::video, QString(), ResSubTypes::movEdu)).isEmpty())
        << "data that is no list";
}

TEST_F(LibraryMediaServiceTest, TheSubTypeGoesOutAsGivenWithTheKindsType) {
    runTask(service->query(LibraryMediaKind::audio, QString(), ResSubTypes::picHead));
    EXPECT_EQ(server->requestsTo("/item/queryResources/3/4").size(), 1);
}

TEST_F(LibraryMediaServiceTest, ConfigurationsComeFromTheirOwnListInTheLanguage) {
    struct Case {
        LibraryConfigKind kind;
        const char* path;
        const char* keyword;
        QStringList names;
    };
    const Case cases[] = {
        {LibraryConfigKind::quiz, "/item/queryQuizConfigResource/9", "", {"", "量表·睡眠"}},
        {LibraryConfigKind::quiz, "/item/queryQuizConfigResource/9", "睡眠", {"量表·睡眠"}},
        {LibraryConfigKind::tools, "/item/queryToolsResource/9", " 工具 ", {"工具·睡眠"}},
        {LibraryConfigKind::tools, "/item/queryToolsResource/9", "PSQI", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        const auto before = server->requestsTo(QString::fromUtf8(c.path)).size();
        const auto items = runTask(service->queryConfigs(c.kind, 9, QString::fromUtf8(c.keyword)));
        EXPECT_EQ(server->requestsTo(QString::fromUtf8(c.path)).size(), before + 1);
        QStringList names;
        for (const auto& item : items) names << item.name;
        EXPECT_EQ(names, c.names);
    }
    const auto quiz = runTask(service->queryConfigs(LibraryConfigKind::quiz, 9, QString()));
    ASSERT_EQ(quiz.size(), 2);
    EXPECT_EQ(quiz[1].id, 6);
    EXPECT_EQ(quiz[1].subName, QStringLiteral("PSQI"));
    EXPECT_EQ(quiz[1].minutes, 8);
}

TEST_F(LibraryMediaServiceTest, AFailedCallReachesTheCaller) {
    server->injectFault("/item/queryResources/7/2", {.envelopeCode = 500, .errorMsg = "忙"});
    failure(service->query(LibraryMediaKind::image, QString(), ResSubTypes::picFigure));
    server->injectFault("/item/queryToolsResource/10", {.httpStatus = 503});
    failure(service->queryConfigs(LibraryConfigKind::tools, 10, QString()));
}

}  // namespace
