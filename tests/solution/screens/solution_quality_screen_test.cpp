#include "solution/screens/solution_quality_screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "solution/screens/solution_quality_action.h"
#include "solution/screens/solution_quality_detail.h"
#include "solution/ui/solution_controls.h"
#include "solution_test_host.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using solution::Json;
using solution::QualityAssessment;
using solution::QualityRiskLevel;
using solution::QualityStatus;
using solution::QualityWorkbench;
using solution::SolutionQualityScreen;

constexpr const char* kQuality = "/workbench/queryDigitalSolutionQuality";

QualityAssessment assessment(const char* json) {
    return QualityAssessment::fromJson(Json::parse(json));
}

TEST(QualityDerivations, RiskComesFromTheIssuesAloneAndMemberLabelsFallBack) {
    struct Case {
        const char* json;
        QualityRiskLevel risk;
        const char* label;
    };
    const Case cases[] = {
        {R"({"qualityId":"a","targetId":"t","status":"passed","calculatedAt":0,
             "issues":[{"ruleCode":"R","message":"m","severity":"warning"},{"ruleCode":"R","message":"m","severity":"blocking"}],"memberName":" 张三 "})",
         QualityRiskLevel::high, "张三"},
        {R"({"qualityId":"a","targetId":"t","status":"passed","calculatedAt":0,
             "issues":[{"ruleCode":"R","message":"m","severity":"info"},{"ruleCode":"R","message":"m","severity":"warning"}],"memberCode":"  C7 "})",
         QualityRiskLevel::medium, "被试 C7"},
        {R"({"qualityId":"a","targetId":"t","status":"uninterpretable","calculatedAt":0,
             "issues":[],"memberCode":"  ","memberId":42})",
         QualityRiskLevel::low, "成员 #42"},
        {R"({"qualityId":"a","targetId":"s-9","scope":"session","status":"passed",
             "calculatedAt":0,"issues":[{"ruleCode":"R","message":"m","severity":"info"},{"ruleCode":"R","message":"m","severity":"unknown"}]})",
         QualityRiskLevel::low, "会话 · s-9"},
    };
    for (const Case& c : cases) {
        const QualityAssessment a = assessment(c.json);
        EXPECT_EQ(solution::deriveQualityRisk(a), c.risk) << c.json;
        EXPECT_EQ(solution::qualityMemberLabel(a), QString::fromUtf8(c.label)) << c.json;
    }
}

TEST(QualityDerivations, RuleDescriptionsMatchExactlyElseTheCodeItself) {
    EXPECT_EQ(solution::qualityRuleDescription("QC-ALL-SESSION-01"),
              QStringLiteral("会话异常终止，数据不完整"));
    EXPECT_EQ(solution::qualityRuleDescription("QC-TOL-VIOLATION-01"),
              QStringLiteral("违规移动比例过高，执行功能指标解释需谨慎"));
    EXPECT_EQ(solution::qualityRuleDescription("qc-all-session-01"),
              QStringLiteral("qc-all-session-01"));
    EXPECT_EQ(solution::qualityRuleDescription(QString()), QString());
}

TEST(QualityDerivations, DeviceSummaryReadsEachShape) {
    struct Case {
        const char* input;
        QStringList expected;  // label=value
    };
    const Case cases[] = {
        {R"({"device":{"deviceName":"iPad","firmwareVersion":3}})", {"设备=iPad", "版本=3"}},
        {R"({"device":"Pad-7","toolId":"tool-1"})", {"设备=Pad-7"}},
        {R"({"toolId":"tool-1"})", {"工具=tool-1"}},
        {R"({"device":null,"deviceProfile":{"model":"M2","version":"1.2"}})",
         {"设备=M2", "版本=1.2"}},
        {R"({"device":{"name":"","deviceName":"skipped"},"toolId":"tool-2"})", {"工具=tool-2"}},
        {R"({"device":{"version":"9"},"toolId":"tool-3"})", {"版本=9", "工具=tool-3"}},
        {R"({"device":12,"toolId":""})", {}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const auto& [label, value] : solution::qualityDeviceSummary(Json::parse(c.input)))
            got << label + "=" + value;
        EXPECT_EQ(got, c.expected) << c.input;
    }
}

