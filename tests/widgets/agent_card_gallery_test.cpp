// The seeded agent run of the stand-in, family by family inside the result view, and whole inside
// the process and bar views, offscreen at the chat widths. Each view is written as a PNG into
// agent_card_gallery/ beside the test binary (or AGENT_CARD_GALLERY_DIR), to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QSet>
#include <QTest>

#include "agent/card_probe.h"
#include "devserver/fixtures/agent_run_fixtures.h"
#include "framework/theme/app_theme.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/agent_ready_message.h"
#include "widgets/agent/agent_process_bar.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/agent_process_timeline.h"
#include "widgets/agent/agent_response_card.h"
#include "widgets/agent/agent_result_card.h"
#include "widgets/agent/plan/plan_layout_card.h"
#include "widgets/markdown/custom/mermaid_diagrams.h"

namespace {

using models::AgentProcessMessage;

struct Family {
    const char* name;
    QStringList schemas;
    // Texts of the seeded content each view must show.
    QStringList shown;
};

const QList<Family>& families() {
    static const QList<Family> list = {
        {"clinical",
         {"CHIEF_COMPLAINT", "HIS_PRESENT", "HIS_PAST", "HIS_PERSONAL", "HIS_FAMILY", "HIS_ALLERGY",
          "HIS_MARITAL", "HIS_SURGERY", "HIS_MENSTRUAL", "GENERAL", "EMOTIONAL", "COGNITIVE",
          "BEHAVIORAL", "SELF_AWARENESS", "EXTEND_RECORD"},
         {"主诉", "询问消极观念的频率与计划", "母亲有抑郁症病史。", "阑尾切除术", "近两月经量减少",
          "体格检查"}},
        {"records",
         {"RECORD", "PROCESSED", "FIELDS", "ONSET", "DRUGS", "PSYCHOTHERAPIES", "PHYSICAL",
          "TREAT_PLAN"},
         {"现病史", "数据预处理", "字段过滤", "情绪低落伴失眠", "艾司西酞普兰片", "巩固期"}},
        {"history",
         {"HIS_BRIEF", "HIS_PROCESS", "HIS_DRUG", "HIS_EXAM"},
         {"社区医院就诊，予以助眠药物", "右佐匹克隆片", "PHQ-9"}},
        {"inquiry",
         {"INQUIRY_PROGRESS", "INQUIRY_TIPS", "INQUIRY_ADVICE", "EXAM_ADVICE"},
         {"风险评估", "以下方向尚未充分询问", "是否有具体计划", "甲状腺功能"}},
        {"expert",
         {"DIAGNOSIS", "SYMPTOMS", "SYNDROMES", "EXPERT_OPINION", "OUTLINES"},
         {"抑郁发作（中度）", "双相情感障碍", "失眠综合征", "建议完善双相筛查", "诊断要点"}},
        {"tms", {"TMS_SOLUTIONS", "TMS_OPERATIONS"}, {"左侧DLPFC", "运动阈值测定"}},
        {"consult",
         {"CONSULT_PROFILE", "CONSULT_REASON", "CONSULT_TARGET", "CONSULT_SYMPTOM", "CONSULT_PLAN"},
         {"公司职员", "工作调动", "恢复规律作息", "签署安全协议，告知危机热线"}},
        {"mdt", {"SPEAK", "MDT_REPORT"}, {"需关注自杀风险", "SSRI联合CBT", "每周评估自杀风险"}},
        {"learn",
         {"LEARN_INQUIRY_SCORE", "LEARN_INQUIRY_SUMMARY", "LEARN_INQUIRY_RECORD",
          "LEARN_CASE_FIVE_IDENTIFY_RECORD", "LEARN_CASE_RECORD", "CLINICAL_QUALITY_SCORE",
          "ORDER_DETECTION"},
         {"问诊评分", "五步识精评分", "病史采集", "病历质控评分", "剂量合理，无相互作用"}},
        {"report",
         {"DATA_INSIGHT", "USER_CLINICAL_INFO", "VISUAL_CHARTS", "SUMMARY", "REPORT",
          "HTP_IMAGE_SUMMARY", "HTP_PRELIMINARY_ANALYSIS_SUMMARY", "HTP_SUMMARY"},
         {"李某", "MZ20261218001", "门窗紧闭", "用笔轻", "最终报告"}},
        {"skill", {"SKILL_RECALLS"}, {"抑郁症评估流程", "自杀风险筛查"}},
        {"page",
         {"PAGE_LAYOUT", "PROFILE_LAYOUT"},
         {"患者数据看板", "评估记录", "以下为近期评估记录与趋势。", "患者画像"}},
        {"plan", {"PLAN_LAYOUT"}, {"四周随访计划", "评估与干预交替，逐周推进"}},
    };
    return list;
}

const QStringList kOutputEvents = {QStringLiteral("ObjectBoundEvent"),
                                   QStringLiteral("LlmResponseEvent")};

models::AgentReadyMessage seededRun() {
    const framework::Json messages = devserver::agentRunMessages(QStringLiteral("clinical_run"));
    models::AgentReadyMessage run = models::AgentReadyMessage::fromJson(messages.front());
    for (size_t i = 1; i < messages.size(); ++i) {
        run.append(AgentProcessMessage::fromJson(messages[i]));
    }
    return run;
}

QString galleryDir() {
    const QString dir = qEnvironmentVariableIsSet("AGENT_CARD_GALLERY_DIR")
                            ? qEnvironmentVariable("AGENT_CARD_GALLERY_DIR")
                            : QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("agent_card_gallery"));
    QDir().mkpath(dir);
    return dir;
}

