#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTest>

#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiDocumentView;

// One line per widget below `root`, indented by depth: its class, name, place and text.
void dumpInto(const QWidget* widget, int depth, QStringList& lines) {
    QString line =
        QString(depth * 2, u' ') + QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) line += QStringLiteral(" #") + widget->objectName();
    const QString path = widget->property("scenarioPath").toString();
    if (!path.isEmpty()) line += QStringLiteral(" @") + path;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        line += QStringLiteral(" \"") + label->text() + u'"';
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        line += QStringLiteral(" [") + button->text() +
                (button->isChecked() ? QStringLiteral("*]") : QStringLiteral("]"));
    }
    if (widget->isHidden()) line += u" hidden";
    lines << line;
    for (const QObject* child : widget->children()) {
        if (auto* w = qobject_cast<const QWidget*>(child)) dumpInto(w, depth + 1, lines);
    }
}

QString dump(const QWidget* root) {
    QStringList lines;
    dumpInto(root, 0, lines);
    return lines.join(u'\n');
}

// The innermost widget built for the place (below the host that rebuilds it, when it has one).
QWidget* findByPath(QWidget* root, const QString& path) {
    QWidget* found = nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->property("scenarioPath").toString() == path) found = w;
    }
    return found;
}

using scenario_test::buttonWithText;
using scenario_test::labelTexts;

// Two screens; nodes whose texts, rules and a named rule read UI and form keys, a reference to
// an indexed component, and a footer region.
Json dashboardDocument() {
    Json overview = {{"id", "overview"},
                     {"title", "总览"},
                     {"components",
                      {{{"id", "t.a"}, {"type", "text"}, {"source", "ui.a"}},
                       {{"id", "t.b"}, {"type", "text"}, {"source", "form.b"}},
                       {{"type", "panel"},
                        {"title", "分组"},
                        {"children",
                         {{{"type", "text"}, {"source", "ui.c"}, {"showIf", "ui.show"}},
                          {{"type", "text"}, {"text", "固定"}},
                          {{"type", "panel"},
                           {"showIf", "flagged"},
                           {"children", {{{"type", "text"}, {"source", "ui.a"}}}}}}}},
                       {{"type", "componentRef"}, {"ref", "badge"}}}},
                     {"regions", {{"footer", {{"type", "text"}, {"source", "form.b"}}}}}};
    Json detail = {{"id", "detail"},
                   {"title", "详情"},
                   {"viewport", "fixed"},
                   {"components", {{{"type", "text"}, {"source", "ui.c"}}}}};
    return Json{{"kind", "app"},
                {"title", "随访"},
                {"entry", "overview"},
                {"layoutPreset", "dashboard"},
                {"layout", {{"type", "panel"}}},
                {"rules", {{"flagged", {{"equals", {"form.flag", true}}}}}},
                {"metadata", {{"showComponentLibrary", true}}},
                {"components", {{{"id", "badge"}, {"type", "text"}, {"source", "form.b"}}}},
                {"screens", {overview, detail}}};
}

class DocumentViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(dashboardDocument()));
        render.document = document;
        render.runtimeController = &controller;
        render.previewMode = QStringLiteral("debugPreview");
        controller.setUiValue(QStringLiteral("a"), "甲");
        controller.setFormValue(QStringLiteral("b"), "乙");
    }

    std::unique_ptr<ScenarioSduiDocumentView> view() {
        auto made = std::make_unique<ScenarioSduiDocumentView>(render);
        made->resize(900, 700);
        return made;
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
};

TEST_F(DocumentViewTest, WorkbenchShowsHeaderSwitcherAndLibrary) {
    const auto shown = view();
    const QStringList texts = labelTexts(shown.get());
    for (const QString& text :
         {QStringLiteral("随访"), QStringLiteral("entry: overview"), QStringLiteral("screens 2"),
          QStringLiteral("components 1"), QStringLiteral("layout yes"), QStringLiteral("总览")}) {
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    }
    EXPECT_NE(buttonWithText(shown.get(), QStringLiteral("组件库 (1)")), nullptr);
    QAbstractButton* overview = buttonWithText(shown.get(), QStringLiteral("总览"));
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isChecked());
}