TEST(QualityDerivations, SourceRecordsTakeTheFirstPresentKeyAndSkipUnreadableMaps) {
    struct Case {
        const char* input;
        QStringList ids;
        int skipped = 0;
    };
    const Case cases[] = {
        {R"({"sourceRecords":null,"records":[{"recordType":"trial","recordId":"r1","available":true}]})",
         {"r1"}},
        {R"({"sourceRecords":"text","records":[{"recordId":"r1"}]})", {}},
        {R"({"sourceRecordReferences":[{"recordId":"a"},7,{"recordId":3},{"recordId":"b"}]})",
         {"a", "b"},
         1},
        {R"({"records":[{"recordId":"c","available":"yes"}]})", {}, 1},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        const auto read = solution::qualitySourceRecords(Json::parse(c.input));
        for (const auto& ref : read.records) ids << ref.recordId;
        EXPECT_EQ(ids, c.ids) << c.input;
        EXPECT_EQ(read.skipped, c.skipped) << c.input;
    }
}

QStringList qualityTexts(const QWidget& root) {
    QStringList out;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&root)) continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const auto* button = qobject_cast<const QPushButton*>(w);
        const auto* pill = dynamic_cast<const solution::StatusPill*>(w);
        const QString text = label    ? label->text()
                             : button ? button->text()
                             : pill   ? pill->label()
                                      : QString();
        if (!text.isEmpty()) out << text;
    }
    return out;
}

// Twenty assessments: every third blocking, every fourth "uninterpretable" without issues,
// target ids "S-00".."S-19" in upper case.
QByteArray twentyAssessments(int count = 20, int firstId = 0) {
    Json list = Json::array();
    for (int i = firstId; i < firstId + count; ++i) {
        Json a = {
            {"qualityId", QStringLiteral("qc-%1").arg(i, 4, 10, QLatin1Char('0')).toStdString()},
            {"scope", "session"},
            {"targetId", QStringLiteral("S-%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
            {"status", i % 4 == 0 ? "uninterpretable" : "passed"},
            {"calculatedAt", 1735689600000LL + i * 60000LL},
            {"memberName", "成员" + std::to_string(i)}};
        Json issues = Json::array();
        if (i % 4 != 0 && i % 3 == 0)
            issues.push_back({{"ruleCode", "R"}, {"severity", "blocking"}, {"message", "m"}});
        a["issues"] = issues;
        list.push_back(a);
    }
    return QByteArray::fromStdString(list.dump());
}

class SolutionQualityScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        host = std::make_unique<solution_testing::TestHost>(dioClient);
    }

    static solution::QualityQuery groupQuery(qint64 group = 7) {
        solution::QualityQuery query;
        query.scope = solution::QualityScope::group;
        query.projectId = 1;
        query.groupId = group;
        return query;
    }

    std::unique_ptr<SolutionQualityScreen> open(solution::QualityQuery query = groupQuery(),
                                                int width = 1280, bool handling = false) {
        auto screen =
            std::make_unique<SolutionQualityScreen>(host->host, handling, std::move(query));
        screen->resize(width, 800);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }
    static bool settled(const SolutionQualityScreen& screen) {
        return QTest::qWaitFor([&] { return !screen.workbench()->loading(); }, 10000);
    }
    static QStringList cardIds(const QWidget& screen) {
        QStringList out;
        for (QWidget* w : screen.findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.startsWith(QLatin1String("solution-quality-card-")) && w->isVisibleTo(&screen))
                out << name.mid(22);
        }
        return out;
    }
    static QString countLine(const QWidget& screen) {
        for (auto* label : screen.findChildren<QLabel*>(QStringLiteral("solution-quality-count")))
            if (label->isVisibleTo(&screen)) return label->text();
        return {};
    }
    static void choose(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    std::unique_ptr<solution_testing::TestHost> host;
};

TEST_F(SolutionQualityScreenTest, FirstFrameEmptyThenSpinnerThenTilesCardsAndTheFirstSelected) {
    server->injectFault(kQuality, {.delayMs = 300});
    auto before = std::make_unique<SolutionQualityScreen>(host->host, false, groupQuery());
    EXPECT_TRUE(qualityTexts(*before).contains(QStringLiteral("当前项目组暂无质控记录")));
    before.reset();
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->workbench()->loading(); }));
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("solution-progress")));
    ASSERT_TRUE(settled(*screen));
    const auto& w = *screen->workbench();
    ASSERT_EQ(w.assessments().size(), 10);
    EXPECT_EQ(countLine(*screen), QStringLiteral("共 10 条"));
    EXPECT_EQ(cardIds(*screen).size(), 6);
    ASSERT_TRUE(w.selected());
    EXPECT_EQ(w.selected()->qualityId, w.assessments().first().qualityId);
    const QStringList shown = qualityTexts(*screen);
    for (const char* text : {"方案质控", "质控记录", "总质控", "建议补测", "质控详情", "患者与方案",
                             "执行摘要", "设备信息", "追溯入口", "第 1 / 2 页 · 每页 6 条",
                             "iPad Pro", "17.2", "原始数据已归档", "规则：QC-LOCAL-CUSTOM-01"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    const auto requests = server->requestsTo(QString::fromLatin1(kQuality));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().body.dump(), R"({"scope":"group","projectId":1,"groupId":7})");
}

