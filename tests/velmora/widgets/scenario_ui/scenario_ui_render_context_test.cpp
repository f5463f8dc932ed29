#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/theme/theme_tokens.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace {

using framework::Json;
using velmora::ScenarioUiExperienceMode;
using velmora::ScenarioUiRenderContext;
using velmora::ScenarioUiStyleSpec;
using velmora::ScenarioUiStyleTokens;

ScenarioUiRenderContext contextWithModes(std::optional<QString> previewMode,
                                         std::optional<QString> renderPolicy) {
    ScenarioUiRenderContext context;
    context.previewMode = std::move(previewMode);
    context.renderPolicy = std::move(renderPolicy);
    return context;
}

TEST(ScenarioUiRenderContextTest, TheExperienceModeIgnoresCaseUnderscoresAndOuterBlanksOnly) {
    using M = ScenarioUiExperienceMode;
    const struct {
        std::optional<QString> previewMode, renderPolicy;
        M mode;
    } cases[] = {
        {QStringLiteral(" Product_Preview "), std::nullopt, M::productPreview},
        {QStringLiteral("product-preview"), std::nullopt, M::debugPreview},
        {QStringLiteral("product preview"), std::nullopt, M::debugPreview},
        {QStringLiteral("DESIGNPREVIEW"), std::nullopt, M::designPreview},
        {QStringLiteral("interactive_preview"), std::nullopt, M::interactivePreview},
        {QStringLiteral("runtime_run"), QStringLiteral("productPreview"), M::runtimeRun},
        // A blank preview mode falls back to the policy, which may name no mode.
        {QStringLiteral("  "), QStringLiteral("productPreview"), M::productPreview},
        {QStringLiteral(""), QStringLiteral("showText"), M::debugPreview},
        {std::nullopt, std::nullopt, M::debugPreview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previewMode.value_or(QStringLiteral("<none>")).toStdString());
        const ScenarioUiRenderContext context = contextWithModes(c.previewMode, c.renderPolicy);
        EXPECT_EQ(context.experienceMode(), c.mode);
        EXPECT_EQ(context.isProductPreview(), c.mode != M::debugPreview);
        EXPECT_EQ(velmora::hidesWorkbenchChrome(c.mode), c.mode != M::debugPreview);
    }
}

TEST(ScenarioUiRenderContextTest, TitlesRulesAndRawJsonFollowTheSpecThenTheScenario) {
    auto scenario = std::make_shared<velmora::VelmicScenario>();
    scenario->id = QStringLiteral("intake");
    scenario->name = QStringLiteral("问诊");
    scenario->description = QStringLiteral("  ");
    auto spec = std::make_shared<velmora::ScenarioUiSpec>();
    ScenarioUiRenderContext context;
    context.scenario = scenario;
    context.spec = spec;
    EXPECT_EQ(context.title(), QStringLiteral("问诊"));
    EXPECT_EQ(context.subtitle(), QStringLiteral("intake"));
    scenario->description = QStringLiteral(" 随访 ");
    EXPECT_EQ(context.subtitle(), QStringLiteral("随访"));
    spec->title = QString();
    spec->subtitle = QStringLiteral("副标题");
    EXPECT_EQ(context.title(), QString()) << "a blank title is still the flat UI record's";
    EXPECT_EQ(context.subtitle(), QStringLiteral("副标题"));

    // A layout "rules" that is a list is skipped in favour of the metadata's map.
    spec->layout = Json{{"rules", Json::array({"x"})}};
    spec->metadata = Json{{"rules", {{"adult", {{"exists", "form.age"}}}}}};
    EXPECT_EQ(context.rules(), (Json{{"adult", {{"exists", "form.age"}}}}));
    spec->layout = Json{{"rules", {{"ready", true}}}};
    EXPECT_EQ(context.rules(), (Json{{"ready", true}}));
    spec->layout = Json::object();
    spec->metadata = Json::object();
    EXPECT_EQ(context.rules(), Json::object());

    // Raw JSON: never in the product preview; asked for by the flat UI record or a failed output;
    // otherwise only under a policy that does not hide it.
    EXPECT_FALSE(context.showRawJson()) << "no policy";
    context.renderPolicy = QStringLiteral("showText");
    EXPECT_TRUE(context.showRawJson());
    context.renderPolicy = QStringLiteral("hideRawJson");
    EXPECT_FALSE(context.showRawJson());
    context.validationFailed = true;
    EXPECT_TRUE(context.showRawJson());
    context.previewMode = QStringLiteral("productPreview");
    EXPECT_FALSE(context.showRawJson());
    context.previewMode.reset();
    context.validationFailed = false;
    spec->renderer = QStringLiteral(" json ");
    EXPECT_TRUE(context.showRawJson());
}

