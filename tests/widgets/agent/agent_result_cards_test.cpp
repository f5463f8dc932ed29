#include <gtest/gtest.h>

#include <QScrollArea>

#include "agent_run_test_events.h"
#include "card_probe.h"
#include "models/agent/bench/bench_updates.h"
#include "models/agent/diagnosis/diagnosis_and_diff.h"
#include "models/agent/onset/onset_process_details.h"
#include "models/agent/record/record_generate_result.h"
#include "models/agent/symptom/symptom_details.h"
#include "models/agent/tms/tms_operations.h"
#include "models/agent/tms/tms_solutions.h"
#include "widgets/agent/agent_response_card.h"
#include "widgets/agent/agent_result_card.h"
#include "widgets/agent/clinical/record_table_cards.h"
#include "widgets/agent/common/record_table.h"
#include "widgets/agent/expert/expert_cards.h"
#include "widgets/agent/tms/tms_cards.h"

namespace {

using namespace agent_cards_test;
using framework::Json;
using models::AgentProcessMessage;
using models::AgentSchema;
using widgets::AgentResponseCard;
using widgets::AgentResultCard;

AgentProcessMessage section(const char* title) {
    return processEvent(
        "LlmResponseEvent",
        {{"response", {{"title", title}, {"content", "内容"}, {"references", Json::array()}}}},
        "RECORD");
}

AgentProcessMessage insight(const char* content) {
    return boundEvent({{"response", {{"content", content}}}});
}

// The cards of one class (by dynamic type: the family cards carry no meta-object of their own).
template <class Card>
int countOf(const QWidget* root) {
    int count = 0;
    for (const QWidget* child : root->findChildren<QWidget*>()) {
        if (dynamic_cast<const Card*>(child)) ++count;
    }
    return count;
}

QStringList sectionTitles(const QList<AgentProcessMessage>& records) {
    QStringList titles;
    for (const auto& record : records) {
        const auto* response = record.dataAs<models::LlmResponse>();
        const auto* section =
            response ? response->schema->as<models::RecordGenerateResult>() : nullptr;
        titles << (section ? section->title : record.eventType);
    }
    return titles;
}

TEST(AgentResultCardTest, KeepsTheBoundOutputsInArrivalOrder) {
    AgentResultCard empty({}, 800, nullptr);
    EXPECT_TRUE(empty.findChildren<AgentResponseCard*>().isEmpty());

    const QList<AgentProcessMessage> run = {requestEvent(), insight("第一"), goalEvent(),
                                            boundEvent("not an object"), insight("第二")};
    AgentResultCard card(run, 800, nullptr);
    layOut(&card, 800);
    const auto cards = card.findChildren<AgentResponseCard*>();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(shownTexts(cards[0]).contains(QStringLiteral("第一")));
    EXPECT_TRUE(shownTexts(cards[1]).contains(QStringLiteral("第二")));
    EXPECT_EQ(cards[1]->y() - (cards[0]->y() + cards[0]->height()), 4);
    EXPECT_EQ(card.records().size(), 3);  // the empty payload is kept but shows nothing
}

TEST(AgentResultCardTest, ReadsANewListButNotTheSameOneGrown) {
    QList<AgentProcessMessage> run = {insight("一")};
    AgentResultCard card(run, 800, nullptr);
    run << insight("二");
    card.setProcesses(run);
    EXPECT_EQ(card.records().size(), 1);
    const QList<AgentProcessMessage> other = run;
    card.setProcesses(other);
    EXPECT_EQ(card.records().size(), 2);
}

TEST(AgentResultCardTest, OrdersRunsOfRecordSectionsByTheRecordOrder) {
    const QStringList filter = {QStringLiteral("LlmResponseEvent"),
                                QStringLiteral("ObjectBoundEvent")};
    AgentResultCard four({section("既往史"), section("主诉"), section("其他"), section("诊断")},
                         800, nullptr, filter);
    EXPECT_EQ(sectionTitles(four.records()), (QStringList{"其他", "诊断", "主诉", "既往史"}));

    AgentResultCard split(
        {section("既往史"), section("主诉"), insight("x"), section("其他"), section("诊断")}, 800,
        nullptr, filter);
    EXPECT_EQ(sectionTitles(split.records()),
              (QStringList{"主诉", "既往史", "ObjectBoundEvent", "其他", "诊断"}));

    // With the default filter no record takes part in ordering.
    AgentResultCard byDefault({section("既往史"), section("主诉")}, 800, nullptr);
    EXPECT_TRUE(byDefault.records().isEmpty());
}

TEST(AgentResponseCardTest, ListOutputsNeedTheirList) {
    models::SymptomDetails symptoms;
    EXPECT_TRUE(AgentResponseCard(AgentSchema::of(symptoms), 800, nullptr).isEmpty());
    symptoms.details.resize(3);
    for (auto& d : symptoms.details) d.name = QStringLiteral("失眠");
    AgentResponseCard shown(AgentSchema::of(symptoms), 800, nullptr);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shownTexts(&shown).contains(QStringLiteral("症状")));
    EXPECT_EQ(countOf<widgets::SymptomCard>(&shown), 3);