TEST_F(SolutionQualityScreenTest, TheFilterRowStartsAtThePanelsLeftMargin) {
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    auto* status = screen->findChild<QComboBox*>(QStringLiteral("solution-quality-status"));
    ASSERT_TRUE(status);
    ASSERT_TRUE(status->isVisibleTo(screen.get()));
    // The 24-pixel margin of the panel, where the summary tiles start too.
    EXPECT_EQ(status->mapTo(screen.get(), QPoint(0, 0)).x(), 24);
}

TEST_F(SolutionQualityScreenTest, FiltersSearchAndPagesWorkOnTheLoadedList) {
    server->injectFault(kQuality, {.body = twentyAssessments(), .times = -1});
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    auto& w = *screen->workbench();
    ASSERT_EQ(w.assessments().size(), 20);
    EXPECT_EQ(countLine(*screen), QStringLiteral("共 20 条"));
    EXPECT_EQ(w.totalPages(), 4);
    w.nextPage();
    EXPECT_EQ(w.page(), 2);

    // Passed ones: 15 of 20.
    choose(screen->findChild<QComboBox*>(QStringLiteral("solution-quality-status")),
           QStringLiteral("通过"));
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(countLine(*screen), QStringLiteral("15 / 20 条"));
    EXPECT_EQ(w.totalPages(), 3);
    w.nextPage();
    w.nextPage();
    EXPECT_EQ(cardIds(*screen).size(), 3);

    // High risk: the blocking ones (3, 6, 9, 15, 18), never the issue-free uninterpretable ones.
    choose(screen->findChild<QComboBox*>(QStringLiteral("solution-quality-status")),
           QStringLiteral("全部状态"));
    choose(screen->findChild<QComboBox*>(QStringLiteral("solution-quality-risk")),
           QStringLiteral("高风险"));
    QStringList high;
    for (const auto& a : w.filtered()) high << a.targetId;
    EXPECT_EQ(high, (QStringList{"S-03", "S-06", "S-09", "S-15", "S-18"}));
    // The tiles still count every loaded assessment.
    EXPECT_EQ(w.counts()[0], 20);
    EXPECT_EQ(w.counts()[4], 5);

    // Lower case finds upper-case targets; blanks around are ignored; names are not searched.
    choose(screen->findChild<QComboBox*>(QStringLiteral("solution-quality-risk")),
           QStringLiteral("全部风险"));
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("solution-quality-search"));
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral(" s-1"));
    EXPECT_EQ(w.filteredCount(), 10);
    EXPECT_TRUE(search->hasFocus());
    search->setText(QStringLiteral("QC-0007 "));
    EXPECT_EQ(w.filteredCount(), 1);
    search->setText(QStringLiteral("成员3"));
    EXPECT_EQ(w.filteredCount(), 0);
    EXPECT_TRUE(qualityTexts(*screen).contains(QStringLiteral("没有符合筛选条件的质控记录")));
    // The hidden selection keeps its detail, and no card is highlighted.
    EXPECT_TRUE(qualityTexts(*screen).contains(QStringLiteral("质控详情")));
}

