#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioDomainComponentRegistry;
using velmora::ScenarioSduiComponentContext;
using velmora::ScenarioUiRenderContext;

// An app document with two indexed components, rendered in the given mode.
class ComponentContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"},
                     {"layout", {{"type", "panel"}, {"id", "root"}}},
                     {"components",
                      {{{"id", "metricCard"}, {"type", "card"}, {"title", "指标"}},
                       {{"id", "tagStrip"}, {"type", "tagList"}}}}}));
        render.document = document;
        render.previewMode = QStringLiteral("debugPreview");
    }

    ScenarioSduiComponentContext make(const Json& node, const QString& mode = "debugPreview") {
        ScenarioUiRenderContext copy = render;
        copy.previewMode = mode;
        return ScenarioSduiComponentContext(node, document->componentIndex(), 0,
                                            QStringLiteral("$.layout"), copy);
    }

    std::shared_ptr<const velmora::ScenarioUiDocument> document;
    ScenarioUiRenderContext render;
};

TEST(ScenarioDomainComponentRegistryTest, NormalisesTypeNamesAndSpotsNetworkPictures) {
    const struct {
        QString type;
        QString key;
    } cases[] = {
        {" Page_Shell ", "pageshell"},
        {"Report.Hero-Summary", "report.herosummary"},
        {"vertical divider", "verticaldivider"},
        {"builtin.asset_import_panel", "builtin.assetimportpanel"},
        {"domain.house_tree_person.upload", "domain.housetreeperson.upload"},
        {"  Image_Upload \t", "imageupload"},
        {"asset.image-upload", "asset.imageupload"},
        {"page-shell", "pageshell"},
        {"pageShell", "pageshell"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScenarioDomainComponentRegistry::_normalizedTypeKey(c.type), c.key)
            << c.type.toStdString();
    }
    EXPECT_TRUE(ScenarioDomainComponentRegistry::_looksLikeNetworkImage("HTTPS://img/a.png"));
    EXPECT_TRUE(ScenarioDomainComponentRegistry::_looksLikeNetworkImage("http://x"));
    EXPECT_FALSE(ScenarioDomainComponentRegistry::_looksLikeNetworkImage(" https://x"));
    EXPECT_FALSE(ScenarioDomainComponentRegistry::_looksLikeNetworkImage("ftp://x"));
    EXPECT_FALSE(ScenarioDomainComponentRegistry::_looksLikeNetworkImage("file:///tmp/a.png"));
    EXPECT_FALSE(ScenarioDomainComponentRegistry::_looksLikeNetworkImage("C:\\pics\\a.png"));
}

