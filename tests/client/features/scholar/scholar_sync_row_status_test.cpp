#include "client/features/scholar/scholar_sync_row_status.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/print_to.h"

namespace {

using agent_benches::SubjectSyncItem;
using agent_benches::SubjectSyncPhase;
using client::ScholarSyncRowState;
using client::ScholarSyncRowStatus;

SubjectSyncItem item(SubjectSyncPhase phase, double progress = 0,
                     QList<QPair<QString, qint64>> synced = {}, QString message = {}) {
    SubjectSyncItem out;
    out.target.subjectId = 201;
    out.phase = phase;
    out.progress = progress;
    out.syncedTypes = std::move(synced);
    out.message = std::move(message);
    return out;
}

qint64 localMs(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

TEST(ScholarSyncRowStatusTest, TheRunningItemDecidesOverTheRecord) {
    agent_benches::ScholarSubjectSyncRecord watermarked;
    watermarked.perType = {{QStringLiteral("quiz"), {localMs(3, 4, 9, 5), 2}},
                           {QStringLiteral("heart"), {localMs(11, 20, 17, 30), 1}}};
    const agent_benches::ScholarSubjectSyncRecord empty;
    struct Case {
        const char* name;
        std::optional<agent_benches::ScholarSubjectSyncRecord> record;
        std::optional<SubjectSyncItem> item;
        ScholarSyncRowStatus status;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {ScholarSyncRowState::none, "未同步", ""}},
        {"record without types", empty, {}, {ScholarSyncRowState::none, "未同步", ""}},
        {"the later of two types",
         watermarked,
         {},
         {ScholarSyncRowState::done, "已同步", "11-20 17:30"}},
        {"queued",
         watermarked,
         item(SubjectSyncPhase::queued),
         {ScholarSyncRowState::waiting, "排队中", ""}},
        {"checking",
         {},
         item(SubjectSyncPhase::checking),
         {ScholarSyncRowState::running, "正在同步", "准备中"}},
        {"syncing",
         {},
         item(SubjectSyncPhase::syncing, 0.426),
         {ScholarSyncRowState::running, "正在同步", "43%"}},
        {"half rounds up",
         {},
         item(SubjectSyncPhase::syncing, 0.125),
         {ScholarSyncRowState::running, "正在同步", "13%"}},
        {"synced, nothing added",
         watermarked,
         item(SubjectSyncPhase::synced, 1),
         {ScholarSyncRowState::done, "已同步", ""}},
        {"synced, rows added",
         {},
         item(SubjectSyncPhase::synced, 1, {{"quiz", 5}, {"heart", 7}}),
         {ScholarSyncRowState::done, "已同步", "新增 12 条"}},
        {"partial",
         {},
         item(SubjectSyncPhase::partial),
         {ScholarSyncRowState::partial, "部分同步", ""}},
        {"failed",
         {},
         item(SubjectSyncPhase::failed, 1, {}, "scholar.sync.download_failed"),
         {ScholarSyncRowState::failed, "同步失败", "scholar.sync.download_failed"}},
        {"failed without message",
         {},
         item(SubjectSyncPhase::failed),
         {ScholarSyncRowState::failed, "同步失败", ""}},
        {"cancelled",
         watermarked,
         item(SubjectSyncPhase::cancelled),
         {ScholarSyncRowState::cancelled, "已取消", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScholarSyncRowStatus status = client::scholarSyncRowStatus(c.record, c.item);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(status.text(), c.status.detail.isEmpty()
                                     ? c.status.label
                                     : c.status.label + ' ' + c.status.detail);
    }
}

TEST(ScholarSyncRowStatusTest, ChipsAreColouredByState) {
    const auto none = client::scholarSyncRowColors(ScholarSyncRowState::none);
    EXPECT_EQ(none.text, QColor(0xFF757575u));
    EXPECT_NEAR(none.background.alphaF(), 0.06, 0.005);
    EXPECT_EQ(client::scholarSyncRowColors(ScholarSyncRowState::waiting).text,
              client::scholarSyncRowColors(ScholarSyncRowState::running).text);
    EXPECT_EQ(client::scholarSyncRowColors(ScholarSyncRowState::done).text, QColor(0xFF388E3Cu));
    EXPECT_EQ(client::scholarSyncRowColors(ScholarSyncRowState::partial).text, QColor(0xFFEF6C00u));
    const auto failed = client::scholarSyncRowColors(ScholarSyncRowState::failed);
    EXPECT_EQ(failed.text, QColor(0xFFFF5252u));
    EXPECT_EQ(failed.background.rgb(), QColor(0xFFFF5252u).rgb());
    EXPECT_NEAR(client::scholarSyncRowColors(ScholarSyncRowState::cancelled).background.alphaF(),
                0.12, 0.005);
}

TEST(ScholarSyncRowStatusTest, RowsNameTheSubjectByNameAndNumber) {
    struct Case {
        const char* name;
        std::optional<QString> subjectNo;
        std::optional<QString> subjectNum;
        std::optional<QString> groupName;
        std::optional<QString> subjectIndex;
        QString display;
        QString secondary;
    };
    const Case cases[] = {
        {"  周一凡 ", "PF001", "F001", "随访组", "201", "周一凡（PF001）", "随访组 · 编号 201"},
        {"吴雨桐", std::nullopt, "F002", "", std::nullopt, "吴雨桐（F002）", ""},
        {"   ", "PF003", std::nullopt, std::nullopt, "203", "PF003", "编号 203"},
        {" ", std::nullopt, std::nullopt, "干预组", "", "被试 201", "干预组"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.toStdString());
        models::UserSubject subject;
        subject.id = 201;
        subject.name = QString::fromUtf8(c.name);
        subject.subjectNo = c.subjectNo;
        subject.subjectNum = c.subjectNum;
        subject.groupName = c.groupName;
        subject.subjectIndex = c.subjectIndex;
        EXPECT_EQ(client::scholarSubjectDisplayName(subject), c.display);
        EXPECT_EQ(client::scholarSubjectSecondary(subject), c.secondary);
    }
}

}  // namespace