TEST_F(SolutionQualityScreenTest, SearchIgnoresCaseBeyondAsciiInTargetAndQualityIds) {
    Json list = Json::array();
    for (const char* id : {"ÄRZTE-Σ1", "straße-2", "𐐀-DESERET", "plain-4"}) {
        list.push_back({{"qualityId", std::string("qc-") + id},
                        {"targetId", std::string("T-") + id},
                        {"status", "passed"},
                        {"calculatedAt", 0},
                        {"issues", Json::array()}});
    }
    server->injectFault(kQuality, {.body = QByteArray::fromStdString(list.dump())});
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    auto& w = *screen->workbench();
    ASSERT_EQ(w.assessments().size(), 4);
    const struct {
        const char* term;
        QStringList targets;
    } cases[] = {
        {"ärzte-σ", {"T-ÄRZTE-Σ1"}},
        {"ÄRZTE-ς1", {"T-ÄRZTE-Σ1"}},  // final sigma folds as sigma does
        {"STRASSE", {}},               // folding keeps one letter for one
        {"STRAßE-2", {"T-straße-2"}},
        {"𐐨-deseret", {"T-𐐀-DESERET"}},
        {"QC-P", {"T-plain-4"}},
        {"t-", {"T-ÄRZTE-Σ1", "T-straße-2", "T-𐐀-DESERET", "T-plain-4"}},
    };
    for (const auto& c : cases) {
        w.setSearch(QString::fromUtf8(c.term));
        QStringList found;
        for (const auto& a : w.filtered()) found << a.targetId;
        EXPECT_EQ(found, c.targets) << c.term;
    }
}

TEST_F(SolutionQualityScreenTest, ReloadsKeepOrReplaceTheSelectionAndClampThePage) {
    server->injectFault(kQuality, {.body = twentyAssessments()});
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    auto& w = *screen->workbench();
    w.select(w.assessments()[13]);
    w.nextPage();
    w.nextPage();
    ASSERT_EQ(w.page(), 3);

    // Ids 10..14 remain: qc-0013 stays selected though it moved, the page falls to 1.
    server->injectFault(kQuality, {.body = twentyAssessments(5, 10)});
    screen->findChild<QToolButton*>(QStringLiteral("solution-quality-refresh"))->click();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.selected()->qualityId, QStringLiteral("qc-0013"));

    // Gone: the first loaded one is selected.
    server->injectFault(kQuality, {.body = twentyAssessments(3, 0)});
    w.load();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(w.selected()->qualityId, QStringLiteral("qc-0000"));

    // A failed reload keeps everything under the stale banner.
    server->injectFault(kQuality, {.httpStatus = 500});
    w.load();
    ASSERT_TRUE(settled(*screen));
    EXPECT_EQ(w.assessments().size(), 3);
    EXPECT_TRUE(qualityTexts(*screen).contains(QStringLiteral("刷新失败，以下仍显示上一次结果")));

    // The same scope does not reload; another group does.
    const auto before = server->requestsTo(QString::fromLatin1(kQuality)).size();
    screen->setQuery(groupQuery());
    EXPECT_EQ(server->requestsTo(QString::fromLatin1(kQuality)).size(), before);
    screen->setQuery(groupQuery(8));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo(QString::fromLatin1(kQuality)).size() == before + 1; }));
}

TEST_F(SolutionQualityScreenTest, OnlyTheLatestLoadIsShownWhateverOrderRepliesCome) {
    server->injectFault(kQuality, {.body = twentyAssessments(2, 0), .delayMs = 600});
    server->injectFault(kQuality, {.body = twentyAssessments(4, 0), .after = 1});
    auto screen = open();
    auto& w = *screen->workbench();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.loading(); }));
    w.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.loading(); }, 10000));
    EXPECT_EQ(w.assessments().size(), 4);
    QTest::qWait(800);
    EXPECT_EQ(w.assessments().size(), 4);
}

TEST_F(SolutionQualityScreenTest, AFailedFirstLoadOffersARetry) {
    server->injectFault(kQuality, {.httpStatus = 500});
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qualityTexts(*screen).contains(QStringLiteral("质控加载失败")); }, 10000));
    for (auto* button : screen->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(screen.get())) button->click();
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen->workbench()->assessments().size() == 10; }, 10000));
}

TEST(QualityMasterDetail, ListStandsAboveTheDetailBelow900Pixels) {
    for (int width : {899, 900}) {
        QWidget list;
        QWidget detail;
        solution::SolutionMasterDetail area(&list, &detail, 380, 280);
        area.resize(width, 700);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        EXPECT_EQ(area.wide(), width >= 900) << width;
        if (area.wide()) {
            EXPECT_EQ(list.width(), 380);
        } else {
            EXPECT_EQ(list.height(), 280);
            EXPECT_EQ(list.width(), width);
        }
        list.setParent(nullptr);
        detail.setParent(nullptr);
    }
}