TEST_F(DocumentViewTest, SwitcherChangesTheScreenWithAndWithoutController) {
    for (const bool withController : {true, false}) {
        if (!withController) render.runtimeController = nullptr;
        const auto shown = view();
        QTest::mouseClick(buttonWithText(shown.get(), QStringLiteral("详情")), Qt::LeftButton);
        if (withController) {
            EXPECT_EQ(controller.uiValue(QStringLiteral("screen")), "detail");
        }
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return findByPath(shown.get(), QStringLiteral("$.screens[1].components[0]")) != nullptr;
        }));
        EXPECT_TRUE(buttonWithText(shown.get(), QStringLiteral("详情"))->isChecked());
        // The fixed viewport scrolls its middle part on its own.
        EXPECT_NE(shown->findChild<QScrollArea*>(QStringLiteral("scenarioDocumentScroll")),
                  nullptr);
    }
}

TEST_F(DocumentViewTest, ChangeRebuildsOnlyTheNodesThatReadTheKey) {
    const auto shown = view();
    QPointer<QWidget> a = findByPath(shown.get(), QStringLiteral("$.screens[0].components[0]"));
    QPointer<QWidget> b = findByPath(shown.get(), QStringLiteral("$.screens[0].components[1]"));
    ASSERT_TRUE(a && b);
    controller.setUiValue(QStringLiteral("a"), "丙");
    shown->applyPendingChanges();
    EXPECT_TRUE(b) << "a node that did not read the key stays";
    EXPECT_FALSE(a) << "the node that read the key is replaced";
    EXPECT_TRUE(labelTexts(shown.get()).contains("丙"));
    // A key the view read itself ("screen") rebuilds everything.
    controller.setUiValue(QStringLiteral("screen"), "overview");
    shown->applyPendingChanges();
    EXPECT_FALSE(b);
}

TEST_F(DocumentViewTest, PartialRebuildsGiveTheTreeOfAFullBuild) {
    const auto shown = view();
    QRandomGenerator random(61);
    const QList<QString> uiKeys{"a", "c", "show", "screen"};
    const QList<Json> values{"x", "y", true, false, nullptr, "detail", "overview"};
    for (int step = 0; step < 120; ++step) {
        const int changes = 1 + random.bounded(3);
        for (int i = 0; i < changes; ++i) {
            const Json value = values[random.bounded(values.size())];
            switch (random.bounded(4)) {
                case 0:
                    controller.setFormValue(QStringLiteral("b"), value);
                    break;
                case 1:
                    controller.setFormValue(QStringLiteral("flag"), value);
                    break;
                default:
                    controller.setUiValue(uiKeys[random.bounded(uiKeys.size())], value);
            }
        }
        if (random.bounded(10) == 0) controller.replaceUiState();
        QCoreApplication::processEvents();
        const auto fresh = view();
        ASSERT_EQ(dump(shown.get()), dump(fresh.get())) << "step " << step;
    }
}

TEST(DocumentViewLayoutTest, HiddenScreensFallBackToTheInlineLayout) {
    velmora::ScenarioUiRenderContext render;
    render.document =
        std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            Json{{"kind", "app"},
                 {"layout",
                  {{"preset", "dashboard"},
                   {"type", "panel"},
                   {"showIf", "ui.never"},
                   {"children", {{{"type", "text"}, {"text", "正文"}}}}}},
                 {"screens", {{{"id", "s"}, {"showIf", "ui.never"}}}}}));
    ScenarioSduiDocumentView shown(render);
    // A "panel" layout is laid out generically: its own rules do not apply.
    EXPECT_TRUE(labelTexts(&shown).contains("正文"));
    EXPECT_NE(findByPath(&shown, QStringLiteral("$.layout.children[0]")), nullptr);
}