void writePng(QWidget* view, const QString& name) {
    const QImage image = view->grab().toImage();
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    ASSERT_TRUE(image.save(QDir(galleryDir()).filePath(name + QStringLiteral(".png"))))
        << name.toStdString();
}

bool carriesOutput(const AgentProcessMessage& event) {
    return kOutputEvents.contains(event.eventType) && !event.schema.isEmpty() &&
           (event.dataAs<models::ObjectBound>() || event.dataAs<models::LlmResponse>());
}

// The flowchart sources anywhere in a message.
void collectFlowcharts(const framework::Json& value, QStringList& sources) {
    if (value.is_object()) {
        const auto code = value.find("code");
        if (value.value("schemaName", "") == "MERMAID" && code != value.end() &&
            code->is_string() && code->get<std::string>().starts_with("flowchart")) {
            sources << QString::fromStdString(code->get<std::string>());
        }
    }
    if (value.is_structured()) {
        for (const framework::Json& child : value) collectFlowcharts(child, sources);
    }
}

// Lays the view out once every seeded flowchart is laid out by the diagram worker, so that the
// picture shows the drawn diagram.
void settle(QWidget* view, int width) {
    static const QStringList flowcharts = [] {
        QStringList sources;
        collectFlowcharts(devserver::agentRunMessages(QStringLiteral("clinical_run")), sources);
        return sources;
    }();
    agent_cards_test::layOut(view, width);
    for (const QString& source : flowcharts) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return widgets::MermaidDiagrams::instance().diagram(source) != nullptr; }));
    }
    QApplication::processEvents();
    agent_cards_test::layOut(view, width);
}

// The pictures show the application's look: its theme is installed for the suite and the
// platform's palette, font and style sheet come back afterwards.
class AgentCardGallery : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        saved() = {QApplication::palette(), QApplication::font(), qApp->styleSheet()};
        framework::AppTheme::instance().install(framework::Brightness::Light);
    }
    static void TearDownTestSuite() {
        QApplication::setPalette(saved().palette);
        QApplication::setFont(saved().font);
        qApp->setStyleSheet(saved().styleSheet);
    }

private:
    struct Look {
        QPalette palette;
        QFont font;
        QString styleSheet;
    };
    static Look& saved() {
        static Look look;
        return look;
    }
};

