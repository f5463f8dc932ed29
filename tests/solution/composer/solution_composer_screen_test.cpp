#include "solution/composer/solution_composer_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/unsaved_work.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "solution/composer/solution_composer_repository.h"
#include "solution/composer/tool_picker_dialog.h"
#include "solution/host/http_solution_transport.h"
#include "solution/ui/solution_switch.h"
#include "support/app_look.h"
#include "support/drawn_frame.h"
#include "support/drawn_ink.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using solution::AssessmentTimepoint;
using solution::ComposerTool;
using solution::ComposerToolDimension;
using solution::DigitalToolType;
using solution::SolutionComposerScreen;
using solution::ToolPickerDialog;
using testing_support::waitUntil;

constexpr const char* kPublish = "/workbench/publishDigitalSolutionVersion";

// Eight tools over three dimensions, listed out of dimension order.
QList<ComposerTool> fixtureCatalog() {
    const struct {
        const char* id;
        const char* name;
        const char* description;
        ComposerToolDimension dimension;
        DigitalToolType type;
        qint64 minutes;
    } rows[] = {
        {"mem-1", "数字广度", "工作记忆", ComposerToolDimension::memory,
         DigitalToolType::assessment, 8},
        {"att-1", "持续注意", "CPT 任务", ComposerToolDimension::attention,
         DigitalToolType::assessment, 12},
        {"emo-1", "情绪问卷", "情绪自评", ComposerToolDimension::emotion,
         DigitalToolType::questionnaire, 5},
        {"att-2", "视觉搜索", "Search task", ComposerToolDimension::attention,
         DigitalToolType::assessment, 6},
        {"mem-2", "N-Back", "刷新能力", ComposerToolDimension::memory, DigitalToolType::training,
         10},
        {"emo-2", "情绪识别", "面孔", ComposerToolDimension::emotion, DigitalToolType::assessment,
         7},
        {"att-3", "Go/No-Go", "抑制", ComposerToolDimension::attention, DigitalToolType::assessment,
         9},
        {"mem-3", "空间记忆", "空间广度", ComposerToolDimension::memory,
         DigitalToolType::assessment, 4},
    };
    QList<ComposerTool> tools;
    for (const auto& r : rows) {
        ComposerTool t;
        t.toolId = QString::fromLatin1(r.id);
        t.code = QString::fromLatin1(r.id).toUpper();
        t.name = QString::fromUtf8(r.name);
        t.description = QString::fromUtf8(r.description);
        t.dimension = r.dimension;
        t.type = r.type;
        t.estimatedMinutes = r.minutes;
        tools.append(t);
    }
    return tools;
}

QStringList composerIds(const QList<ComposerTool>& tools) {
    QStringList out;
    for (const ComposerTool& t : tools) out << t.toolId;
    return out;
}

QStringList composerIssueTexts(const QList<solution::ComposerIssue>& issues) {
    QStringList out;
    for (const auto& issue : issues) out << issue.message;
    return out;
}

// What shows once the queued shows of new widgets have run.
QStringList composerShown(const QWidget& root) {
    QCoreApplication::processEvents();
    QStringList out;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&root)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) out << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) out << button->text();
    }
    return out;
}

TEST(ToolPicker, GroupsFollowTheDimensionOrderAndTheSearchIgnoresCase) {
    const struct {
        const char* query;
        QStringList groups;
    } cases[] = {
        {"", {"att-1 att-2 att-3", "mem-1 mem-2 mem-3", "emo-1 emo-2"}},
        {"  search ", {"att-2"}},
        {"MEM-", {"mem-1 mem-2 mem-3"}},
        {"情绪", {"emo-1 emo-2"}},
        {"无此工具", {}},
    };
    for (const auto& c : cases) {
        QStringList groups;
        for (const auto& [dimension, tools] :
             solution::groupComposerTools(fixtureCatalog(), c.query))
            groups << composerIds(tools).join(' ');
        EXPECT_EQ(groups, c.groups) << c.query;
    }
    EXPECT_EQ(solution::composerDimensionText(ComposerToolDimension::executiveFunction),
              QStringLiteral("执行功能"));
}

