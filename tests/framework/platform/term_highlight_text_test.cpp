#include "framework/platform/term_highlight_text.h"

#include <gtest/gtest.h>

#include <QVariantAnimation>

#include "framework/platform/running_border.h"

namespace {

using Ranges = QList<QPair<int, int>>;

TEST(TermHighlightText, MarksEveryOccurrenceOfEachTermCaseIgnored) {
    struct Case {
        const char* name;
        QString text;
        QStringList terms;
        Ranges marked;
    };
    const Case cases[] = {
        {"each occurrence",
         QStringLiteral("失眠，早醒，失眠"),
         {QStringLiteral("失眠")},
         {{0, 2}, {6, 2}}},
        {"case ignored",
         QStringLiteral("Sleep and SLEEP"),
         {QStringLiteral("sleep")},
         {{0, 5}, {10, 5}}},
        {"overlapping", QStringLiteral("aaa"), {QStringLiteral("aa")}, {{0, 2}, {1, 2}}},
        {"across a line break", QStringLiteral("入睡\n困难"), {QStringLiteral("睡\n困")}, {{1, 3}}},
        {"several terms",
         QStringLiteral("低落 焦虑"),
         {QStringLiteral("焦虑"), QStringLiteral("低落")},
         {{0, 2}, {3, 2}}},
        {"empty and absent terms", QStringLiteral("text"), {QString(), QStringLiteral("无")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::TermHighlightText view(c.text, c.terms);
        EXPECT_TRUE(view.isReadOnly());
        EXPECT_EQ(view.toPlainText(), c.text);
        EXPECT_EQ(view.markedRanges(), c.marked);
    }
}

TEST(TermHighlightText, NewTermsOrTextMarkAgain) {
    framework::TermHighlightText view(QStringLiteral("情绪低落"), {QStringLiteral("低落")});
    EXPECT_EQ(view.markedRanges(), (Ranges{{2, 2}}));
    view.setTerms({QStringLiteral("情绪")});
    EXPECT_EQ(view.markedRanges(), (Ranges{{0, 2}}));
    view.setText(QStringLiteral("无关"));
    EXPECT_TRUE(view.markedRanges().isEmpty());
    view.setTerms({});
    EXPECT_TRUE(view.markedRanges().isEmpty());
}

TEST(RunningBorder, LoopsWhileActiveAndStopsWhenNot) {
    framework::RunningBorder border(new QWidget, Qt::blue, Qt::black);
    EXPECT_TRUE(border.isActive());
    EXPECT_EQ(border.animation()->duration(), framework::RunningBorder::kLoopMs);
    EXPECT_EQ(border.animation()->loopCount(), -1);
    EXPECT_EQ(border.animation()->state(), QAbstractAnimation::Running);
    border.setActive(false);
    EXPECT_EQ(border.animation()->state(), QAbstractAnimation::Stopped);
    border.setActive(true);
    EXPECT_EQ(border.animation()->state(), QAbstractAnimation::Running);
}

}  // namespace
