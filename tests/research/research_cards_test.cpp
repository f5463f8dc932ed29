#include "research/widgets/research_cards.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/utils/date_utils.h"
#include "support/print_to.h"

namespace {

using research::SubjectCard;

constexpr qint64 kDay = 86'400'000;

QStringList textsOf(const QWidget& w) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) out << l->text();
    }
    return out;
}

QPushButton* button(const QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

models::UserSubject subjectAt(qint64 baseTime) {
    models::UserSubject s;
    s.name = QStringLiteral("张晓明");
    s.status = 1;
    s.baseTime = baseTime;
    return s;
}

TEST(SubjectCardTest, TheNextVisitIsTheFirstPhaseDateFromToday) {
    const qint64 today = QDateTime(QDate(2026, 3, 10), QTime(0, 0)).toMSecsSinceEpoch();
    const struct {
        const char* name;
        qint64 baseTime;
        std::optional<QString> phases;
        std::optional<qint64> expected;
    } cases[] = {
        {"no enrolment", 0, std::nullopt, std::nullopt},
        {"enrolled today, no list", today + 9 * 3600'000, std::nullopt, today + 9 * 3600'000},
        {"enrolled before, no list", today - kDay, std::nullopt, std::nullopt},
        {"no valid code", today + 1, QStringLiteral("x,9Q"), today + 1},
        {"a later phase", today - 10 * kDay, QStringLiteral("4W,0W"), today + 18 * kDay},
        {"a phase today at any hour", today - 28 * kDay + 15 * 3600'000, QStringLiteral("0W,4W"),
         today + 15 * 3600'000},
        {"every phase before", today - 100 * kDay, QStringLiteral("0W,4W,8W"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubjectCard::nextVisit(subjectAt(c.baseTime), c.phases, today), c.expected);
    }
}

TEST(SubjectCardTest, FiguresColourAndTheDotsFollowTheCounts) {
    const struct {
        qint64 progress;
        QColor colour;
    } colours[] = {{80, QColor(0x4C, 0xAF, 0x50)},
                   {79, QColor(0xFF, 0x98, 0x00)},
                   {50, QColor(0xFF, 0x98, 0x00)},
                   {49, QColor(0xF4, 0x43, 0x36)}};
    for (const auto& c : colours) EXPECT_EQ(SubjectCard::progressColor(c.progress), c.colour);

    const framework::UsageMap counts{{"260310", 2}, {"260309", 0}, {"251231", 5}};
    const auto days = SubjectCard::activityDays(counts, {"260308", "260309", "260310"});
    ASSERT_EQ(days.size(), 3);
    EXPECT_FALSE(days[0].active) << "a day the map lacks";
    EXPECT_FALSE(days[1].active) << "a count of 0";
    EXPECT_TRUE(days[2].active);
}

TEST(SubjectCardTest, TheFooterShowsTheVisitInsideTheHospitalAndTheCodeOutside) {
    const bool internal = framework::Config::isInternal;
    models::UserSubject s = subjectAt(framework::Clock::nowMs() + kDay);
    s.mainProgress = 80;
    s.mainAverage = 3;
    s.subjectIndex = QString();
    int taps = 0;
    framework::Config::isInternal = true;
    {
        SubjectCard card(s, [&] { ++taps; }, {.actionText = QStringLiteral("详情")});
        const QStringList texts = textsOf(card);
        EXPECT_TRUE(texts.contains(QStringLiteral("Z 80% 3")));
        EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("B "))) << "no subject figures";
        EXPECT_TRUE(texts.contains(QStringLiteral("无编号")));
        EXPECT_TRUE(texts.contains(QStringLiteral("0岁")));
        EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("下次随访 ")));
        ASSERT_NE(button(card, QStringLiteral("详情")), nullptr);
        button(card, QStringLiteral("详情"))->click();
        EXPECT_EQ(taps, 1);
    }
    framework::Config::isInternal = false;
    {
        SubjectCard card(s, {}, {.actionText = QStringLiteral("立即开始")});
        const QString all = textsOf(card).join(u'|');
        EXPECT_TRUE(all.contains(QStringLiteral("邀请码：无")));
        EXPECT_FALSE(all.contains(QStringLiteral("下次随访")));
    }
    {
        SubjectCard compact(s, {}, {.actionText = QStringLiteral("详情"), .compact = true});
        EXPECT_EQ(button(compact, QStringLiteral("详情")), nullptr) << "no footer";
    }
    framework::Config::isInternal = internal;
}