TEST(ToolPicker, PicksAcrossSearchesComeBackInCatalogOrder) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    ToolPickerDialog dialog(fixtureCatalog(), &window);
    EXPECT_EQ(dialog.content()->size(), QSize(940, 600));
    dialog.show();
    auto* add = dialog.findChild<QPushButton*>(QStringLiteral("solution-tool-picker-add"));
    EXPECT_FALSE(add->isEnabled());
    dialog.setQuery(QStringLiteral("emo"));
    dialog.list()->relayout();
    auto* row = dialog.list()->liveWidget(QStringLiteral("tool:emo-2"));
    ASSERT_NE(row, nullptr);
    // The tool's type reads as a word.
    EXPECT_TRUE(composerShown(*row).contains(QStringLiteral("EMO-2 · 评估 · 7 分钟")))
        << composerShown(*row).join(u'|').toStdString();
    row->findChild<QCheckBox*>()->click();
    dialog.setQuery(QStringLiteral("att-1"));
    dialog.toggle(QStringLiteral("att-1"));
    dialog.setQuery(QStringLiteral("无此工具"));
    EXPECT_TRUE(composerShown(dialog).contains(QStringLiteral("没有可用的工具")));
    EXPECT_TRUE(composerShown(dialog).contains(QStringLiteral("已选择 2 项")));
    EXPECT_EQ(add->text(), QStringLiteral("添加（2）"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(composerIds(dialog.picked()), (QStringList{"att-1", "emo-2"}));
}

// Under the application's theme a tool's facts line on the picker's list is in the muted colour,
// not in the palette's Text colour the list's rows would otherwise take.
TEST(ToolPicker, TheFactsLineIsMutedOnTheListUnderTheTheme) {
    testing_support::AppThemeInstalled theme;
    QWidget window;
    window.resize(1280, 800);
    window.show();
    ToolPickerDialog dialog(fixtureCatalog(), &window);
    dialog.show();
    dialog.setQuery(QStringLiteral("emo-2"));
    dialog.list()->relayout();
    QApplication::processEvents();
    QWidget* row = dialog.list()->liveWidget(QStringLiteral("tool:emo-2"));
    ASSERT_NE(row, nullptr);
    QLabel* facts = nullptr;
    for (QLabel* label : row->findChildren<QLabel*>()) {
        if (label->text() == u"EMO-2 · 评估 · 7 分钟") facts = label;
    }
    ASSERT_TRUE(facts);
    const QColor want =
        testing_support::blendedOver(framework::AppTheme::tokens().scheme.onSurfaceVariant,
                                     facts->grab().toImage().pixelColor(0, 0));
    const QColor ink = testing_support::drawnInk(facts);
    EXPECT_LE(testing_support::colourDistance(ink, want), 12)
        << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
}

TEST(ToolPicker, AnEmptyCatalogOffersNothingAndClosingYieldsNone) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    for (const char* how : {"cancel", "beside"}) {
        SCOPED_TRACE(how);
        QTimer::singleShot(0, [how, &window] {
            auto* d = window.findChild<ToolPickerDialog*>();
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(composerShown(*d).contains(QStringLiteral("没有可用的工具")));
            EXPECT_TRUE(composerShown(*d).contains(QStringLiteral("已选择 0 项")));
            EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("solution-tool-picker-add"))
                             ->isEnabled());
            if (std::string_view(how) == "cancel") {
                for (auto* b : d->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("取消")) b->click();
            } else {
                QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(2, 2));
            }
        });
        EXPECT_EQ(testing_support::runTask(ToolPickerDialog::show(&window, {})), std::nullopt);
    }
}

TEST(ComposerSteps, ADropLandsInItsGap) {
    const struct {
        int from;
        int gap;
        const char* order;
    } cases[] = {
        {0, 3, "b c a"}, {2, 0, "c a b"}, {1, 1, "a b c"}, {1, 2, "a b c"}, {0, 2, "b a c"}};
    for (const auto& c : cases) {
        QList<solution::ComposerStep> steps;
        for (const char* id : {"a", "b", "c"}) {
            ComposerTool t;
            t.toolId = QString::fromLatin1(id);
            steps.append(solution::ComposerStep::fromTool(t));
        }
        solution::moveComposerStep(steps, c.from, c.gap);
        QStringList order;
        for (const auto& s : steps) order << s.step.toolId;
        EXPECT_EQ(order.join(' '), QString::fromLatin1(c.order)) << c.from << "→" << c.gap;
    }
}

class ComposerScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        _handle = framework::Application::on(
            framework::EventType::toast,
            [this](const QVariant& text) { toasts << text.toString(); }, true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, _handle);
        NetworkTest::TearDown();
    }
    std::unique_ptr<SolutionComposerScreen> open(QList<ComposerTool> tools = {}, int width = 1280) {
        auto screen = std::make_unique<SolutionComposerScreen>(
            std::make_shared<solution::SolutionComposerRepository>(
                std::make_shared<solution::HttpSolutionTransport>(dioClient)),
            std::make_shared<solution::MemorySolutionToolCatalog>(std::move(tools)),
            solution::SolutionPalette{});
        screen->resize(width, 800);
        screen->show();
        return screen;
    }
    static QToolButton* chip(const QWidget& screen, const QString& name) {
        return screen.findChild<QToolButton*>(QStringLiteral("solution-composer-") + name);
    }
    static void fill(SolutionComposerScreen& screen) {
        QTest::keyClicks(screen.findChild<QLineEdit*>(QStringLiteral("solution-composer-name")),
                         QStringLiteral("Attention"));
        QTest::keyClicks(screen.findChild<QLineEdit*>(QStringLiteral("solution-composer-code")),
                         QStringLiteral("NEW-7"));
        chip(screen, "scene-research")->click();
        chip(screen, "timepoint-T2")->click();
        chip(screen, "timepoint-T0")->click();
    }
    // Publishes through the confirmation and waits for the snack that ends it.
    QString publishAndConfirm(SolutionComposerScreen& screen) {
        const qsizetype before = toasts.size();
        publishButton(screen)->click();
        confirmWhenAsked(screen);
        if (!waitUntil([&] { return toasts.size() > before && !screen.publishing(); }))
            return QStringLiteral("<no snack>");
        return toasts.last();
    }
    // Confirms the dialog that the publish opens, after checking its version line.
    void confirmWhenAsked(SolutionComposerScreen& screen, const QString& version = "1.0.0") {
        ASSERT_TRUE(waitUntil([&] {
            auto* d =
                screen.findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
            return d && d->isVisible();
        }));
        auto* d = screen.findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
        EXPECT_TRUE(composerShown(*d).contains(QStringLiteral("版本：v") + version));
        d->findChild<QPushButton*>(QStringLiteral("solution-composer-confirm"))->click();
    }
    QPushButton* publishButton(const QWidget& screen) const {
        return screen.findChild<QPushButton*>(QStringLiteral("solution-composer-publish"));
    }
    QStringList toasts;

private:
    framework::EventBus::Handle _handle{};
};

TEST_F(ComposerScreenTest, ANewComposerIsEmptyAndValidationComesAndGoes) {
    auto screen = open();
    const QStringList first = composerShown(*screen);
    for (const char* text : {"方案编排", "0 个步骤 · 低代码编排", "编排工具（0）", "尚未添加工具",
                             "0 分钟", "-", "发布前请检查方案完整性，或在下方直接校验"}) {
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    }
    screen->validate();
    const QStringList checked = composerShown(*screen);
    for (const char* text :
         {"阻断项（必须修正）", "方案名称不能为空", "方案编号不能为空", "至少选择一个适用场景",
          "警告（可放行）", "尚未添加任何工具步骤", "未选择支持时间点"}) {
        EXPECT_TRUE(checked.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_FALSE(checked.contains(QStringLiteral("校验通过，无阻断或警告")));
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("solution-composer-name")),
                     QStringLiteral("n"));
    EXPECT_TRUE(screen->validation()) << "typing keeps the result";
    chip(*screen, "timepoint-T2")->click();
    EXPECT_FALSE(screen->validation());
    chip(*screen, "timepoint-T0")->click();
    chip(*screen, "timepoint-T2")->click();
    chip(*screen, "timepoint-T2")->click();
    EXPECT_EQ(screen->draft().timepoints,
              (QList<AssessmentTimepoint>{AssessmentTimepoint::t0, AssessmentTimepoint::t2}));
    // A switch is an edit too, and the title follows the typed code at the next rebuild.
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("solution-composer-code")),
                     QStringLiteral("ATT"));
    auto* toggle = screen->findChildren<solution::SolutionSwitch*>().first();
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(screen->draft().rules.allowPause);
    EXPECT_TRUE(composerShown(*screen).contains(QStringLiteral("编排：ATT")));
}

