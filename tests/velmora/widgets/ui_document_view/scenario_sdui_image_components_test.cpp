#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "framework/config/config.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_image_card.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioSduiImageCard;
using Registry = velmora::ScenarioSduiComponentRegistry;

// What a built picture widget shows: the card's source, else the placeholder's message.
QString shown(QWidget* view) {
    if (auto* card = qobject_cast<ScenarioSduiImageCard*>(view))
        return (card->isRemote() ? QStringLiteral("remote ") : QStringLiteral("local ")) +
               card->source();
    if (auto* message = view->findChild<QLabel*>(QStringLiteral("scenarioImagePlaceholderMessage")))
        return message->text();
    return QStringLiteral("?");
}

class ImageComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(roots.isValid());
        picture = roots.filePath(QStringLiteral("photo.png"));
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(picture));
        outside = outsideDir.filePath(QStringLiteral("elsewhere.png"));
        ASSERT_TRUE(image.save(outside));
        render.localImageRoots.folders = {roots.path()};
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(Json{{"kind", "app"}}));
        render.document = document;
        render.previewMode = QStringLiteral("productPreview");
    }

    ScenarioSduiComponentContext context(const Json& node = Json::object()) const {
        return ScenarioSduiComponentContext(node, document->componentIndex(), 0,
                                            QStringLiteral("$.layout"), render);
    }
    QWidget* preview(const Json& source) {
        return Registry::_buildImagePreviewWidget(&host, context(), source, QStringLiteral("图"));
    }

    QTemporaryDir roots;
    QTemporaryDir outsideDir;
    QString picture;
    QString outside;
    QWidget host;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
};

// Remote sources name plain http on a loopback port outside the deployment, which the fetch
// policy refuses before connecting: nothing leaves the machine.
TEST_F(ImageComponentsTest, SourcesReduceToACardOrTheReasonForNone) {
    render.data =
        std::make_shared<const Json>(Json{{"assets", {{"cover", "http://127.0.0.1:9/cover.png"}}},
                                          {"loop", {{"a", "loop.b"}, {"b", "loop.a"}}},
                                          {"named", picture}});
    const struct {
        Json source;
        QString shows;
    } cases[] = {
        {Json::array({{{"url", "http://127.0.0.1:9/1.png"}},
                      {{"url", "http://127.0.0.1:9/2.png"}},
                      {{"url", "http://127.0.0.1:9/3.png"}}}),
         "remote http://127.0.0.1:9/3.png"},
        {Json::array(), "暂无图片可预览"},
        {Json{{"url", "http://127.0.0.1:9/u.png"}, {"localPath", picture}},
         "remote http://127.0.0.1:9/u.png"},
        {Json{{"value", picture}}, "local " + QFileInfo(picture).canonicalFilePath()},
        {Json{{"name", "x"}}, "不支持的图片来源类型"},
        {Json(3), "不支持的图片来源类型"},
        {Json("  "), "图片路径为空"},
        {Json("HTTP://127.0.0.1:9/CAPS.PNG"), "remote HTTP://127.0.0.1:9/CAPS.PNG"},
        {Json("assets.cover"), "remote http://127.0.0.1:9/cover.png"},
        {Json("${named}"), "local " + QFileInfo(picture).canonicalFilePath()},
        {Json("${missing.path}"), "暂无图片可预览"},
        {Json("photo.png"), "local " + QFileInfo(picture).canonicalFilePath()},
        // A file outside the picture folders is never read.
        {Json(outside), "无法解析图片来源: " + outside},
        // Values naming each other stop after a few lookups.
        {Json("loop.a"), "无法解析图片来源: loop.a"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(preview(c.source)), c.shows) << c.source.dump();
    EXPECT_TRUE(Registry::_looksLikeImagePath(QStringLiteral(" scan.JPG ").trimmed()));
    EXPECT_FALSE(Registry::_looksLikeImagePath(QStringLiteral("scan.jpg?x=1")));
}

TEST_F(ImageComponentsTest, LocalCardDecodesItsFileAndFailsOnABrokenOne) {
    const QString broken = roots.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    auto* good = qobject_cast<ScenarioSduiImageCard*>(preview(Json(picture)));
    auto* bad = qobject_cast<ScenarioSduiImageCard*>(preview(Json(broken)));
    ASSERT_TRUE(good && bad);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return good->state() == ScenarioSduiImageCard::State::ready; }));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return bad->state() == ScenarioSduiImageCard::State::failed; }));
    EXPECT_EQ(bad->findChild<QLabel*>(QStringLiteral("scenarioImagePlaceholderTitle"))->text(),
              "broken.png");
    EXPECT_EQ(shown(bad->findChild<QWidget*>(QStringLiteral("scenarioImagePlaceholder"))),
              "图片加载失败");
}

