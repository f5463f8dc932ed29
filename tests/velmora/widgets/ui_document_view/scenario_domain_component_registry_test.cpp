#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_domain_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_domain_field_tile.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using framework::Json;
using scenario_test::labelTexts;
using velmora::ScenarioDomainComponentRegistry;
using velmora::ScenarioUiRenderContext;

ScenarioUiRenderContext domainContext(const Json& spec, Json data = {}) {
    ScenarioUiRenderContext context;
    context.spec =
        std::make_shared<velmora::ScenarioUiSpec>(velmora::ScenarioUiSpec::fromJson(spec));
    context.data = std::make_shared<const Json>(std::move(data));
    return context;
}

QStringList domainTileKeys(const QWidget* panel) {
    QStringList keys;
    for (const QWidget* w : panel->findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("scenarioDomainField:")))
            keys << w->objectName().mid(20);
    return keys;
}

TEST(DomainComponentRegistryTest, LooksUpExactThenNormalisedThenFallsBack) {
    const struct {
        const char* key;
        const char* panel;
        const char* title;
    } cases[] = {
        {"domain.report.interpretation", "scenarioDomainDocument", "报告解读"},
        {"domain.house-tree-person.report", "scenarioDomainDocument", "报告解读"},
        {"Domain.Inquiry.Timeline", "scenarioDomainTimeline", "时间线"},
        {"inquiry_form", "scenarioDomainForm", "问诊表单"},
        {"domain.other.panel", "scenarioDomainFallback", nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(ScenarioDomainComponentRegistry::build(
            nullptr, domainContext(Json{{"renderer", c.key}})));
        EXPECT_EQ(view->objectName(), QString::fromLatin1(c.panel)) << c.key;
        if (c.title) {
            EXPECT_TRUE(labelTexts(view.get()).contains(QString::fromUtf8(c.title))) << c.key;
        }
    }
    std::unique_ptr<QWidget> fallback(ScenarioDomainComponentRegistry::build(
        nullptr, domainContext(Json{{"renderer", "domain.other.panel"}})));
    const auto* json = fallback->findChild<QLabel*>(QStringLiteral("scenarioDomainFallbackJson"));
    ASSERT_NE(json, nullptr);
    EXPECT_TRUE(
        json->text().startsWith(QStringLiteral("{\n  \"rendererKey\": \"domain.other.panel\"")))
        << json->text().toStdString();
}

TEST(DomainComponentRegistryTest, RegistrationKeepsTheFirstNormalisedBuilder) {
    ScenarioDomainComponentRegistry::initialize();
    const qsizetype before = ScenarioDomainComponentRegistry::keys().size();
    ScenarioDomainComponentRegistry::initialize();
    EXPECT_EQ(ScenarioDomainComponentRegistry::keys().size(), before);
    ScenarioDomainComponentRegistry::registerBuilder(QStringLiteral("   "), nullptr);
    EXPECT_EQ(ScenarioDomainComponentRegistry::keys().size(), before);

    const auto marker = [](const char* name) {
        return [name](QWidget* parent, const ScenarioUiRenderContext&) {
            auto* w = new QWidget(parent);
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
    };
    ScenarioDomainComponentRegistry::registerBuilder(QStringLiteral("test.Marker_Key"),
                                                     marker("first"));
    ScenarioDomainComponentRegistry::registerBuilder(QStringLiteral("test.markerkey"),
                                                     marker("norm"));
    ScenarioDomainComponentRegistry::registerBuilder(QStringLiteral("test.Marker-Key"),
                                                     marker("second"));
    const auto built = [](const char* key) {
        std::unique_ptr<QWidget> w(ScenarioDomainComponentRegistry::build(
            nullptr, domainContext(Json{{"renderer", key}})));
        return w->objectName();
    };
    EXPECT_EQ(built("test.Marker_Key"), QStringLiteral("first"));
    EXPECT_EQ(built("test.markerkey"), QStringLiteral("norm"));
    EXPECT_EQ(built("test.MARKER key"), QStringLiteral("norm"));
    EXPECT_EQ(built("test.Marker-Key"), QStringLiteral("second"));
}

TEST(DomainComponentRegistryTest, PathsReadTextAndMultipleSelection) {
    const Json list{{"a", Json::array({10, 20})}};
    const struct {
        Json root;
        const char* path;
        Json expected;
    } paths[] = {{list, "a.1", 20},
                 {list, "a.2", nullptr},
                 {list, "a.-1", nullptr},
                 {list, "a.x", nullptr},
                 {list, "a..1", 20},
                 {list, " ", list},
                 {Json{{"1", "x"}}, "1", "x"},
                 {Json{{"a", "text"}}, "a.b", nullptr},
                 {list, "a.0x1", 20}};
    for (const auto& c : paths)
        EXPECT_EQ(
            ScenarioDomainComponentRegistry::_resolvePath(c.root, QString::fromLatin1(c.path)),
            c.expected)
            << c.path;

    const struct {
        Json metadata;
        bool multiple;
    } multiples[] = {{Json{{"allowMultiple", "TRUE"}}, true},
                     {Json{{"allowMultiple", "yes"}}, false},
                     {Json{{"multiple", 1}}, false},
                     {Json{{"multiple", true}}, true},
                     {Json::object(), false}};
    for (const auto& c : multiples)
        EXPECT_EQ(ScenarioDomainComponentRegistry::_allowsMultiple(
                      domainContext(Json{{"metadata", c.metadata}})),
                  c.multiple)
            << c.metadata.dump();
}

TEST(DomainComponentRegistryTest, BodyTextSkipsTheDescriptionTheHeaderShows) {
    ScenarioUiRenderContext context =
        domainContext(Json{{"renderer", "domain.expert.summary"}, {"description", "简介"}},
                      Json{{"content", "正文内容"}});
    EXPECT_EQ(ScenarioDomainComponentRegistry::_readText(context), QStringLiteral("正文内容"));
    EXPECT_EQ(ScenarioDomainComponentRegistry::_readText(context, false), QStringLiteral("简介"));
    std::unique_ptr<QWidget> view(ScenarioDomainComponentRegistry::build(nullptr, context));
    const auto* body =
        view->findChild<widgets::DriskMarkdown*>(QStringLiteral("scenarioDomainBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->content(), QStringLiteral("正文内容"));
    EXPECT_TRUE(labelTexts(view.get()).contains(QStringLiteral("简介")));

    // Nothing to show but the header.
    std::unique_ptr<QWidget> bare(ScenarioDomainComponentRegistry::build(
        nullptr, domainContext(Json{{"renderer", "domain.expert.summary"}, {"title", "   "}})));
    EXPECT_EQ(bare->findChild<QWidget*>(QStringLiteral("scenarioDomainBody")), nullptr);
    EXPECT_EQ(bare->findChild<QWidget*>(QStringLiteral("scenarioDomainMetadata")), nullptr);
    EXPECT_EQ(bare->findChild<QLabel*>(QStringLiteral("scenarioDomainTitle")), nullptr);
}

TEST(DomainComponentRegistryTest, AnAssessmentInfersTypedTilesAndShowsTheDataAsMetadata) {
    const Json data{
        {"score", 3}, {"note", "第一行\n第二行"}, {"passed", true}, {"items", Json::array({1})}};
    ScenarioUiRenderContext context = domainContext(Json{{"renderer", "mocaAssessment"}}, data);
    const QList<velmora::ScenarioUiFieldSpec> fields =
        ScenarioDomainComponentRegistry::_inferFields(data);
    QList<velmora::ScenarioUiFieldType> types;
    for (const auto& f : fields) types << f.type;
    using T = velmora::ScenarioUiFieldType;
    EXPECT_EQ(types, (QList<T>{T::number, T::markdown, T::boolean, T::list}));

    std::unique_ptr<QWidget> readOnly(ScenarioDomainComponentRegistry::build(nullptr, context));
    EXPECT_EQ(domainTileKeys(readOnly.get()), (QStringList{"score", "note", "passed", "items"}));
    EXPECT_TRUE(readOnly->findChildren<QLineEdit*>().isEmpty());
    EXPECT_NE(readOnly->findChild<QWidget*>(QStringLiteral("scenarioDomainMetadata")), nullptr);

    velmora::ScenarioRuntimeController controller;
    context.runtimeController = &controller;
    std::unique_ptr<QWidget> live(ScenarioDomainComponentRegistry::build(nullptr, context));
    EXPECT_EQ(live->findChildren<QLineEdit*>().size(), 2);
    EXPECT_NE(live->findChild<QCheckBox*>(), nullptr);
}

TEST(DomainComponentRegistryTest, FieldTilesReadAndWriteTheirScope) {
    velmora::ScenarioRuntimeController controller;
    controller.setFormValue(QStringLiteral("both"), Json("表单值"));
    controller.setUiValue(QStringLiteral("both"), Json("界面值"));
    controller.setUiValue(QStringLiteral("level"), Json("界面"));
    ScenarioUiRenderContext context = domainContext(Json::object());
    context.runtimeController = &controller;

    const auto field = [](Json spec) { return velmora::ScenarioUiFieldSpec::fromJson(spec); };
    EXPECT_EQ(
        velmora::ScenarioDomainFieldTile::_fieldScope(field(Json{{"metadata", {{"scope", "UI"}}}})),
        QStringLiteral("ui"));
    EXPECT_EQ(velmora::ScenarioDomainFieldTile::_fieldScope(
                  field(Json{{"metadata", {{"state", " both "}}}})),
              QStringLiteral("both"));
    EXPECT_EQ(
        velmora::ScenarioDomainFieldTile::_fieldScope(field(Json{{"metadata", {{"scope", "x"}}}})),
        QStringLiteral("form"));

    velmora::ScenarioDomainFieldTile both(
        field(Json{{"key", "both"}, {"metadata", {{"scope", "both"}}}}), context);
    auto* edit = both.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("表单值"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12.5"));
    EXPECT_EQ(controller.formValue(QStringLiteral("both")), Json("12.5"));
    EXPECT_EQ(controller.uiValue(QStringLiteral("both")), Json("12.5"));

    velmora::ScenarioDomainFieldTile number(field(Json{{"key", "n"}, {"type", "number"}}), context);
    QTest::keyClicks(number.findChild<QLineEdit*>(), QStringLiteral("12,5"));
    EXPECT_EQ(controller.formValue(QStringLiteral("n")), Json("12,5"));
    EXPECT_EQ(controller.formFieldMetadata()["n"]["source"], "user");

    // A placeholder without a value shows no editor, even with a controller.
    velmora::ScenarioDomainFieldTile empty(
        field(Json{{"key", "none"}, {"placeholder", "尚未填写"}}), context);
    EXPECT_EQ(empty.findChild<QLineEdit*>(), nullptr);
    EXPECT_TRUE(labelTexts(&empty).contains(QStringLiteral("尚未填写")));
}

TEST(DomainComponentRegistryTest, TimelineStepsComeFromTheFirstListCandidate) {
    const struct {
        const char* name;
        Json spec;
        Json data;
        QStringList steps;
    } cases[] = {
        {"metadata texts",
         Json{{"metadata", {{"steps", Json::array({"问诊", "评估"})}}}},
         nullptr,
         {"问诊", "评估"}},
        {"an empty text falls to the printed map",
         Json{{"metadata", {{"items", Json::array({{{"text", ""}, {"title", "标题"}}})}}}},
         nullptr,
         {"{text: , title: 标题}"}},
        {"the first present data entry decides",
         Json::object(),
         Json{{"steps", "文本"}, {"items", Json::array({"一步"})}},
         {}},
        {"data items",
         Json::object(),
         Json{{"items", Json::array({{{"title", "第一步"}}})}},
         {"第一步"}},
    };
    for (const auto& c : cases) {
        Json spec = c.spec;
        spec["renderer"] = "domain.inquiry.timeline";
        std::unique_ptr<QWidget> view(
            ScenarioDomainComponentRegistry::build(nullptr, domainContext(spec, c.data)));
        QStringList shown;
        for (const QLabel* label :
             view->findChildren<QLabel*>(QStringLiteral("scenarioTimelineStepText")))
            shown << label->text();
        EXPECT_EQ(shown, c.steps) << c.name;
        EXPECT_EQ(labelTexts(view.get()).contains(QStringLiteral("没有可展示的时间线步骤。")),
                  c.steps.isEmpty())
            << c.name;
    }
}

TEST(DomainComponentRegistryTest, AFormWithoutFieldsSaysSoAndKeepsItsActions) {
    testing_support::ToastRecorder recorder;
    std::unique_ptr<QWidget> view(ScenarioDomainComponentRegistry::build(
        nullptr, domainContext(Json{
                     {"renderer", "domain.inquiry.form"},
                     {"actions", Json::array({{{"label", "提交"}, {"event", "x.unknown"}}})}})));
    EXPECT_TRUE(labelTexts(view.get()).contains(QStringLiteral("当前没有可编辑字段。")));
    auto* button = view->findChild<velmora::ScenarioDomainActionButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !recorder.toasts.isEmpty(); }));
    EXPECT_EQ(recorder.toasts, QStringList{QStringLiteral("提交")});
}

TEST(DomainComponentRegistryTest, ActionIconsAndDefaults) {
    using velmora::ScenarioDomainActionButton;
    EXPECT_EQ(ScenarioDomainActionButton::_iconForAction(QStringLiteral("Upload")),
              QStringLiteral("upload_file"));
    EXPECT_EQ(ScenarioDomainActionButton::_iconForAction(QStringLiteral("record")),
              QStringLiteral("mic"));
    EXPECT_EQ(ScenarioDomainActionButton::_iconForAction(QStringLiteral("retry")),
              QStringLiteral("refresh"));
    EXPECT_EQ(ScenarioDomainActionButton::_iconForAction(std::nullopt), QStringLiteral("bolt"));
    const auto defaults = ScenarioDomainComponentRegistry::_actionsOrDefaults(
        domainContext(Json::object()), true, QStringLiteral("asset.audio.record"),
        QStringLiteral("audio"), true);
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults[0].label, QStringLiteral("开始录音"));
    EXPECT_EQ(defaults[0].payload, (Json{{"assetType", "audio"}, {"allowMultiple", true}}));
}

}  // namespace