// Scrolled down to the chips in one column, a click changes neither the page's place nor where
// the keyboard goes.
TEST_F(ComposerScreenTest, AClickKeepsThePageWhereItIsAndFocusesWhatWasClicked) {
    const char* const targets[] = {"scene-research", "timepoint-T1", "orientation-portrait",
                                   "name",           "code",         "description",
                                   "version"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        auto screen = open({}, 999);
        auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("solution-composer-body"));
        ASSERT_TRUE(scroll);
        QWidget* clicked =
            screen->findChild<QWidget*>(QStringLiteral("solution-composer-") + target);
        ASSERT_TRUE(clicked);
        QTest::qWait(20);
        QScrollBar* bar = scroll->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the page is longer than the window";
        // The clicked control near the top of the view.
        bar->setValue(std::min(bar->maximum(),
                               std::max(0, clicked->mapTo(scroll->widget(), QPoint()).y() - 60)));
        const int before = bar->value();
        ASSERT_GT(before, 0);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
        QTest::qWait(20);
        EXPECT_EQ(bar->value(), before);
        EXPECT_EQ(QApplication::focusWidget(), clicked);
    }
}

// A rebuilt card (tools, validation) neither moves the page nor passes the keyboard on: after
// "校验" the page shrinks when an edit clears the result, and "立即校验" vanishes under the
// focus. In one column and in two, as at 1280 × 800 beside the sidebar.
TEST_F(ComposerScreenTest, ARebuiltCardKeepsThePageAndTheFocusWhereTheyWere) {
    const struct {
        const char* name;
        bool validatedFirst;
        double at;  // the scroll position as a share of its range
        const char* clicked;
        const char* focused;
    } cases[] = {
        {"a scene chip after a check, at the end", true, 1.0, "scene-research", "scene-research"},
        {"a timepoint chip after a check, at the end", true, 1.0, "timepoint-T1", "timepoint-T1"},
        {"an orientation after a check, at the end", true, 1.0, "orientation-portrait",
         "orientation-portrait"},
        {"the hint's check, halfway", false, 0.5, "validate-now", "validate"},
        {"the hint's check, at the end", false, 1.0, "validate-now", "validate"},
    };
    for (const int width : {999, 1080}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << width << ": " << c.name);
            // Beside a sidebar that comes first in the window's focus chain, as in the app.
            QWidget window;
            auto* row = new QHBoxLayout(&window);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto* sidebar = new QPushButton(QStringLiteral("方案"), &window);
            sidebar->setObjectName(QStringLiteral("sidebar"));
            sidebar->setFixedWidth(120);
            row->addWidget(sidebar);
            auto* screen = new SolutionComposerScreen(
                std::make_shared<solution::SolutionComposerRepository>(
                    std::make_shared<solution::HttpSolutionTransport>(dioClient)),
                std::make_shared<solution::MemorySolutionToolCatalog>(QList<ComposerTool>{}),
                solution::SolutionPalette{}, &window);
            row->addWidget(screen, 1);
            window.resize(width + 120, 800);
            window.show();
            if (c.validatedFirst) screen->validate();
            QTest::qWait(20);
            auto* scroll =
                screen->findChild<QScrollArea*>(QStringLiteral("solution-composer-body"));
            QScrollBar* bar = scroll->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0);
            bar->setValue(int(bar->maximum() * c.at));
            const int before = bar->value();
            auto* clicked = screen->findChild<QWidget*>(QStringLiteral("solution-composer-") +
                                                        QLatin1String(c.clicked));
            ASSERT_TRUE(clicked);
            QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
            QTest::qWait(20);
            EXPECT_EQ(bar->value(), before);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus ? focus->objectName() : QString(),
                      QStringLiteral("solution-composer-") + QLatin1String(c.focused));
            if (c.validatedFirst) {
                // Back at the top, the page takes its own, shorter height again.
                bar->setValue(0);
                QTest::qWait(20);
                EXPECT_LT(bar->maximum(), before);
            }
        }
    }
}