TEST(SubjectCardTest, TheSexSignIsShownOnlyForAKnownSex) {
    const struct {
        qint64 gender;
        QStringList signs;
    } cases[] = {{1, {"♂"}}, {2, {"♀"}}, {0, {}}, {5, {}}};
    for (const auto& c : cases) {
        models::UserSubject s = subjectAt(0);
        s.gender = c.gender;
        const SubjectCard card(s, {}, {.actionText = QStringLiteral("详情")});
        QStringList signs;
        for (const QString& text : textsOf(card)) {
            if (text == QStringLiteral("♂") || text == QStringLiteral("♀")) signs << text;
        }
        EXPECT_EQ(signs, c.signs) << c.gender;
    }
}

// At the subject list's column width every tag stays inside the card: the row wraps onto a second
// one, and a tag wider than the card is narrowed to it.
TEST(SubjectCardTest, TheTagsWrapInsideTheCardAtTheListsWidth) {
    const struct {
        const char* name;
        QString index;
        int width;
    } cases[] = {
        {"all figures", QStringLiteral("S003"), 340},
        {"narrow", QStringLiteral("S003"), 220},
        {"a long index", QString(120, u'I'), 340},
        {"markup", QStringLiteral("<b>S</b>"), 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        models::UserSubject s = subjectAt(0);
        s.mainProgress = 45;
        s.mainAverage = 3;
        s.subProgress = 35;
        s.subAverage = 2;
        s.taskProgress = 50;
        s.taskTotal = 12;
        s.age = 34;
        s.subjectIndex = c.index;
        s.subjectNum = QStringLiteral("S003-0005");
        SubjectCard card(s, {}, {.actionText = QStringLiteral("详情")});
        card.resize(c.width, card.heightForWidth(c.width));
        card.show();
        QApplication::processEvents();
        const QStringList tags{"Z 45% 3", "B 35% 2", "R 50% 12", "34岁", c.index, "S003-0005"};
        int rows = 0;
        int lastTop = -1;
        for (const QString& text : tags) {
            QLabel* tag = nullptr;
            for (QLabel* l : card.findChildren<QLabel*>()) {
                if (l->text() == text) tag = l;
            }
            ASSERT_TRUE(tag) << text.toStdString();
            EXPECT_EQ(tag->textFormat(), Qt::PlainText);
            const QRect at(tag->mapTo(&card, QPoint(0, 0)), tag->size());
            EXPECT_TRUE(card.rect().contains(at)) << text.toStdString() << " past the card's edge";
            EXPECT_TRUE(tag->isVisible());
            if (at.top() != lastTop) ++rows;
            lastTop = at.top();
        }
        EXPECT_GE(rows, 2) << "the row wraps";
        EXPECT_GE(card.height(), card.heightForWidth(c.width)) << "the rows are not cut below";
    }
}

TEST(ResearchCardsTest, ProjectMemberAndAccountCardsShowTheirRecords) {
    EXPECT_EQ(research::ProjectCard::dutyModeTag(std::nullopt).first, QStringLiteral("开放随访"));
    EXPECT_EQ(research::ProjectCard::dutyModeTag(1).first, QStringLiteral("主试随访"));
    EXPECT_EQ(research::ProjectCard::dutyModeTag(2).first, QStringLiteral("未知"));

    framework::UserProject project;
    project.name = QStringLiteral("睡眠研究");
    project.dutyMode = 2;
    int edits = 0;
    int details = 0;
    research::ProjectCard hidden(
        project, false, [&] { ++edits; }, [&] { ++details; });
    EXPECT_EQ(button(hidden, QStringLiteral("编辑")), nullptr);
    EXPECT_TRUE(textsOf(hidden).contains(QStringLiteral("未知")));
    research::ProjectCard editable(
        project, true, [&] { ++edits; }, [&] { ++details; });
    button(editable, QStringLiteral("编辑"))->click();
    button(editable, QStringLiteral("详情"))->click();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(details, 1);

    research::ResearchMember member;
    member.userName = QStringLiteral("研究助理");
    research::MemberCard memberCard(member, {});
    EXPECT_TRUE(textsOf(memberCard).contains(QStringLiteral("/")))
        << "no creation time reads as unknown, not as 1970";
    EXPECT_NE(button(memberCard, QStringLiteral("移除")), nullptr);

    framework::UserInfo account;
    account.nickName = QStringLiteral("新成员");
    research::UserCard userCard(account, {});
    EXPECT_TRUE(textsOf(userCard).contains(QStringLiteral("未绑定手机号")));
}

TEST(ResearchCardsTest, AReusedCardShowsOnlyItsNewRecordAndCallsItsNewCallbacks) {
    framework::UserProject first;
    first.name = QStringLiteral("睡眠研究");
    first.description = QStringLiteral("短");
    framework::UserProject second;
    second.name = QStringLiteral("情绪研究");
    second.description =
        QStringLiteral("一项为期一年的随访研究，每周两次量表与一次访谈。").repeated(8);
    second.dutyMode = 1;
    QList<int> taps;
    research::ProjectCard card(
        first, true, [&] { taps << 1; }, [&] { taps << 2; });
    const int shortHeight = card.heightForWidth(300);
    struct Step {
        const framework::UserProject* project;
        bool editable;
    };
    for (const Step& step : {Step{&second, false}, Step{&first, true}, Step{&second, true}}) {
        SCOPED_TRACE(step.project->name.toStdString());
        taps.clear();
        card.setProject(
            *step.project, step.editable, [&] { taps << 3; }, [&] { taps << 4; });
        const QStringList texts = textsOf(card);
        EXPECT_TRUE(texts.contains(step.project->name));
        EXPECT_FALSE(texts.contains(step.project == &first ? second.name : first.name));
        EXPECT_TRUE(texts.contains(step.project == &first ? QStringLiteral("开放随访")
                                                          : QStringLiteral("主试随访")));
        EXPECT_EQ(button(card, QStringLiteral("编辑")) != nullptr, step.editable);
        if (step.editable) button(card, QStringLiteral("编辑"))->click();
        button(card, QStringLiteral("详情"))->click();
        const QList<int> expected = step.editable ? QList<int>{3, 4} : QList<int>{4};
        EXPECT_EQ(taps, expected);
        // The description's height follows the new text.
        EXPECT_EQ(card.heightForWidth(300) > shortHeight, step.project == &second);
    }
    card.setProject(first, true, {}, {});
    QWidget* edit = button(card, QStringLiteral("编辑"));
    EXPECT_EQ(edit->nextInFocusChain(), button(card, QStringLiteral("详情")))
        << "Tab reaches the buttons in the order they stand";

    framework::UserInfo account;
    account.nickName = QStringLiteral("新成员");
    int adds = 0;
    research::UserCard userCard(account, [&] { adds += 10; });
    account.nickName = QStringLiteral("老成员");
    account.phoneNumber = QStringLiteral("13612345678");
    userCard.setUser(account, [&] { ++adds; });
    EXPECT_TRUE(textsOf(userCard).contains(QStringLiteral("13612345678")));
    EXPECT_FALSE(textsOf(userCard).contains(QStringLiteral("未绑定手机号")));
    EXPECT_FALSE(textsOf(userCard).contains(QStringLiteral("新成员")));
    button(userCard, QStringLiteral("添加"))->click();
    EXPECT_EQ(adds, 1);
}

TEST(ResearchCardsTest, AProjectDescriptionTakesOneOrAtMostTwoLinesOfItsWidth) {
    struct Case {
        const char* name;
        QString description;
        bool capped;
    };
    const Case cases[] = {
        {"short", QStringLiteral("演示项目"), false},
        {"long", QStringLiteral("一项为期一年的随访研究，每周两次量表与一次访谈。").repeated(8),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::UserProject project;
        project.name = QStringLiteral("睡眠研究");
        project.description = c.description;
        research::ProjectCard card(project, false, {}, {});
        card.resize(300, card.heightForWidth(300));
        QLabel* description = nullptr;
        for (QLabel* l : card.findChildren<QLabel*>()) {
            if (l->text() == c.description) description = l;
        }
        ASSERT_NE(description, nullptr);
        ASSERT_TRUE(description->hasHeightForWidth());
        const int twoLines = description->fontMetrics().lineSpacing() * 2 + 2;
        const int height = description->heightForWidth(260);
        EXPECT_GT(height, 0);
        if (c.capped) {
            EXPECT_EQ(height, twoLines);
        } else {
            EXPECT_LT(height, twoLines);
        }
        EXPECT_EQ(description->heightForWidth(260), height) << "the same for the same width";
        EXPECT_LE(description->height(), twoLines);
    }
}

}  // namespace