TEST_F(ImageComponentsTest, UploadRaisesItsImportWithTheWholeKeyAndFieldStaysInert) {
    testing_support::ToastRecorder toasts;
    QWidget* upload = Registry::buildComponent(
        &host, context(Json{{"type", "image-upload"}, {"bind", "media.cover"}, {"title", "封面"}}));
    auto* choose = upload->findChild<QPushButton*>(QStringLiteral("scenarioImageButton"));
    ASSERT_NE(choose, nullptr);
    EXPECT_TRUE(choose->isEnabled()) << "enabled without a controller";
    EXPECT_EQ(Registry::_actionPayloadFromComponent(Json{{"payload", {{"a", 1}, {"stateKey", "x"}}},
                                                         {"metadata", {{"a", 2}}},
                                                         {"accept", "image/*"},
                                                         {"multiple", nullptr}},
                                                    QStringLiteral("media.cover")),
              (Json{{"a", 2}, {"stateKey", "media.cover"}, {"accept", "image/*"}}));
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{"当前运行时未暴露资产存储"});

    QWidget* disabled = Registry::buildComponent(
        &host, context(Json{{"type", "image-upload"}, {"enabledIf", "ui.never"}}));
    EXPECT_FALSE(
        disabled->findChild<QPushButton*>(QStringLiteral("scenarioImageButton"))->isEnabled());

    render.data = std::make_shared<const Json>(Json{{"cover", "http://127.0.0.1:9/c.png"}});
    QWidget* field =
        Registry::buildComponent(&host, context(Json{{"type", "image"}, {"bind", "media.cover"}}));
    auto* change = field->findChild<QPushButton*>(QStringLiteral("scenarioImageButton"));
    EXPECT_EQ(change->text(), "更换图片");
    EXPECT_FALSE(change->isEnabled());
    EXPECT_NE(field->findChild<ScenarioSduiImageCard*>(), nullptr);
}

TEST(ImageTokensTest, PreviewHeightFollowsTheImageVariantThenTheDensity) {
    const auto style = [](const char* image, const char* density) {
        velmora::ScenarioUiStyleSpec spec;
        if (image) spec.variants.insert(QStringLiteral("image"), QString::fromUtf8(image));
        if (density) spec.density = QString::fromUtf8(density);
        return spec;
    };
    const struct {
        velmora::ScenarioUiStyleSpec style;
        qreal height;
    } cases[] = {{style(" Large_Preview ", "compact"), 320},
                 {style("inline", nullptr), 208},
                 {style("large-preview", "compact"), 224},
                 {style(nullptr, nullptr), 248}};
    for (const auto& c : cases)
        EXPECT_EQ(velmora::ScenarioUiStyleTokens::imagePreviewHeight(c.style), c.height);
}

// The stand-in's pictures: each failure ends in the remote placeholder, titled with the URL.
class RemoteImageCardTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        // Plain http is let through from the deployment's own host, as the stand-in is.
        savedBaseUrl = framework::Config::baseUrl;
        framework::Config::baseUrl = server->apiBaseUrl();
        qputenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK", "true");
    }
    void TearDown() override {
        qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK");
        framework::Config::baseUrl = savedBaseUrl;
        DevServerTest::TearDown();
    }
    QString savedBaseUrl;
};

TEST_F(RemoteImageCardTest, StandInPicturesLoadOrShowTheRemoteFailure) {
    QWidget host;
    const struct {
        const char* path;
        bool loads;
    } cases[] = {{"/img/demo.png", true},      {"/img/demo.jpg", true},  {"/img/slow.png", true},
                 {"/img/none.png", false},     {"/img/html.png", false}, {"/img/bomb.png", false},
                 {"/img/redirect.png", false}, {"/img/demo.heic", false}};
    std::vector<std::pair<const char*, ScenarioSduiImageCard*>> cards;
    for (const auto& c : cases) {
        const QString url = server->siteUrl() + QLatin1String(c.path);
        cards.emplace_back(c.path, new ScenarioSduiImageCard(url, true, {}, &host));
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        ScenarioSduiImageCard* card = cards[i].second;
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return card->state() != ScenarioSduiImageCard::State::loading; },
            std::chrono::seconds(20)))
            << cards[i].first;
        EXPECT_EQ(card->state() == ScenarioSduiImageCard::State::ready, cases[i].loads)
            << cards[i].first;
        if (cases[i].loads) continue;
        EXPECT_EQ(
            card->findChild<QLabel*>(QStringLiteral("scenarioImagePlaceholderMessage"))->text(),
            "远程图片加载失败");
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("scenarioImagePlaceholderTitle"))->text(),
                  card->source());
    }
}

}  // namespace