// Tab walks the page in reading order, also through the cards an edit has built again.
TEST_F(ComposerScreenTest, TabFollowsThePageAfterAnEdit) {
    auto screen = open({}, 1080);
    chip(*screen, "timepoint-T1")->click();
    chip(*screen, "timepoint-T1")->click();
    QTest::qWait(20);
    QWidget* name = screen->findChild<QWidget*>(QStringLiteral("solution-composer-name"));
    name->setFocus();
    QStringList walked;
    for (int i = 0; i < 18; ++i) {
        QWidget* focus = QApplication::focusWidget();
        walked << (focus->objectName().isEmpty() ? focus->accessibleName()
                                                 : focus->objectName().mid(18));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (QStringList{"name", "code", "description", "version", "scene-clinical",
                                   "scene-research", "scene-school", "timepoint-T0", "timepoint-T1",
                                   "timepoint-T2", "timepoint-T3", "add-tool", "add-tool",
                                   "允许暂停", "允许恢复", "分段执行", "必须完成所有必选工具",
                                   "orientation-landscape"}));
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), QStringLiteral("需要音频"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(),
              QStringLiteral("solution-composer-validate-now"));
}

// Every text field is outlined, and the one with the focus in the palette's blue, so a reader
// sees which field the keys go to.
TEST_F(ComposerScreenTest, TheFocusedFieldIsOutlinedInBlue) {
    auto screen = open();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const QColor blue = solution::SolutionPalette{}.primary;
    const auto edge = [](QWidget* field) {
        const QImage shot = field->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2);
    };
    const auto inside = [](QWidget* field) {
        const QImage shot = field->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    for (const char* name : {"name", "code", "description", "version"}) {
        SCOPED_TRACE(name);
        auto* field =
            screen->findChild<QWidget*>(QStringLiteral("solution-composer-") + QLatin1String(name));
        ASSERT_TRUE(field);
        field->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        EXPECT_LE(testing_support::colourDistance(edge(field), blue), 24)
            << "focused edge " << edge(field).name().toStdString();
        screen->setFocus();
        QTest::qWait(20);
        const QColor resting = edge(field);
        EXPECT_GT(testing_support::colourDistance(resting, blue), 60);
        EXPECT_GT(testing_support::colourDistance(resting, inside(field)), 12)
            << "resting edge " << resting.name().toStdString();
    }
}

// A code longer than the bar is cut on the title's one line: its text takes the height of a short
// one, and the subtitle below it and the bar's buttons stay clear.
TEST_F(ComposerScreenTest, ALongCodeStaysOnTheTitleLine) {
    auto screen = open();
    auto* code = screen->findChild<QLineEdit*>(QStringLiteral("solution-composer-code"));
    auto* title = screen->findChild<QLabel*>(QStringLiteral("solution-composer-title"));
    ASSERT_TRUE(title);
    const auto drawnHeight = [&](const QString& typed) {
        code->clear();
        QTest::keyClicks(code, typed);
        chip(*screen, "scene-clinical")->click();
        composerShown(*screen);
        return title->fontMetrics()
            .boundingRect(title->contentsRect(), int(Qt::TextWordWrap | title->alignment()),
                          title->text())
            .height();
    };
    const int shortTitle = drawnHeight(QStringLiteral("ATT"));
    EXPECT_EQ(drawnHeight(QString(QStringLiteral("VERYLONGCODE")).repeated(30)), shortTitle);
    QLabel* subtitle = nullptr;
    for (auto* label : screen->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("0 个步骤 · 低代码编排")) subtitle = label;
    ASSERT_TRUE(subtitle);
    EXPECT_LE(title->geometry().bottom(), subtitle->geometry().top());
    EXPECT_LE(publishButton(*screen)->mapTo(screen.get(), QPoint(0, 0)).x() +
                  publishButton(*screen)->width(),
              screen->width());
}