    for (const AgentSchema& nothing :
         {AgentSchema(), AgentSchema::of(models::BenchUpdates{}),
          AgentSchema::of(models::DiagnosisAndDiff{}), AgentSchema::carry(Json::object())}) {
        EXPECT_TRUE(AgentResponseCard(nothing, 800, nullptr).isEmpty());
    }
}

TEST(AgentResponseCardTest, DiagnosisShowsTheSectionsItHas) {
    models::DiagnosisDetail entry;
    entry.name = QStringLiteral("抑郁发作");
    struct Case {
        bool diagnoses, differential;
        QStringList titles;
    };
    const Case cases[] = {{true, false, {"诊断建议"}},
                          {false, true, {"鉴别诊断"}},
                          {true, true, {"诊断建议", "鉴别诊断"}}};
    for (const Case& c : cases) {
        models::DiagnosisAndDiff output;
        if (c.diagnoses) output.diagnoses = {entry};
        if (c.differential) output.differentialDiagnoses = {entry};
        AgentResponseCard card(AgentSchema::of(output), 800, nullptr);
        const QStringList texts = shownTexts(&card);
        for (const char* title : {"诊断建议", "鉴别诊断"}) {
            EXPECT_EQ(texts.contains(QString::fromUtf8(title)), c.titles.contains(title)) << title;
        }
    }
}

TEST(AgentResponseCardTest, ScrollingRowsTakeTheirColumnWidths) {
    models::TmsSolutions one;
    one.solutions.resize(1);
    AgentResponseCard single(AgentSchema::of(one), 800, nullptr);
    layOut(&single, 800);
    ASSERT_EQ(single.findChildren<widgets::RecordTable*>().size(), 1);
    EXPECT_EQ(single.findChild<widgets::RecordTable*>()->scrollArea(), nullptr);

    models::TmsSolutions three;
    three.solutions.resize(3);
    AgentResponseCard row(AgentSchema::of(three), 800, nullptr);
    for (const auto* column : row.findChildren<widgets::TmsSolutionCard*>()) {
        EXPECT_EQ(column->minimumWidth(), 400);
    }

    models::OnsetProcessDetails onset;
    onset.details.resize(5);
    AgentResponseCard wide(AgentSchema::of(onset), 1010, nullptr);
    const auto columns = wide.findChildren<widgets::OnsetProcessCard*>();
    ASSERT_EQ(columns.size(), 5);
    for (const auto* column : columns) EXPECT_EQ(column->minimumWidth(), 400);
}

TEST(AgentResponseCardTest, EachOperationGetsItsStrip) {
    models::TmsOperations operations;
    operations.operations.resize(2);
    operations.operations[0].name = QStringLiteral("定位");
    operations.operations[1].name = QStringLiteral("刺激");
    AgentResponseCard card(AgentSchema::of(operations), 800, nullptr);
    const QStringList texts = shownTexts(&card);
    EXPECT_LT(texts.indexOf(QStringLiteral("定位")), texts.indexOf(QStringLiteral("刺激")));
    EXPECT_EQ(countOf<widgets::TmsOperationCard>(&card), 2);
}

}  // namespace