// The chip painted offscreen: its fill and ink come from the scheme, with the plain secondary
// roles standing in when the theme leaves the container roles unset.
TEST(ScenarioDomainComponentRegistryTest, ChipPaintsTheSchemeColoursInsideItsInset) {
    framework::ColorScheme full = framework::AppTheme::tokens().scheme;
    full.secondaryContainer = QColor(0x11, 0x88, 0x22);
    full.onSecondaryContainer = QColor(0xEE, 0x11, 0x11);
    framework::ColorScheme bare = full;
    bare.secondaryContainer = QColor();
    bare.onSecondaryContainer = QColor();
    bare.secondary = QColor(0x22, 0x33, 0xCC);
    bare.onSecondary = QColor(0xFF, 0xEE, 0x00);
    const struct {
        const framework::ColorScheme* scheme;
        QColor fill;
        QColor ink;
    } cases[] = {
        {&full, full.secondaryContainer, full.onSecondaryContainer},
        {&bare, bare.secondary, bare.onSecondary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill.name().toStdString());
        QWidget host;
        QLabel* chip =
            ScenarioDomainComponentRegistry::_buildChip(&host, "WWW required", *c.scheme);
        chip->resize(chip->sizeHint());
        const QFontMetrics metrics(chip->font());
        EXPECT_EQ(chip->font().pixelSize(), 12);
        EXPECT_GE(chip->sizeHint().height(), metrics.height() + 6);
        EXPECT_GE(chip->sizeHint().width(), metrics.horizontalAdvance(chip->text()) + 16);
        // On a clear ground, which the style sheet's fill would otherwise give the corners.
        QImage image(chip->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        chip->render(&image, {}, {}, QWidget::DrawChildren);
        // Inside the inset, left of the text, and clear of the rounded end.
        EXPECT_EQ(image.pixelColor(image.height() / 2, 1).rgb(), c.fill.rgb());
        EXPECT_EQ(image.pixelColor(image.width() / 2, 1).rgb(), c.fill.rgb());
        // Fully rounded ends: filled at the middle of the left edge, not in its corner.
        EXPECT_EQ(image.pixelColor(0, image.height() / 2).rgb(), c.fill.rgb());
        EXPECT_NE(image.pixelColor(0, 0).rgb(), c.fill.rgb());
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = image.pixelColor(x, y).rgb() == c.ink.rgb();
        EXPECT_TRUE(inked) << "no pixel of the text colour";
    }
}

TEST_F(ComponentContextTest, DerivesTypeIdTitleAndDescription) {
    const struct {
        Json node;
        QString mode;
        QString type;
        std::optional<QString> id;
        QString title;
        std::optional<QString> description;
    } cases[] = {
        {Json::object(), "debugPreview", "panel", std::nullopt, "panel", std::nullopt},
        {Json{{"type", "  "}, {"key", " k1 "}}, "debugPreview", "panel", "k1", "k1", std::nullopt},
        {Json{{"type", " text "}, {"id", " "}, {"key", "k"}, {"label", " 姓名 "}}, "debugPreview",
         "text", "k", "姓名", std::nullopt},
        {Json{{"type", "list"}, {"title", " "}, {"name", "名单"}, {"subtitle", " 副 "}},
         "debugPreview", "list", std::nullopt, "名单", "副"},
        {Json{{"type", "section"}, {"id", "layout.body"}}, "debugPreview", "section", "layout.body",
         "layout.body", std::nullopt},
        {Json{{"type", "section"}, {"id", "layout.body"}}, "productPreview", "section",
         "layout.body", "section", std::nullopt},
        {Json{{"type", "card"}, {"id", "main.content.left"}, {"description", "说明"}}, "runtimeRun",
         "card", "main.content.left", "card", "说明"},
        {Json{{"type", "card"}, {"id", "summary"}}, "productPreview", "card", "summary", "summary",
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto context = make(c.node, c.mode);
        SCOPED_TRACE(framework::json::dump(c.node).toStdString() + " " + c.mode.toStdString());
        EXPECT_EQ(context.type(), c.type);
        EXPECT_EQ(context.id(), c.id);
        EXPECT_EQ(context.title(), c.title);
        EXPECT_EQ(context.description(), c.description);
    }
    EXPECT_EQ(make(Json{{"metadata", {{"a", 1}}}}).metadata(), (Json{{"a", 1}}));
    EXPECT_EQ(make(Json{{"metadata", "x"}}).metadata(), Json::object());
}

TEST_F(ComponentContextTest, ResolvesItemPathsAndComponentReferences) {
    auto context = make(Json{{"type", "list"}});
    const auto metric = *document->resolveComponent("metricCard");
    const struct {
        Json value;
        Json expected;
    } withoutItem[] = {
        {Json(" metricCard "), metric},
        {Json("  "), Json("  ")},
        {Json(" plain "), Json("plain")},
        {Json("item"), Json()},
        {Json("item.name"), Json()},
        {Json{{"id", " "}, {"key", "tagStrip"}}, *document->resolveComponent("tagStrip")},
        {Json{{"id", "missing"}, {"x", 1}}, Json{{"id", "missing"}, {"x", 1}}},
        {Json(3), Json(3)},
        {Json::array({1}), Json::array({1})},
    };
    for (const auto& c : withoutItem) {
        EXPECT_EQ(context.resolveReference(c.value), c.expected)
            << framework::json::dump(c.value).toStdString();
    }

    const auto item = std::make_shared<const Json>(Json{{"name", "王"}, {"tags", {"a", "b"}}});
    const auto row = context.child(Json{{"type", "text"}}, "$.layout.children[0]", item);
    EXPECT_EQ(row.resolveReference(Json("item")), *item);
    EXPECT_EQ(row.resolveReference(Json(" item.tags.1 ")), Json("b"));
    EXPECT_EQ(row.resolveReference(Json("item.tags.length")), Json(2));
    EXPECT_EQ(row.resolveReference(Json("item.missing")), Json());
}

TEST_F(ComponentContextTest, ChildrenGoOneLevelDeeperAndEvaluateTheirOwnRules) {
    velmora::ScenarioRuntimeController controller;
    render.runtimeController = &controller;
    const auto parent =
        ScenarioSduiComponentContext(Json{{"type", "panel"}}, document->componentIndex(), 2,
                                     "$.screens[0].layout", render, QStringLiteral("home"));
    EXPECT_TRUE(parent.conditions().visible);

    const auto hidden =
        parent.child(Json{{"type", "text"}, {"showIf", "form.ready"}}, "$.screens[0].x");
    EXPECT_EQ(hidden.depth(), 3);
    EXPECT_EQ(hidden.path(), "$.screens[0].x");
    EXPECT_EQ(hidden.screenId(), std::optional<QString>("home"));
    EXPECT_FALSE(hidden.conditions().visible);
    EXPECT_EQ(hidden.renderContext().item, nullptr);

    controller.setFormValue(QStringLiteral("ready"), true);
    const auto shown =
        parent.child(Json{{"type", "text"}, {"showIf", "form.ready"}}, "$.screens[0].x");
    EXPECT_TRUE(shown.conditions().visible);

    const auto disabled =
        parent.child(Json{{"type", "button"}, {"enabledIf", "form.missing"}}, "$.screens[0].y",
                     std::make_shared<const Json>(Json{{"n", 1}}));
    EXPECT_TRUE(disabled.conditions().visible);
    EXPECT_FALSE(disabled.conditions().enabled);
    ASSERT_NE(disabled.renderContext().item, nullptr);
    // A grandchild without an item of its own keeps its parent's element.
    EXPECT_EQ(disabled.child(Json::object(), "$.z").renderContext().itemOrNull(), (Json{{"n", 1}}));
}

TEST_F(ComponentContextTest, DecodesFieldAndActionMapsAndSkipsTheRest) {
    const auto context =
        make(Json{{"fields",
                   {{{"key", "age"}, {"label", "年龄"}},
                    "loose",
                    {{"key", "bad"}, {"required", "yes"}},
                    {{"key", "name"}}}},
                  {"actions", {{{"id", "save"}, {"label", "保存"}}, 7, {{"id", "go"}}}}});
    const auto fields = context.fields();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].key, "age");
    EXPECT_EQ(fields[1].key, "name");
    const auto actions = context.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].label, "保存");
    EXPECT_EQ(actions[1].id, "go");

    EXPECT_TRUE(make(Json{{"fields", {{"key", "a"}}}}).fields().isEmpty());
    EXPECT_TRUE(make(Json{{"actions", "save"}}).actions().isEmpty());
}

}  // namespace