TEST(DocumentViewLayoutTest, ScreenWithoutNamesIsHeadedScreen) {
    velmora::ScenarioUiRenderContext render;
    render.document =
        std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            Json{{"kind", "app"},
                 {"layoutPreset", "dashboard"},
                 {"screens", {{{"components", {{{"type", "text"}, {"text", "内容"}}}}}}}}));
    ScenarioSduiDocumentView shown(render);
    EXPECT_TRUE(labelTexts(&shown).contains("Screen"));
    render.previewMode = QStringLiteral("productPreview");
    ScenarioSduiDocumentView product(render);
    EXPECT_FALSE(labelTexts(&product).contains("Screen"));
    EXPECT_TRUE(labelTexts(&product).contains("内容"));
}

TEST(DocumentRendererTest, BuildsADocumentViewOnlyForAppDocuments) {
    const struct {
        const char* name;
        Json document;
        bool drawn;
    } cases[] = {
        {"app", Json{{"kind", "app"}, {"layoutPreset", "dashboard"}}, true},
        {"legacy", Json{{"renderer", "form"}, {"fields", Json::array()}}, false},
    };
    for (const auto& c : cases) {
        velmora::ScenarioUiRenderContext render;
        render.document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(c.document));
        std::unique_ptr<QWidget> drawn(
            velmora::ScenarioSduiComponentRegistry::buildDocument(render));
        EXPECT_EQ(drawn != nullptr, c.drawn) << c.name;
    }
}

// A compiled template's screen names the layout root by id; the product preview draws it.
TEST(DocumentViewTemplateTest, ProductPreviewDrawsTheLayoutACompiledScreenNames) {
    velmora::ScenarioUiRenderContext render;
    render.document =
        std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            Json{{"kind", "scenarioApp"}, {"layoutPreset", "top-tabs"}, {"title", "随访概览"}}));
    render.previewMode = QStringLiteral("productPreview");
    std::unique_ptr<QWidget> view(velmora::ScenarioUiRendererRegistry::build(nullptr, render));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(buttonWithText(view.get(), QStringLiteral("详情")), nullptr)
        << dump(view.get()).toStdString();
}

}  // namespace

namespace {

// Screens and the current one: by the UI state with a controller, by the pick without one.
class ScreenSwitchingTest : public ::testing::Test {
protected:
    std::unique_ptr<ScenarioSduiDocumentView> show(const Json& document, bool withController,
                                                   const QString& mode = "debugPreview") {
        render.document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(document));
        render.previewMode = mode;
        render.runtimeController = withController ? &controller : nullptr;
        auto shown = std::make_unique<ScenarioSduiDocumentView>(render);
        shown->resize(800, 600);
        shown->show();
        return shown;
    }
    static Json screen(const char* id, const char* text, Json extra = Json::object()) {
        Json s{{"id", id}, {"title", id}, {"components", {{{"type", "text"}, {"text", text}}}}};
        s.update(extra);
        return s;
    }
    static Json screenShowing(ScenarioSduiDocumentView* view) {
        const QStringList texts = labelTexts(view);
        for (const char* text : {"甲屏", "乙屏", "丙屏"})
            if (texts.contains(QString::fromUtf8(text))) return text;
        return Json();
    }

    velmora::ScenarioRuntimeController controller;
    velmora::ScenarioUiRenderContext render;
};

