#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "client/features/resource/library_config_tab.h"
#include "client/features/resource/library_cover_image.h"
#include "client/features/resource/library_media_service.h"
#include "client/features/resource/library_media_tab.h"
#include "client/features/resource/library_tile_grid.h"
#include "client/features/resource/resource_unavailable.h"
#include "framework/platform/elided_label.h"
#include "models/api/api_test_fixture.h"
#include "models/api/library_api.h"

namespace {

using client::LibraryConfigKind;
using client::LibraryConfigTab;
using client::LibraryMediaKind;
using client::LibraryMediaTab;
using testing_support::waitUntil;

// The tabs over the content library of the signed-in stand-in.
class LibraryTabsTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        service = std::make_shared<client::LibraryMediaService>(
            std::make_shared<models::LibraryApi>(dioClient));
    }
    void replyWith(const QString& path, const char* data) {
        server->injectFault(
            path, {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + "}"});
    }
    template <class Tab>
    static bool settle(Tab& tab) {
        return waitUntil([&] { return tab.state() != Tab::State::loading; });
    }

    std::shared_ptr<const client::LibraryMediaService> service;
};

// The whole text of a cut label of the card.
QString fullTextOf(QWidget* card, const char* name) {
    auto* label = card->findChild<framework::ElidedLabel*>(QString::fromLatin1(name));
    return label ? label->fullText() : QStringLiteral("<none>");
}

TEST_F(LibraryTabsTest, WithoutAServiceEachTabSaysSoAndAsksNothing) {
    LibraryMediaTab media(LibraryMediaKind::video, nullptr);
    EXPECT_EQ(media.state(), LibraryMediaTab::State::unregistered);
    EXPECT_EQ(media.notice()->title(), "视频素材服务未注册");
    EXPECT_EQ(media.notice()->message(),
              "客户端尚未注册 LibraryApi（内容库 LibrariesController），无法读取视频资源列表。");
    LibraryConfigTab config(LibraryConfigKind::quiz, nullptr, 9);
    EXPECT_EQ(config.notice()->title(), "问卷配置服务未注册");
    EXPECT_EQ(config.notice()->message(),
              "客户端尚未注册 LibraryApi（内容库 LibrariesController），无法读取问卷配置列表。");
    EXPECT_TRUE(server->requestsTo("/item/queryResources/4/1").isEmpty());
}

TEST_F(LibraryTabsTest, TheSubTypeReloadsOnlyWhenItChangesAndKeepsTheSearchText) {
    LibraryMediaTab tab(LibraryMediaKind::image, service);
    tab.resize(1000, 700);
    tab.show();
    ASSERT_TRUE(settle(tab));
    EXPECT_EQ(tab.state(), LibraryMediaTab::State::listed);
    EXPECT_EQ(tab.items().size(), 3);
    QStringList labels;
    for (int i = 0; i < tab.subTypeField()->count(); ++i) labels << tab.subTypeField()->itemText(i);
    EXPECT_EQ(labels, (QStringList{"封面图", "配图", "营销图", "头像", "视频图"}));
    EXPECT_EQ(tab.searchField()->placeholderText(), "搜索图片资源");

    tab.searchField()->setText("7-2-3");
    EXPECT_EQ(server->requestsTo("/item/queryResources/7/1").size(), 1) << "typing alone waits";
    Q_EMIT tab.subTypeField()->activated(0);
    EXPECT_EQ(server->requestsTo("/item/queryResources/7/1").size(), 1) << "the same sub-type";
    tab.subTypeField()->setCurrentIndex(1);
    Q_EMIT tab.subTypeField()->activated(1);
    ASSERT_TRUE(settle(tab));
    EXPECT_EQ(server->requestsTo("/item/queryResources/7/2").size(), 1);
    ASSERT_EQ(tab.items().size(), 1);
    EXPECT_EQ(tab.items()[0].name, "资源 7-2-3");

    tab.refreshButton()->click();
    ASSERT_TRUE(settle(tab));
    EXPECT_EQ(server->requestsTo("/item/queryResources/7/2").size(), 2);
}

TEST_F(LibraryTabsTest, EmptyAndFailedQueriesShowTheirNotices) {
    replyWith("/item/queryResources/3/1", "[]");
    LibraryMediaTab empty(LibraryMediaKind::audio, service);
    ASSERT_TRUE(settle(empty));
    EXPECT_EQ(empty.notice()->title(), "暂无音频资源");
    EXPECT_EQ(empty.notice()->message(), "当前商户在该子类型（正念音频）下还没有资源。");
    EXPECT_EQ(empty.notice()->button(), nullptr);

    server->injectFault("/item/queryResources/4/1", {.httpStatus = 500});
    LibraryMediaTab failed(LibraryMediaKind::video, service);
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(failed.state(), LibraryMediaTab::State::failed);
    EXPECT_EQ(failed.notice()->title(), "视频资源加载失败");
    EXPECT_EQ(failed.notice()->message(), "内容库服务暂不可用，请稍后刷新重试。");
    failed.notice()->button()->click();
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(failed.state(), LibraryMediaTab::State::listed) << "刷新 asks again";
}