// A context derived for a list element keeps what its parent shares and swaps only the item;
// its large members are shared, not copied.
TEST(ScenarioUiRenderContextTest, CopyWithReplacesTheItemAndKeepsTheSharedParts) {
    velmora::ScenarioRuntimeController controller;
    ScenarioUiRenderContext parent;
    parent.data = std::make_shared<const Json>(Json{{"rows", {1, 2}}});
    parent.item = std::make_shared<const Json>(Json("old"));
    parent.runtimeController = &controller;
    parent.previewMode = QStringLiteral("productPreview");
    const auto element = std::make_shared<const Json>(Json{{"name", "甲"}});
    const ScenarioUiRenderContext child = parent.copyWith({.item = element});
    EXPECT_EQ(child.item, element);
    EXPECT_EQ(child.data, parent.data) << "the data is shared";
    EXPECT_EQ(child.runtimeController, &controller);
    EXPECT_EQ(child.previewMode, parent.previewMode);
    EXPECT_EQ(parent.copyWith({}).item, nullptr) << "the copy's item is the one given";
    EXPECT_EQ(parent.copyWith({}).dataOrNull(), *parent.data);
    EXPECT_EQ(ScenarioUiRenderContext().dataOrNull(), Json());
    EXPECT_EQ(ScenarioUiRenderContext().metadataOrEmpty(), Json::object());
}