TEST_F(ScreenSwitchingTest, TheCurrentScreenFollowsStateEntryAndFallbacks) {
    const Json ab{
        {"kind", "app"},
        {"entry", "b"},
        {"screens", {screen("a", "甲屏"), screen("b", "乙屏", {{"showIf", "ui.showB"}})}}};
    controller.setUiValue(QStringLiteral("showB"), true);
    auto shown = show(ab, true);
    EXPECT_EQ(screenShowing(shown.get()), Json("乙屏"));
    controller.setUiValue(QStringLiteral("screen"), "a");
    shown->applyPendingChanges();
    EXPECT_EQ(screenShowing(shown.get()), Json("甲屏"));
    // The screen the state names is hidden now: the entry, hidden too, gives way to the first.
    controller.setUiValue(QStringLiteral("screen"), "b");
    controller.setUiValue(QStringLiteral("showB"), false);
    shown->applyPendingChanges();
    EXPECT_EQ(screenShowing(shown.get()), Json("甲屏"));

    // A first screen with only a title: the current id is "main", which a later screen has.
    const Json titled{{"kind", "app"},
                      {"screens",
                       {{{"title", "无名"}, {"components", {{{"type", "text"}, {"text", "甲屏"}}}}},
                        screen("main", "乙屏")}}};
    controller.setUiValue(QStringLiteral("screen"), Json());
    shown = show(titled, true);
    EXPECT_EQ(screenShowing(shown.get()), Json("乙屏"));
    EXPECT_TRUE(buttonWithText(shown.get(), QStringLiteral("main"))->isChecked());
    EXPECT_FALSE(buttonWithText(shown.get(), QStringLiteral("无名"))->isChecked());
}

TEST_F(ScreenSwitchingTest, WithoutAControllerThePickedScreenRanksBeforeTheEntry) {
    auto shown = show(Json{{"kind", "app"},
                           {"entry", "b"},
                           {"screens", {screen("a", "甲屏"), screen("b", "乙屏")}}},
                      false);
    EXPECT_EQ(screenShowing(shown.get()), Json("乙屏"));
    QTest::mouseClick(buttonWithText(shown.get(), QStringLiteral("a")), Qt::LeftButton);
    shown->applyPendingChanges();
    EXPECT_EQ(screenShowing(shown.get()), Json("甲屏"));
    EXPECT_TRUE(buttonWithText(shown.get(), QStringLiteral("a"))->isChecked());
    EXPECT_FALSE(buttonWithText(shown.get(), QStringLiteral("b"))->isChecked());
}

TEST_F(ScreenSwitchingTest, ANavigateButtonSwitchesTheScreenThroughTheUiState) {
    auto shown = show(Json{{"kind", "app"},
                           {"screens",
                            {screen("a", "甲屏",
                                    {{"children",
                                      {{{"type", "button"},
                                        {"label", "前往乙"},
                                        {"event", "scenario.navigate"},
                                        {"to", "b"}}}}}),
                             screen("b", "乙屏")}}},
                      true, "productPreview");
    QTest::mouseClick(buttonWithText(shown.get(), QStringLiteral("前往乙")), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return controller.uiValue(QStringLiteral("screen")) == Json("b"); }));
    shown->applyPendingChanges();
    EXPECT_EQ(screenShowing(shown.get()), Json("乙屏"));
    // The joined components and children are numbered as one list.
    EXPECT_EQ(findByPath(shown.get(), "$.screens[1].components[0]") != nullptr, true);
}

// A pick by keyboard replaces the control that had the focus; its replacement takes it over, so
// the next Tab goes on from there instead of from the top of the window.
TEST_F(ScreenSwitchingTest, TheKeyboardFocusStaysOnThePickedControl) {
    const Json document{
        {"kind", "app"},
        {"screens",
         {screen(
              "a", "甲屏",
              {{"children",
                {{{"type", "checkbox-group"}, {"stateKey", "tags"}, {"options", {"红", "绿"}}}}}}),
          screen("b", "乙屏")}}};
    const struct {
        const char* name;
        bool withController;
        const char* press;
        const char* focusedAfter;
    } cases[] = {
        {"switcher chip with a controller", true, "b", "b"},
        {"switcher chip without a controller", false, "b", "b"},
        {"checkbox chip rebuilt alone", true, "绿", "绿"},
    };
    for (const auto& c : cases) {
        controller.replaceUiState();
        controller.replaceFormState();
        auto shown = show(document, c.withController);
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get())) << c.name;
        QAbstractButton* pressed = buttonWithText(shown.get(), QString::fromUtf8(c.press));
        ASSERT_NE(pressed, nullptr) << c.name;
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);
        QCoreApplication::processEvents();
        shown->applyPendingChanges();
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr) << c.name;
        EXPECT_TRUE(shown->isAncestorOf(focused)) << c.name;
        EXPECT_EQ(focused->text(), QString::fromUtf8(c.focusedAfter)) << c.name;
    }
}