TEST_P(AgentCardGallery, EachFamilyShowsItsSeededOutputsInTheResultView) {
    const int width = GetParam();
    const models::AgentReadyMessage run = seededRun();
    ASSERT_TRUE(run.goalAchieved);

    QSet<QString> covered;
    for (const Family& family : families()) {
        SCOPED_TRACE(family.name);
        QList<AgentProcessMessage> events;
        for (const AgentProcessMessage& event : run.processes) {
            if (carriesOutput(event) && family.schemas.contains(event.schema)) events << event;
        }
        for (const QString& schema : family.schemas) {
            const bool seeded = std::any_of(events.begin(), events.end(),
                                            [&](const auto& e) { return e.schema == schema; });
            EXPECT_TRUE(seeded) << "the run seeds no " << schema.toStdString();
            covered.insert(schema);
        }

        widgets::AgentResultCard card(events, width, nullptr, kOutputEvents);
        settle(&card, width);
        EXPECT_EQ(card.records().size(), events.size());
        const auto responses = card.findChildren<widgets::AgentResponseCard*>();
        EXPECT_EQ(responses.size(), events.size());
        for (const widgets::AgentResponseCard* response : responses) {
            EXPECT_FALSE(response->isEmpty()) << "an output without its card";
        }
        const QString texts = agent_cards_test::shownTexts(&card).join(u'\n');
        for (const QString& text : family.shown) {
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        }
        writePng(&card, QStringLiteral("%1_%2").arg(QLatin1StringView(family.name)).arg(width));

        // The plan's second tab: its weeks, the first one open.
        // The cards have no meta-object of their own, so findChild cannot tell them apart.
        widgets::PlanLayoutCard* plan = nullptr;
        for (QWidget* child : card.findChildren<QWidget*>()) {
            if (!plan) plan = dynamic_cast<widgets::PlanLayoutCard*>(child);
        }
        if (plan) {
            plan->setTabIndex(1);
            settle(&card, width);
            const QString weeks = agent_cards_test::shownTexts(&card).join(u'\n');
            for (const char* text : {"第1周", "建立治疗联盟", "PHQ-9 复评", "第4周"}) {
                EXPECT_TRUE(weeks.contains(QString::fromUtf8(text))) << text;
            }
            writePng(&card, QStringLiteral("plan_weeks_%1").arg(width));
        }
    }

    for (const AgentProcessMessage& event : run.processes) {
        if (carriesOutput(event)) {
            EXPECT_TRUE(covered.contains(event.schema))
                << "no family shows " << event.schema.toStdString();
        }
    }
}

TEST_P(AgentCardGallery, TheWholeRunShowsInTheProcessAndBarViews) {
    const int width = GetParam();
    const models::AgentReadyMessage run = seededRun();

    widgets::AgentProcessCard process(run.processes, width);
    settle(&process, width);
    EXPECT_FALSE(process.isEmptyState());
    EXPECT_FALSE(process.running());
    EXPECT_EQ(process.tiles().size(), widgets::AgentProcessCard::kMaxTiles);
    writePng(&process, QStringLiteral("process_%1").arg(width));

    // The bar of the run while it was running: up to its last event that has a tile. The finished
    // run ends with an event that has none, where the bar waits.
    QList<AgentProcessMessage> running = run.processes;
    while (!running.isEmpty() &&
           !widgets::AgentProcessTimelinePresenter::fromMessage(running.last())) {
        running.removeLast();
    }
    ASSERT_FALSE(running.isEmpty());
    widgets::AgentProcessController controller;
    widgets::AgentProcessBar bar(&controller, &running);
    settle(&bar, width);
    EXPECT_FALSE(bar.showsWaiting());
    EXPECT_FALSE(bar.tileText().isEmpty());
    writePng(&bar, QStringLiteral("bar_%1").arg(width));

    bar.setProcesses(&run.processes);
    EXPECT_TRUE(bar.showsWaiting());
}

INSTANTIATE_TEST_SUITE_P(ChatWidths, AgentCardGallery, ::testing::Values(800, 1280));

}  // namespace
