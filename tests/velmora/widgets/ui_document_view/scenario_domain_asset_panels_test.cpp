#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_domain_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_image_card.h"

namespace {

using framework::Json;
using scenario_test::labelTexts;
using velmora::ScenarioDomainComponentRegistry;
using velmora::ScenarioUiRenderContext;

ScenarioUiRenderContext assetContext(const Json& spec, Json data = {}) {
    ScenarioUiRenderContext context;
    context.spec =
        std::make_shared<velmora::ScenarioUiSpec>(velmora::ScenarioUiSpec::fromJson(spec));
    context.data = std::make_shared<const Json>(std::move(data));
    return context;
}

TEST(DomainAssetPanelsTest, ImageSourcesResolveThroughReferencesInTheWholeData) {
    const Json photos =
        Json::array({{{"url", "https://a.test/1.png"}}, {{"remoteUrl", "https://a.test/2.png"}}});
    const struct {
        const char* name;
        Json spec;
        Json data;
        Json source;
    } cases[] = {
        {"a reference text", Json{{"metadata", {{"source", "${photo.url}"}}}},
         Json{{"photo", {{"url", "https://a.test/p.png"}}}}, "https://a.test/p.png"},
        {"a map naming a list", Json{{"metadata", {{"source", {{"valuePath", "photos"}}}}}},
         Json{{"photos", photos}}, "https://a.test/2.png"},
        {"an empty reference", Json{{"metadata", {{"source", "${}"}}}}, Json::object(), ""},
        {"the data path plays no part",
         Json{{"dataPath", "inner"}, {"metadata", {{"source", "${photo}"}}}},
         Json{{"photo", "https://a.test/top.png"}, {"inner", {{"photo", "x"}}}},
         "https://a.test/top.png"},
        {"the layout stands in", Json{{"layout", {{"value", " /tmp/x.png "}}}}, nullptr,
         "/tmp/x.png"},
        {"none", Json::object(), Json::object(), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ScenarioDomainComponentRegistry::_resolveImageSource(assetContext(c.spec, c.data)),
            c.source)
            << c.name;
}

TEST(DomainAssetPanelsTest, ThePreviewShowsRemoteAllowedLocalOrTheMissingBox) {
    QTemporaryDir roots;
    QTemporaryDir outside;
    ASSERT_TRUE(roots.isValid() && outside.isValid());
    QImage pixel(2, 2, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    const QString inside = roots.filePath(QStringLiteral("in.png"));
    const QString elsewhere = outside.filePath(QStringLiteral("out.png"));
    ASSERT_TRUE(pixel.save(inside) && pixel.save(elsewhere));

    const struct {
        const char* name;
        QString source;
        const char* remote;  // null: a local card or the missing box
        QString missing;
    } cases[] = {
        {"an upper-case web address", QStringLiteral("HTTPS://A.TEST/P.PNG"), "yes", {}},
        {"a file inside the roots", inside, nullptr, {}},
        {"a file outside the roots", elsewhere, nullptr,
         QStringLiteral("未找到图片文件: ") + elsewhere},
        {"a path that does not exist", QStringLiteral("/no/such.png"), nullptr,
         QStringLiteral("未找到图片文件: /no/such.png")},
        {"nothing", QString(), nullptr, QStringLiteral("当前没有可预览的图片。")},
    };
    for (const auto& c : cases) {
        ScenarioUiRenderContext context = assetContext(
            Json{{"renderer", "asset.imagePreview"}, {"metadata", {{"source", c.source}}}});
        context.localImageRoots.folders = {roots.path()};
        std::unique_ptr<QWidget> view(ScenarioDomainComponentRegistry::build(nullptr, context));
        auto* card = view->findChild<velmora::ScenarioSduiImageCard*>();
        const auto* missing =
            view->findChild<QLabel*>(QStringLiteral("scenarioMissingPreviewText"));
        if (!c.missing.isEmpty()) {
            ASSERT_NE(missing, nullptr) << c.name;
            EXPECT_EQ(missing->text(), c.missing) << c.name;
            EXPECT_EQ(card, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->isRemote(), c.remote != nullptr) << c.name;
    }
}

TEST(DomainAssetPanelsTest, ImportPanelsOfferTheirActionListingsNone) {
    const struct {
        const char* name;
        Json spec;
        QStringList labels;
        Json payload;
    } cases[] = {
        {"the recorder's default",
         Json{{"renderer", "asset.audioRecorder"}},
         {"开始录音"},
         Json{{"assetType", "audio"}, {"allowMultiple", false}}},
        {"multiple as text",
         Json{{"renderer", "imageUpload"}, {"metadata", {{"multiple", "true"}}}},
         {"导入"},
         Json{{"assetType", "image"}, {"allowMultiple", true}}},
        {"the record's own actions",
         Json{{"renderer", "asset.imageUpload"}, {"actions", Json::array({{{"label", "拍照"}}})}},
         {"拍照"},
         Json::object()},
        {"a gallery never shows actions",
         Json{{"renderer", "asset.gallery"}, {"actions", Json::array({{{"label", "拍照"}}})}},
         {},
         nullptr},
        {"nor does an asset list", Json{{"renderer", "artifactList"}}, {}, nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(
            ScenarioDomainComponentRegistry::build(nullptr, assetContext(c.spec)));
        QStringList labels;
        const auto buttons = view->findChildren<velmora::ScenarioDomainActionButton*>();
        for (const auto* button : buttons) labels << button->text();
        EXPECT_EQ(labels, c.labels) << c.name;
        if (!c.payload.is_null() && !buttons.isEmpty()) {
            EXPECT_EQ(buttons[0]->action().payload, c.payload) << c.name;
        }
        EXPECT_TRUE(labelTexts(view.get()).contains(QStringLiteral("当前没有可展示的资源。")))
            << c.name;
    }
}

TEST(DomainAssetPanelsTest, AnEmptyDescriptionStaysEmpty) {
    std::unique_ptr<QWidget> defaulted(ScenarioDomainComponentRegistry::build(
        nullptr, assetContext(Json{{"renderer", "fileUpload"}})));
    EXPECT_TRUE(
        labelTexts(defaulted.get()).contains(QStringLiteral("导入文档、附件或其他文件资源。")));
    std::unique_ptr<QWidget> empty(ScenarioDomainComponentRegistry::build(
        nullptr, assetContext(Json{{"renderer", "fileUpload"}, {"description", ""}})));
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("scenarioDomainSubtitle")), nullptr);
}

}  // namespace