TEST_F(LibraryTabsTest, MediaRowsShowTheSubTypeAndUpdateTime) {
    replyWith("/item/queryResources/4/1",
              R"([{"id":1,"name":"","url":"","updateTime":0},
                  {"id":2,"name":"课","url":"","updateTime":1767225600000}])");
    LibraryMediaTab tab(LibraryMediaKind::video, service);
    ASSERT_TRUE(settle(tab));
    std::unique_ptr<QWidget> unnamed(tab.makeCard(0));
    EXPECT_EQ(fullTextOf(unnamed.get(), "libraryMediaName"), "（未命名）");
    EXPECT_EQ(fullTextOf(unnamed.get(), "libraryMediaDetail"), "科普视频 · 更新于 —");
    std::unique_ptr<QWidget> named(tab.makeCard(1));
    EXPECT_EQ(fullTextOf(named.get(), "libraryMediaDetail"),
              "科普视频 · 更新于 " + LibraryMediaTab::_formatMillis(1767225600000));
}

TEST_F(LibraryTabsTest, PicturesLoadFromTheSiteAndAMissingOneShowsTheBrokenIcon) {
    LibraryMediaTab tab(LibraryMediaKind::image, service);
    ASSERT_TRUE(settle(tab));
    ASSERT_EQ(tab.items().size(), 3);
    std::unique_ptr<QWidget> shown(tab.makeCard(0));
    std::unique_ptr<QWidget> missing(tab.makeCard(2));
    auto* picture = shown->findChild<client::LibraryCoverImage*>("libraryImage");
    auto* broken = missing->findChild<client::LibraryCoverImage*>("libraryImage");
    ASSERT_TRUE(picture && broken);
    ASSERT_TRUE(waitUntil([&] { return picture->hasPicture() && broken->failed(); }));
    EXPECT_FALSE(picture->failed());
    EXPECT_FALSE(broken->hasPicture());
}

TEST(LibraryMediaTabTimes, NoneOrNotPositiveIsADashOtherwiseLocalMinutes) {
    EXPECT_EQ(LibraryMediaTab::_formatMillis(std::nullopt), "—");
    EXPECT_EQ(LibraryMediaTab::_formatMillis(0), "—");
    EXPECT_EQ(LibraryMediaTab::_formatMillis(-5), "—");
    const qint64 millis = 1767225600000;
    EXPECT_EQ(LibraryMediaTab::_formatMillis(millis),
              QDateTime::fromMSecsSinceEpoch(millis).toLocalTime().toString("yyyy-MM-dd HH:mm"));
}

TEST_F(LibraryTabsTest, ConfigurationCardsShowOnlyTheLinesTheyHave) {
    replyWith("/item/queryToolsResource/9",
              R"([{"id":1,"name":"呼吸训练","subName":"放松","intro":"三分钟","minutes":3},
                  {"id":2,"name":"","minutes":0},
                  {"id":3,"name":"无时长"}])");
    LibraryConfigTab tab(LibraryConfigKind::tools, service, 9);
    EXPECT_EQ(tab.languageType(), 9);
    ASSERT_TRUE(settle(tab));
    ASSERT_EQ(tab.items().size(), 3);
    std::unique_ptr<QWidget> full(tab.makeCard(0));
    EXPECT_EQ(fullTextOf(full.get(), "libraryConfigName"), "呼吸训练");
    EXPECT_EQ(fullTextOf(full.get(), "libraryConfigSubName"), "放松");
    EXPECT_EQ(fullTextOf(full.get(), "libraryConfigIntro"), "三分钟");
    ASSERT_NE(full->findChild<QWidget*>("libraryConfigDuration"), nullptr);
    QStringList durationTexts;
    for (QLabel* label :
         full->findChild<QWidget*>("libraryConfigDuration")->findChildren<QLabel*>())
        durationTexts << label->text();
    EXPECT_TRUE(durationTexts.contains("约 3 分钟")) << durationTexts.join("|").toStdString();
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        std::unique_ptr<QWidget> card(tab.makeCard(i));
        EXPECT_EQ(card->findChild<QWidget*>("libraryConfigDuration"), nullptr);
        EXPECT_EQ(card->findChild<QLabel*>("libraryConfigSubName"), nullptr);
    }
    std::unique_ptr<QWidget> unnamed(tab.makeCard(1));
    EXPECT_EQ(fullTextOf(unnamed.get(), "libraryConfigName"), "（未命名）");

    replyWith("/item/queryQuizConfigResource/9", "[]");
    LibraryConfigTab empty(LibraryConfigKind::quiz, service, 9);
    ASSERT_TRUE(settle(empty));
    EXPECT_EQ(empty.notice()->title(), "暂无问卷配置");
    EXPECT_EQ(empty.notice()->message(), "当前商户在该语言下还没有问卷配置。");
}

TEST_F(LibraryTabsTest, TheDurationLineReadsInFullOnACardOfTheGridsSize) {
    replyWith("/item/queryToolsResource/9",
              R"([{"id":1,"name":"呼吸训练","intro":"三分钟","minutes":3}])");
    LibraryConfigTab tab(LibraryConfigKind::tools, service, 9);
    ASSERT_TRUE(settle(tab));
    std::unique_ptr<QWidget> card(tab.makeCard(0));
    card->resize(280, 260);
    card->show();
    QCoreApplication::processEvents();
    auto* duration = card->findChild<QWidget*>("libraryConfigDuration");
    ASSERT_NE(duration, nullptr);
    auto* minutes = duration->findChild<framework::ElidedLabel*>();
    ASSERT_NE(minutes, nullptr);
    EXPECT_GE(minutes->width(), minutes->sizeHint().width());
    EXPECT_EQ(minutes->shownText(), "约 3 分钟");
}

}  // namespace