TEST_F(ComposerScreenTest, TwoColumnsFrom1000Pixels) {
    for (const int width : {999, 1000}) {
        auto screen = open({}, width);
        composerShown(*screen);
        const auto leftOf = [&](const QString& title) {
            for (auto* label : screen->findChildren<QLabel*>())
                if (label->text() == title) return label->mapTo(screen.get(), QPoint(0, 0)).x();
            return -1;
        };
        EXPECT_EQ(leftOf(QStringLiteral("执行规则")) > leftOf(QStringLiteral("基础信息")) + 300,
                  width >= 1000)
            << width;
    }
}

TEST_F(ComposerScreenTest, PickedToolsBecomeStepsInCatalogOrder) {
    auto screen = open(fixtureCatalog());
    QTimer::singleShot(0, [&] {
        auto* d = screen->findChild<ToolPickerDialog*>();
        ASSERT_NE(d, nullptr);
        d->toggle(QStringLiteral("emo-1"));
        d->toggle(QStringLiteral("mem-1"));
        d->findChild<QPushButton*>(QStringLiteral("solution-tool-picker-add"))->click();
    });
    screen->addStep();
    ASSERT_TRUE(waitUntil([&] { return screen->draft().steps.size() == 2; }));
    EXPECT_EQ(screen->draft().steps[0].step.toolId, QStringLiteral("mem-1"));
    const QStringList texts = composerShown(*screen);
    for (const char* text :
         {"编排工具（2）", "2 个步骤 · 低代码编排", "13 分钟", "2 项", "数字广度"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    screen->reorderStep(0, 2);
    EXPECT_EQ(screen->draft().steps[0].step.toolId, QStringLiteral("emo-1"));
}

TEST_F(ComposerScreenTest, BlockingIssuesStopThePublishBeforeAnyDialog) {
    login();
    auto screen = open();
    publishButton(*screen)->click();
    EXPECT_EQ(toasts, QStringList{QStringLiteral("存在阻断项，请先修正后再发布")});
    EXPECT_FALSE(screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog")));
    EXPECT_TRUE(server->requestsTo(kPublish).isEmpty());
}

TEST_F(ComposerScreenTest, TheServerDecidesWhoPublishesAndACodeVersionPublishesOnce) {
    login();
    auto screen = open();
    fill(*screen);
    // Cancelling sends nothing.
    QTimer::singleShot(0, [&] {
        waitUntil([&] {
            return screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
        });
        auto* d = screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    publishButton(*screen)->click();
    ASSERT_TRUE(waitUntil([&] {
        return !screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
    }));
    EXPECT_FALSE(screen->publishing());
    EXPECT_TRUE(server->requestsTo(kPublish).isEmpty());
    EXPECT_EQ(composerIssueTexts(screen->validation()->warnings),
              QStringList{QStringLiteral("尚未添加任何工具步骤")});

    server->injectFault(kPublish, {.delayMs = 400});
    publishButton(*screen)->click();
    confirmWhenAsked(*screen);
    ASSERT_TRUE(waitUntil([&] { return screen->publishing(); }));
    EXPECT_FALSE(publishButton(*screen)->isEnabled());
    EXPECT_TRUE(
        screen->findChild<QPushButton*>(QStringLiteral("solution-composer-validate"))->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !screen->publishing(); }));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("发布失败：无发布权限"));
    EXPECT_TRUE(publishButton(*screen)->isEnabled());

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    const QString published = publishAndConfirm(*screen);
    EXPECT_TRUE(published.startsWith(QStringLiteral("已发布：sol-"))) << published.toStdString();
    EXPECT_TRUE(published.endsWith(QStringLiteral("（v1.0.0）")));
    EXPECT_EQ(server->requestsTo(kPublish).last().body["version"]["supportedTimepoints"],
              solution::Json::array({"T2", "T0"}));
    EXPECT_EQ(publishAndConfirm(*screen), QStringLiteral("发布失败：方案编号与版本已存在"));
}

// The release note of "确认发布" is a field with a frame that shows under the theme, with the
// keyboard in it and elsewhere.
TEST_F(ComposerScreenTest, TheReleaseNoteIsAFramedField) {
    testing_support::AppThemeInstalled theme;
    auto screen = open();
    fill(*screen);
    QTimer::singleShot(0, [&] {
        waitUntil([&] {
            auto* d =
                screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
            return d && d->isVisible();
        });
        auto* d = screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
        auto* note =
            d->findChild<QPlainTextEdit*>(QStringLiteral("solution-composer-release-note"));
        ASSERT_TRUE(note);
        QTest::qWait(20);
        EXPECT_GE(testing_support::frameContrast(note), 40) << "with the keyboard in it";
        d->findChild<QPushButton*>(QStringLiteral("solution-composer-confirm"))->setFocus();
        QTest::qWait(20);
        EXPECT_GE(testing_support::frameContrast(note), 40) << "with the keyboard elsewhere";
        QTest::keyClick(d, Qt::Key_Escape);
    });
    publishButton(*screen)->click();
    ASSERT_TRUE(waitUntil([&] {
        return !screen->findChild<QDialog*>(QStringLiteral("solution-composer-confirm-dialog"));
    }));
}

TEST_F(ComposerScreenTest, RepliesWithoutAnIdFailAndWithoutAVersionSucceed) {
    login();
    const struct {
        const char* body;
        const char* toast;
    } cases[] = {
        {R"({"code":200,"data":{"solutionId":""}})", "发布失败：发布未返回有效的方案 ID"},
        {R"({"code":200,"data":{"solution":{}}})", "发布失败：发布未返回有效的方案 ID"},
        {R"({"code":200,"data":{"solutionId":"s-1"}})", "已发布：s-1（v）"},
        {R"({"code":200,"data":[1]})", "发布失败：Expected composer response map."},
    };
    auto screen = open();
    fill(*screen);
    for (const auto& c : cases) {
        server->injectFault(kPublish, {.body = QByteArray(c.body)});
        EXPECT_EQ(publishAndConfirm(*screen), QString::fromUtf8(c.toast)) << c.body;
    }
}

}  // namespace

namespace {

// Every kind of edit makes the composition unsaved work that the way out and the quit question
// name; only a publish that went through saves it.
TEST_F(ComposerScreenTest, EveryEditIsUnsavedWorkUntilItIsPublished) {
    const struct {
        const char* edit;
        std::function<void(SolutionComposerScreen&)> make;
    } edits[] = {
        {"name",
         [](SolutionComposerScreen& s) {
             QTest::keyClicks(s.findChild<QLineEdit*>(QStringLiteral("solution-composer-name")),
                              QStringLiteral("A"));
         }},
        {"code",
         [](SolutionComposerScreen& s) {
             QTest::keyClicks(s.findChild<QLineEdit*>(QStringLiteral("solution-composer-code")),
                              QStringLiteral("B"));
         }},
        {"description",
         [](SolutionComposerScreen& s) {
             QTest::keyClicks(
                 s.findChild<QPlainTextEdit*>(QStringLiteral("solution-composer-description")),
                 QStringLiteral("c"));
         }},
        {"version",
         [](SolutionComposerScreen& s) {
             QTest::keyClicks(s.findChild<QLineEdit*>(QStringLiteral("solution-composer-version")),
                              QStringLiteral("1"));
         }},
        {"scene", [](SolutionComposerScreen& s) { chip(s, "scene-research")->click(); }},
        {"timepoint", [](SolutionComposerScreen& s) { chip(s, "timepoint-T0")->click(); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        auto screen = open(fixtureCatalog());
        EXPECT_TRUE(framework::UnsavedWork::heldBy(screen.get()).isEmpty());
        e.make(*screen);
        EXPECT_EQ(framework::UnsavedWork::heldBy(screen.get()), QStringList{"方案编排"});
    }

    login();
    auto screen = open();
    fill(*screen);
    EXPECT_EQ(framework::UnsavedWork::pending(), QStringList{"方案编排"});
    EXPECT_EQ(publishAndConfirm(*screen), QStringLiteral("发布失败：无发布权限"));
    EXPECT_EQ(framework::UnsavedWork::pending(), QStringList{"方案编排"}) << "not published";
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_TRUE(publishAndConfirm(*screen).startsWith(QStringLiteral("已发布：")));
    EXPECT_TRUE(framework::UnsavedWork::pending().isEmpty());
}

}  // namespace