TEST_F(SolutionQualityScreenTest, DetailOfABlockingAssessment) {
    const QByteArray body = R"([{"qualityId":"qc-blocking-12","scope":"tool","targetId":"T-1",
        "status":"passed","ruleVersion":"","calculatedAt":0,"memberGender":2,"memberAge":35,
        "memberCode":"  ","sessionId":"sess-abcdef-1234","timepoint":"T0",
        "issues":[{"ruleCode":"QC-ALL-TOOFAST-01","severity":"blocking","message":"",
                   "observedValue":18.25,"threshold":15},
                  {"ruleCode":"X-1","severity":"info","message":"自定义"}],
        "inputSummary":{"device":{"name":"iPad","version":"17"},
                        "records":[{"recordType":"trial","recordId":"r-1","available":false}]}}])";
    server->injectFault(kQuality, {.body = body});
    auto screen = open();
    ASSERT_TRUE(settled(*screen));
    const QStringList shown = qualityTexts(*screen);
    for (const char* text : {"存在阻断性问题或不可解释结果，不可作为通过结论，须处理后方可采信。",
                             "规则：QC-ALL-TOOFAST-01",
                             "过快反应比例超过 15%，可能存在抢答行为",
                             "18.3",
                             "15.0",
                             "观测值",
                             "阈值",
                             "设备：",
                             "iPad",
                             "版本：",
                             "17",
                             "trial · r-1",
                             "不可追溯",
                             "#qc-block",
                             "未指定",
                             "不可解释",
                             "35 岁",
                             "女",
                             "#sess-abc",
                             "T0",
                             "质控结果（2）",
                             "自定义",
                             "X-1",
                             "2 项问题（含阻断）",
                             "高风险",
                             "阻断",
                             "提示"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    // The blank member code is shown as received.
    EXPECT_TRUE(shown.contains(QStringLiteral("  ")));
}

// Handling: the section only with the switch on and the right granted; the dialog checks the
// reason, shows the submission and always ends in the retry message, since nothing records it.
class QualityHandlingTest : public SolutionQualityScreenTest {
protected:
    static constexpr const char* kTwo = R"([
        {"qualityId":"qc-handling-with-a-very-long-id-0001","scope":"session","targetId":"S-1",
         "status":"retest_recommended","calculatedAt":0,"issues":[]},
        {"qualityId":"qc-2","scope":"session","targetId":"S-2","status":"caution","calculatedAt":0,
         "issues":[{"ruleCode":"A","severity":"info","message":"第一条"},
                   {"ruleCode":"B","severity":"blocking","message":"第二条"}]}])";

    std::unique_ptr<SolutionQualityScreen> openHandling(
        solution::QualityQuery query = groupQuery()) {
        server->injectFault(kQuality, {.body = kTwo});
        auto screen = open(std::move(query), 1280, true);
        EXPECT_TRUE(settled(*screen));
        return screen;
    }
    // The shown one: a replaced detail waits for its deletion hidden.
    static QPushButton* button(const QWidget& root, const char* name) {
        for (auto* b : root.findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->isVisibleTo(&root)) return b;
        return nullptr;
    }
    static solution::QualityActionDialog* openDialog(SolutionQualityScreen& screen) {
        QPushButton* handle = button(screen, "solution-quality-handle");
        if (!handle) return nullptr;
        QTest::mouseClick(handle, Qt::LeftButton);
        solution::QualityActionDialog* dialog = nullptr;
        testing_support::waitUntil([&] {
            dialog = screen.findChild<solution::QualityActionDialog*>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    int toasts() const { return _toasts; }
    void SetUp() override {
        SolutionQualityScreenTest::SetUp();
        _handle = framework::Application::on(
            framework::EventType::toast,
            [this](const QVariant& text) {
                if (text.toString() == QStringLiteral("质控处理已提交")) ++_toasts;
            },
            true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, _handle);
        SolutionQualityScreenTest::TearDown();
    }

private:
    int _toasts = 0;
    framework::EventBus::Handle _handle{};
};

TEST_F(QualityHandlingTest, TheSectionNeedsTheSwitchAndTheRight) {
    struct Case {
        const char* what;
        bool handling;
        bool granted;
        bool shown;
    } cases[] = {{"switched off, granted", false, true, false},
                 {"switched on, refused", true, false, false},
                 {"switched on, granted", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->rights->refused.clear();
        if (!c.granted)
            host->rights->refused.insert(int(solution::SolutionCapability::handleQuality));
        server->injectFault(kQuality, {.body = kTwo});
        auto screen = open(groupQuery(), 1280, c.handling);
        ASSERT_TRUE(settled(*screen));
        EXPECT_EQ(button(*screen, "solution-quality-handle") != nullptr, c.shown);
        EXPECT_EQ(
            qualityTexts(*screen).contains(QStringLiteral(
                "对该质控记录进行处理（接受补测建议或忽略并说明），处理需填写原因并记录审计。")),
            c.shown);
    }
}

TEST_F(QualityHandlingTest, ReasonCheckSubmittingStateAndTheRetryMessage) {
    auto screen = openHandling();
    solution::QualityActionDialog* dialog = openDialog(*screen);
    ASSERT_NE(dialog, nullptr);
    const QStringList shown = qualityTexts(*dialog);
    EXPECT_TRUE(shown.contains(QStringLiteral("质控记录：#qc-handling-with-a-very-long-id-0001")));
    EXPECT_TRUE(shown.contains(QStringLiteral("当前状态：建议补测")));
    auto* reason = dialog->findChild<QPlainTextEdit*>("solution-quality-action-reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(dialog->focusWidget(), reason);
    auto* error = dialog->findChild<QLabel*>("solution-quality-action-error");

    QTest::keyClicks(reason, QStringLiteral("   "));
    QTest::mouseClick(button(*dialog, "solution-quality-action-accept"), Qt::LeftButton);
    EXPECT_EQ(error->text(), QStringLiteral("请填写处理原因"));
    EXPECT_TRUE(error->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->submitting());
    QTest::keyClicks(reason, QStringLiteral("x"));
    EXPECT_FALSE(error->isVisibleTo(dialog)) << "typing clears the message at once";

    for (const char* action :
         {"solution-quality-action-accept", "solution-quality-action-ignore"}) {
        SCOPED_TRACE(action);
        QTest::mouseClick(button(*dialog, action), Qt::LeftButton);
        EXPECT_TRUE(dialog->submitting());
        EXPECT_FALSE(reason->isEnabled());
        for (const char* name : {"solution-quality-action-cancel", "solution-quality-action-ignore",
                                 "solution-quality-action-accept"})
            EXPECT_FALSE(button(*dialog, name)->isEnabled()) << name;
        ASSERT_TRUE(testing_support::waitUntil([&] { return !dialog->submitting(); }));
        EXPECT_EQ(error->text(), QStringLiteral("质控处理失败，可重试"));
        EXPECT_EQ(reason->toPlainText(), QStringLiteral("   x"));
        EXPECT_TRUE(reason->isEnabled());
        EXPECT_TRUE(button(*dialog, "solution-quality-action-accept")->isEnabled());
    }
    QTest::mouseClick(button(*dialog, "solution-quality-action-cancel"), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !screen->findChild<solution::QualityActionDialog*>(); }));
    EXPECT_EQ(toasts(), 0);
}

TEST_F(QualityHandlingTest, WithoutAGroupTheSubmissionFailsTheSameWay) {
    solution::QualityQuery query = groupQuery();
    query.groupId.reset();
    auto screen = openHandling(query);
    solution::QualityActionDialog* dialog = openDialog(*screen);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->findChild<QPlainTextEdit*>(), QStringLiteral("why"));
    QTest::mouseClick(button(*dialog, "solution-quality-action-ignore"), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !dialog->submitting(); }));
    EXPECT_EQ(dialog->error(), QStringLiteral("质控处理失败，可重试"));
}

TEST_F(QualityHandlingTest, EscapeOrAClickBesideClosesWithoutASnack) {
    auto screen = openHandling();
    // The second assessment names its first issue, whatever the severities after it.
    for (QWidget* w : screen->findChildren<QWidget*>(QStringLiteral("solution-quality-card-qc-2")))
        QTest::keyClick(w, Qt::Key_Return);
    struct Case {
        const char* what;
        std::function<void(solution::QualityActionDialog*)> close;
    } cases[] = {
        {"escape", [](solution::QualityActionDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"a click beside",
         [](solution::QualityActionDialog* d) {
             ASSERT_TRUE(d->isBarrierDismissible());
             QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solution::QualityActionDialog* dialog = openDialog(*screen);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(qualityTexts(*dialog).contains(QStringLiteral("主要问题：第一条")));
        // A click inside the dialog's own box keeps it open.
        QTest::mouseClick(dialog->panel(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(dialog->isVisible());
        c.close(dialog);
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return !screen->findChild<solution::QualityActionDialog*>(); }));
    }
    EXPECT_EQ(toasts(), 0);
}

}  // namespace