// Pictures named by a document come only from the roots: a relative name is tried in each root
// in order and never in the working directory, and neither ".." nor a link leads out.
TEST(ScenarioUiRenderContextTest, LocalPicturesResolveOnlyInsideTheirRoots) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir base(temp.path());
    for (const char* folder : {"first", "second", "outside"}) ASSERT_TRUE(base.mkpath(folder));
    const auto write = [&](const QString& relative) {
        QFile file(base.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
    };
    write(QStringLiteral("second/scan.png"));
    write(QStringLiteral("first/both.png"));
    write(QStringLiteral("second/both.png"));
    write(QStringLiteral("outside/secret.png"));
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("outside/secret.png")),
                            base.filePath(QStringLiteral("first/link.png"))));
    const QString cwdName = QStringLiteral("cwd-only.png");
    // The working directory holds a file of the name asked for; it is never looked at.
    struct WorkingDirectory {
        QString previous = QDir::currentPath();
        ~WorkingDirectory() { QDir::setCurrent(previous); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(base.filePath(QStringLiteral("outside"))));
    write(QStringLiteral("outside/") + cwdName);

    ScenarioUiRenderContext context;
    context.localImageRoots.folders = {base.filePath(QStringLiteral("first")),
                                       base.filePath(QStringLiteral("second"))};
    const QString canonicalBase = QFileInfo(temp.path()).canonicalFilePath();
    const struct {
        QString path;
        QString resolved;
    } cases[] = {
        {QStringLiteral("scan.png"), canonicalBase + QStringLiteral("/second/scan.png")},
        {QStringLiteral(" both.png "), canonicalBase + QStringLiteral("/first/both.png")},
        {base.filePath(QStringLiteral("second/both.png")),
         canonicalBase + QStringLiteral("/second/both.png")},
        {QStringLiteral("../outside/secret.png"), QString()},
        {base.filePath(QStringLiteral("outside/secret.png")), QString()},
        {QStringLiteral("link.png"), QString()},
        {cwdName, QString()},
        {QStringLiteral("missing.png"), QString()},
        {QStringLiteral("  "), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(context.resolveLocalImagePath(c.path), c.resolved);
    }
    EXPECT_EQ(ScenarioUiRenderContext().resolveLocalImagePath(cwdName), QString())
        << "no roots, no pictures";
}

ScenarioUiStyleSpec styleOf(std::optional<QString> preset, std::optional<QString> density,
                            std::optional<QString> accent) {
    ScenarioUiStyleSpec style;
    style.preset = std::move(preset);
    style.density = std::move(density);
    style.accent = std::move(accent);
    return style;
}

TEST(ScenarioUiStyleTokensTest, TheAccentComesFromTheWordThenThePresetThenTheTheme) {
    framework::ColorScheme scheme;
    scheme.primary = QColor(0x43, 0x8A, 0xFF);
    const struct {
        std::optional<QString> preset, accent;
        QColor colour;
    } cases[] = {
        {std::nullopt, QStringLiteral(" Rose "), QColor(0xFF4081)},
        {std::nullopt, QStringLiteral("deep-orange"), scheme.primary},
        {QStringLiteral("report_focused"), std::nullopt, QColor(0x3F51B5)},
        {QStringLiteral("Clinical Quiet"), QStringLiteral("slate"), QColor(0x607D8B)},
        {QStringLiteral("clinical-quiet"), std::nullopt, scheme.primary},
        {QStringLiteral("media_review"), QStringLiteral("violet"), QColor(0x9C27B0)},
        {QStringLiteral("mediareview"), std::nullopt, QColor(0xFFC107)},
        {std::nullopt, std::nullopt, scheme.primary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accent.value_or(c.preset.value_or(QStringLiteral("-"))).toStdString());
        EXPECT_EQ(ScenarioUiStyleTokens::accentColor(scheme, styleOf(c.preset, {}, c.accent)),
                  c.colour);
    }
}

TEST(ScenarioUiStyleTokensTest, SizesFollowTheDensityAndTheFieldRadiusThePresetFirst) {
    const struct {
        std::optional<QString> preset, density;
        qreal section, field, space;
    } cases[] = {
        {std::nullopt, QStringLiteral(" Compact "), 12, 10, 10},
        {std::nullopt, QStringLiteral("compact-ish"), 16, 12, 12},
        {std::nullopt, QStringLiteral("comfortable"), 16, 12, 12},
        {QStringLiteral("media_review"), QStringLiteral("compact"), 12, 12, 10},
        {QStringLiteral("assessment compact"), QStringLiteral("comfortable"), 16, 10, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density.value_or(QString()).toStdString());
        const ScenarioUiStyleSpec style = styleOf(c.preset, c.density, {});
        EXPECT_EQ(ScenarioUiStyleTokens::radiusSection(style), c.section);
        EXPECT_EQ(ScenarioUiStyleTokens::radiusField(style), c.field);
        EXPECT_EQ(ScenarioUiStyleTokens::spaceSection(style), c.space);
        EXPECT_EQ(ScenarioUiStyleTokens::sectionPadding(style),
                  QMarginsF(c.space, c.space, c.space, c.space));
    }
}

TEST(ScenarioUiStyleTokensTest, TintsAreTheAccentCompositedOntoTheirBase) {
    framework::ColorScheme scheme;
    scheme.primary = QColor(0, 0, 255);
    scheme.surface = QColor(255, 255, 255);
    scheme.onBackground = QColor(0, 0, 0);
    const ScenarioUiStyleSpec other;
    // The hero surface: blue at 0.055 over white.
    const QColor hero = ScenarioUiStyleTokens::surfaceHero(scheme, other);
    EXPECT_NEAR(hero.redF(), 1 - 0.055, 1e-3);
    EXPECT_NEAR(hero.blueF(), 1.0, 1e-3);
    EXPECT_EQ(hero.alpha(), 255);
    // Without an outline variant the borders lie on the background text; without the lowest
    // container the raised surface lies on the surface.
    const QColor border = ScenarioUiStyleTokens::borderStrong(scheme, other);
    EXPECT_NEAR(border.blueF(), 0.075, 1e-3);
    EXPECT_NEAR(border.redF(), 0.0, 1e-3);
    EXPECT_EQ(ScenarioUiStyleTokens::pageDivider(scheme, other),
              ScenarioUiStyleTokens::borderSubtle(scheme, other));
    EXPECT_NEAR(ScenarioUiStyleTokens::surfaceRaised(scheme, other).redF(), 1 - 0.012, 1e-3);
    scheme.surfaceContainerLowest = QColor(0, 0, 0);
    EXPECT_NEAR(ScenarioUiStyleTokens::surfaceRaised(scheme, other).blueF(), 0.012, 1e-3);

    const ScenarioUiStyleSpec compact = styleOf({}, QStringLiteral("compact"), {});
    EXPECT_EQ(
        ScenarioUiStyleTokens::shadowLow(compact),
        (QList<velmora::ScenarioUiShadow>{{QColor::fromRgbF(0, 0, 0, 0.04f), QPointF(0, 3), 8}}));
    const QList<velmora::ScenarioUiShadow> high = ScenarioUiStyleTokens::shadowHigh(scheme, other);
    ASSERT_EQ(high.size(), 1);
    EXPECT_NEAR(high[0].color.alphaF(), 0.14, 1e-3);
    EXPECT_GT(high[0].color.blue(), high[0].color.red()) << "tinted by the accent";
    EXPECT_EQ(high[0].offset, QPointF(0, 12));
    EXPECT_EQ(high[0].blur, 30);
}

TEST(ScenarioUiStyleTokensTest, CardsHaveNoTopMarginAtTheTopOfAProductView) {
    const ScenarioUiStyleSpec other;
    const ScenarioUiStyleSpec compact = styleOf({}, QStringLiteral("compact"), {});
    const ScenarioUiRenderContext product = contextWithModes(QStringLiteral("designPreview"), {});
    const ScenarioUiRenderContext debug = contextWithModes({}, {});
    EXPECT_EQ(ScenarioUiStyleTokens::productPreviewMargin(product, 0, other), QMarginsF());
    EXPECT_EQ(ScenarioUiStyleTokens::productPreviewMargin(product, 2, other),
              QMarginsF(0, 9, 0, 0));
    EXPECT_EQ(ScenarioUiStyleTokens::productPreviewMargin(product, 1, compact),
              QMarginsF(0, 7.5, 0, 0));
    EXPECT_EQ(ScenarioUiStyleTokens::productPreviewMargin(debug, 0, other), QMarginsF(0, 12, 0, 0));
    EXPECT_EQ(ScenarioUiStyleTokens::productPreviewMargin(debug, 3, compact),
              QMarginsF(0, 10, 0, 0));
}

}  // namespace