// A fixed viewport is as tall as the window; the height its screen does not fill stays below the
// cards instead of stretching them, which left a title alone in the middle of a tall empty card.
TEST_F(ScreenSwitchingTest, AFixedViewportLeavesItsCardsAtTheirOwnHeight) {
    const Json section{{"kind", "app"},
                       {"screens",
                        {{{"id", "s"},
                          {"viewport", "fixed"},
                          {"components", {{{"type", "section"}, {"title", "概览"}}}}}}}};
    // The template's tab holds a section under a page shell and a tabs view.
    const Json topTabs{
        {"kind", "scenarioApp"}, {"layoutPreset", "top-tabs"}, {"title", "概览与详情"}};
    const struct {
        const char* name;
        const Json& document;
        const char* mode;
    } cases[] = {
        {"section, product", section, "productPreview"},
        {"section, workbench", section, "debugPreview"},
        {"top tabs, product", topTabs, "productPreview"},
    };
    for (const auto& c : cases) {
        // Through the renderer's entry, which compiles the template into its runtime document.
        render.document = std::make_shared<velmora::ScenarioUiDocument>(
            velmora::ScenarioUiDocument::fromJson(c.document));
        render.previewMode = QString::fromLatin1(c.mode);
        render.runtimeController = &controller;
        std::unique_ptr<QWidget> shown(
            velmora::ScenarioSduiComponentRegistry::buildDocument(render));
        ASSERT_NE(shown, nullptr) << c.name;
        shown->resize(900, 760);
        shown->show();
        QCoreApplication::processEvents();
        ASSERT_NE(shown->findChild<QScrollArea*>(QStringLiteral("scenarioDocumentScroll")), nullptr)
            << c.name;
        // The outermost widget of the section's card.
        QWidget* card = nullptr;
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            if (w->property("scenarioPath").toString().endsWith(u"components[0]") ||
                w->property("scenarioPath").toString().endsWith(u"items[0]")) {
                card = w;
                break;
            }
        }
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->height(), card->sizeHint().height()) << c.name;
    }
}

TEST_F(ScreenSwitchingTest, FooterRegionsGoToTheRailInOrder) {
    auto shown =
        show(Json{{"kind", "app"},
                  {"screens",
                   {{{"id", "s"},
                     {"regions",
                      {{"summary", "摘要区"}, {"Footer", "页脚区"}, {"toolbar", "工具区"}}}}}}},
             false, "productPreview");
    QWidget* rail = shown->findChild<QWidget*>("scenarioFooterRail");
    ASSERT_NE(rail, nullptr);
    const QStringList inRail = labelTexts(rail);
    EXPECT_FALSE(inRail.contains("摘要区"));
    ASSERT_TRUE(inRail.contains("页脚区") && inRail.contains("工具区"));
    EXPECT_LT(inRail.indexOf("页脚区"), inRail.indexOf("工具区"));
    EXPECT_TRUE(labelTexts(shown.get()).contains("摘要区"));
    EXPECT_NE(findByPath(shown.get(), "$.screens[0].regions.summary"), nullptr);
    EXPECT_EQ(ScenarioSduiDocumentView::_screenViewportMode(Json{{"viewport", " Locked "}}),
              ScenarioSduiDocumentView::ViewportMode::fixed);
}

}  // namespace
