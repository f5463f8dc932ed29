#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "card_probe.h"
#include "models/agent/onset/onset_process_details.h"
#include "models/agent/tms/tms_solutions.h"
#include "models/agent/treatment/drug_prescriptions.h"
#include "support/print_to.h"
#include "widgets/agent/clinical/record_table_cards.h"
#include "widgets/agent/tms/tms_cards.h"

namespace {

using agent_cards_test::layOut;
using agent_cards_test::shownTexts;

TEST(RecordTablesTest, OnsetKeepsBracketsWhileOtherTablesShowDash) {
    models::OnsetProcess onset;
    onset.description = QStringLiteral("失眠两周");
    onset.severity = QStringLiteral("[]");
    widgets::OnsetProcessCard onsetCard(onset, 400);
    EXPECT_EQ(onsetCard.shownText(0), QStringLiteral("失眠两周"));
    EXPECT_EQ(onsetCard.shownText(2), QStringLiteral("[]"));
    for (int row = 1; row < 19; ++row) {
        if (row != 2) {
            EXPECT_EQ(onsetCard.shownText(row), QStringLiteral("-")) << row;
        }
    }

    models::DrugPrescription drug;
    drug.name = QStringLiteral("舍曲林");
    drug.dosage = QStringLiteral("[]");
    drug.sideEffects = {QStringLiteral("a"), QStringLiteral("b")};
    widgets::DrugCard drugCard(drug, 300);
    EXPECT_EQ(drugCard.shownText(1), QStringLiteral("-"));
    EXPECT_EQ(drugCard.shownText(7), QStringLiteral("[a, b]"));
    EXPECT_EQ(drugCard.shownText(8), QStringLiteral("-"));  // no references
}

TEST(RecordTablesTest, LabelsAndValuesStayLevelInEveryTable) {
    struct Table {
        const char* name;
        std::function<QWidget*()> header;
        std::function<widgets::RecordTableColumn*()> column;
    };
    models::OnsetProcess onset;
    onset.description = QStringLiteral("描述很长") + QString(300, QChar(u'字'));
    models::TreatmentPhase phase;
    phase.phase = QStringLiteral("急性期");
    phase.notes = QString(400, QChar(u'注'));
    models::TmsSolution tms;
    tms.treatmentGoal = QStringLiteral("改善抑郁");
    const Table tables[] = {
        {"onset", [] { return new widgets::OnsetProcessHeader; },
         [&] { return new widgets::OnsetProcessCard(onset, 400); }},
        {"phase", [] { return new widgets::TreatmentPhaseHeader; },
         [&] { return new widgets::TreatmentPhaseCard(phase, 400); }},
        {"tms", [] { return new widgets::TmsSolutionHeader; },
         [&] { return new widgets::TmsSolutionCard(tms, 400); }},
    };
    for (const auto& t : tables) {
        auto* header = static_cast<widgets::RecordTableHeader*>(t.header());
        auto* first = t.column();
        auto* second = t.column();
        widgets::RecordTable table(header, {first, second});
        layOut(&table, 800);
        ASSERT_NE(table.scrollArea(), nullptr);
        const auto labels = header->labels();
        ASSERT_EQ(labels.size(), first->values().size());
        for (int row = 0; row < labels.size(); ++row) {
            const int labelCentre = labels[row]->mapTo(&table, labels[row]->rect().center()).y();
            const QLabel* value = first->values()[row];
            const int valueCentre = value->mapTo(&table, value->rect().center()).y();
            EXPECT_NEAR(labelCentre, valueCentre, 2) << t.name << " row " << row;
        }
        // A value too long for its row is cut, the first value never.
        EXPECT_FALSE(first->values().last()->text().endsWith(QChar(0x2026)));
    }
    widgets::TreatmentPhaseCard cut(phase, 300);
    layOut(&cut, 300);
    EXPECT_TRUE(cut.shownText(2).endsWith(QChar(0x2026)));
    EXPECT_LE(cut.shownText(2).count(QLatin1Char('\n')), 2);
}

TEST(RecordTablesTest, ColumnWidthsFollowTheRecordsDivisor) {
    models::DrugPrescriptions drugs;
    drugs.prescriptions.resize(3);
    EXPECT_DOUBLE_EQ(drugs.calculateWidth(800), 345);
    models::OnsetProcessDetails onset;
    onset.details.resize(2);
    EXPECT_DOUBLE_EQ(onset.calculateWidth(1000), 890);

    // Two 890 columns in 890 of room: one visible, the other reached by scrolling.
    QList<QWidget*> columns;
    for (const auto& record : onset.details) {
        columns << new widgets::OnsetProcessCard(record, onset.calculateWidth(1000));
    }
    widgets::RecordTable table(new widgets::OnsetProcessHeader, columns);
    layOut(&table, 1000);
    ASSERT_NE(table.scrollArea(), nullptr);
    EXPECT_EQ(table.scrollArea()->widget()->width(), 1780);
    EXPECT_GT(table.scrollArea()->horizontalScrollBar()->maximum(), 0);
}

TEST(RecordTablesTest, OneTmsSchemeFillsTheRowWithoutScrolling) {
    models::TmsSolutions one;
    one.solutions.resize(1);
    EXPECT_TRUE(one.onlyOne());
    widgets::RecordTable table(new widgets::TmsSolutionHeader,
                               {new widgets::TmsSolutionCard(one.solutions[0], -1)});
    layOut(&table, 800);
    EXPECT_EQ(table.scrollArea(), nullptr);
    EXPECT_GT(table.columns()[0]->width(), 500);

    models::TmsSolutions ten;
    ten.solutions.resize(10);
    EXPECT_DOUBLE_EQ(ten.calculateWidth(900), 150);
}

TEST(RecordTablesTest, TmsValuesAndOperation) {
    models::TmsSolution scheme;
    scheme.treatmentGoal = QStringLiteral("[]");
    widgets::TmsSolutionCard card(scheme, 400);
    EXPECT_EQ(card.shownText(0), QStringLiteral("[]"));  // the goal is shown unchanged
    EXPECT_EQ(card.shownText(2), QStringLiteral("-"));
    EXPECT_EQ(card.shownText(15), QStringLiteral("-"));

    models::TmsOperation operation;
    operation.name = QStringLiteral("定位");
    widgets::TmsOperationCard opCard(operation);
    EXPECT_EQ(shownTexts(&opCard), (QStringList{QStringLiteral("操作说明"), QStringLiteral("-"),
                                                QStringLiteral("操作步骤"),
                                                QStringLiteral("注意事项"), QStringLiteral("-")}));
}

}  // namespace
