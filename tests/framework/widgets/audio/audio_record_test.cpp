#include "framework/widgets/audio/audio_record.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/preview.h"
#include "support/fake_audio_backends.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace {

using framework::AudioRecord;
using RecordState = framework::AudioRecorderBackend::State;

// Answers the next confirmation with the given button once it is shown.
void answerConfirm(bool confirm, QString* message) {
    QTimer::singleShot(0, [confirm, message] {
        if (auto* d = testing_support::shownDialog<framework::ConfirmDialog>()) {
            if (message) *message = d->messageLabel()->text();
            QTest::mouseClick(confirm ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
        }
    });
}

class AudioRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
        framework::Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 15)));
        QDir(documents()).removeRecursively();
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
        framework::Clock::setFixed(std::nullopt);
    }
    static QString documents() {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    std::unique_ptr<AudioRecord> panel(testing_support::FakeAudioRecorder** out = nullptr) {
        auto record = std::make_unique<AudioRecord>(
            AudioRecord::Callbacks{
                .onStart = [this](const QString& name) { calls << "start " + name; },
                .onGiveUp = [this] { calls << "giveUp"; },
                .onStop = [this](
                              const QString& path,
                              int s) { calls << QStringLiteral("stop %1 %2").arg(path).arg(s); }},
            [this, out] {
                auto fake = std::make_unique<testing_support::FakeAudioRecorder>();
                fake->log = &backendLog;
                fake->permission = permission;
                fake->encoder = encoder;
                fake->failStart = failStart;
                if (out) *out = fake.get();
                return fake;
            });
        record->show();
        return record;
    }
    QStringList toasts, calls, backendLog;
    bool permission = true, encoder = true, failStart = false;
    framework::EventBus::Handle toastHandle = 0;
};

TEST(AudioRecordClockTest, HoursMinutesSecondsAndFileNames) {
    EXPECT_EQ(AudioRecord::clockText(3725), QStringLiteral("01 : 02 : 05"));
    EXPECT_EQ(AudioRecord::clockText(0), QStringLiteral("00 : 00 : 00"));
    QTemporaryDir dir;
    const QDateTime at(QDate(2024, 5, 1), QTime(9, 30, 15));
    EXPECT_EQ(AudioRecord::recordingFileName(at, dir.path()), QStringLiteral("20240501093015.m4a"));
    QFile(dir.filePath("20240501093015.m4a")).open(QIODevice::WriteOnly);
    EXPECT_EQ(AudioRecord::recordingFileName(at, dir.path()),
              QStringLiteral("20240501093015_1.m4a"));
}

TEST_F(AudioRecordTest, RecordsPausesAndEndsWithTheLengthCountedBeforeTheStop) {
    testing_support::FakeAudioRecorder* recorder = nullptr;
    auto record = panel(&recorder);
    EXPECT_EQ(record->statusText(), QStringLiteral("待开始"));
    EXPECT_TRUE(record->micButton()->isVisible());
    EXPECT_FALSE(record->stopButton()->isVisible());

    QTest::mouseClick(record->micButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{"start 20240501093015.m4a"});
    EXPECT_EQ(backendLog.first(), QStringLiteral("start 128000 44100 1"));
    EXPECT_EQ(record->status()->text(), QStringLiteral("录音中"));
    EXPECT_TRUE(record->pauseButton()->isVisible());
    EXPECT_TRUE(record->stopButton()->isVisible());
    EXPECT_FALSE(record->micButton()->isVisible());

    ASSERT_TRUE(testing_support::waitUntil([&] { return record->seconds() >= 1; }));
    QTest::mouseClick(record->pauseButton(), Qt::LeftButton);
    const int kept = record->seconds();
    EXPECT_EQ(record->status()->text(), QStringLiteral("准备中"));
    EXPECT_TRUE(record->resumeButton()->isVisible());
    QTest::qWait(1100);
    EXPECT_EQ(record->seconds(), kept);
    QTest::mouseClick(record->resumeButton(), Qt::LeftButton);
    EXPECT_EQ(record->state(), RecordState::recording);
    EXPECT_EQ(record->clock()->text(), AudioRecord::clockText(kept));
    testing_support::savePreview(record.get(), QStringLiteral("audio_record"));

    // A short recording can only go on or be given up: going on keeps recording.
    QString message;
    answerConfirm(true, &message);
    QTest::mouseClick(record->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, QStringLiteral("录音时间不能少于20秒，请继续或放弃"));
    EXPECT_EQ(record->state(), RecordState::recording);
}

TEST_F(AudioRecordTest, StopDialogsSwitchAfterTwentySecondsAndCallBackTwoSecondsLater) {
    struct Case {
        int seconds;
        bool confirm;
        const char* message;
        const char* toast;   // nullptr: none
        const char* result;  // the callback, nullptr: none
    };
    const Case cases[] = {
        {20, false, "录音时间不能少于20秒，请继续或放弃", "取消录音", "giveUp"},
        {21, false, "结束录音？", nullptr, nullptr},
        {21, true, "结束录音？", nullptr, "stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        calls.clear();
        toasts.clear();
        auto record = panel();
        QTest::mouseClick(record->micButton(), Qt::LeftButton);
        ASSERT_TRUE(testing_support::waitUntil([&] { return !calls.isEmpty(); }));
        calls.clear();
        // Jump the counter forward instead of waiting; the clock must not tick by itself meanwhile,
        // or a slow machine would count a second more than the case.
        auto* clock = record->findChild<QTimer*>("recorderClock");
        clock->setInterval(std::chrono::hours(24));
        for (int i = record->seconds(); i < c.seconds; ++i) {
            QMetaObject::invokeMethod(clock, "timeout");
        }
        ASSERT_EQ(record->seconds(), c.seconds);
        QString message;
        answerConfirm(c.confirm, &message);
        QTest::mouseClick(record->stopButton(), Qt::LeftButton);
        ASSERT_TRUE(testing_support::waitUntil([&] { return !message.isEmpty(); }));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        QTest::qWait(50);
        if (c.toast) {
            EXPECT_EQ(toasts, QStringList{QString::fromUtf8(c.toast)});
        }
        if (!c.result) {
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_EQ(record->state(), RecordState::recording);
        } else if (QByteArray(c.result) == "giveUp") {
            EXPECT_EQ(calls, QStringList{"giveUp"});
            EXPECT_TRUE(QFile::exists(record->path()));
        } else {
            EXPECT_EQ(record->seconds(), 0);  // the counter is back at 0 at once
            EXPECT_TRUE(calls.isEmpty());     // the owner hears two seconds later
            ASSERT_TRUE(testing_support::waitUntil([&] { return !calls.isEmpty(); }));
            EXPECT_EQ(calls, QStringList{QStringLiteral("stop %1 21").arg(record->path())});
            EXPECT_EQ(record->statusText(), QStringLiteral("待开始"));
        }
    }
}

TEST_F(AudioRecordTest, RefusedOrUnsupportedOrFailingStartsLeaveThePanelWaiting) {
    struct Case {
        bool permission, encoder, failStart;
        const char* toast;
    };
    const Case cases[] = {{false, true, false, nullptr},
                          {true, false, false, "不支持aacLc编码"},
                          {true, true, true, "设备忙"}};
    for (const Case& c : cases) {
        permission = c.permission;
        encoder = c.encoder;
        failStart = c.failStart;
        toasts.clear();
        auto record = panel();
        QTest::mouseClick(record->micButton(), Qt::LeftButton);
        QTest::qWait(1100);
        EXPECT_EQ(toasts, c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList{});
        EXPECT_EQ(record->seconds(), 0);
        EXPECT_EQ(record->statusText(), QStringLiteral("待开始"));
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(AudioRecordTest, RemovingThePanelReleasesTheRecorderWithoutCallingBack) {
    auto record = panel();
    QTest::mouseClick(record->micButton(), Qt::LeftButton);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !calls.isEmpty(); }));
    calls.clear();
    for (int i = 0; i < 21; ++i)
        QMetaObject::invokeMethod(record->findChild<QTimer*>("recorderClock"), "timeout");
    answerConfirm(true, nullptr);
    QTest::mouseClick(record->stopButton(), Qt::LeftButton);
    QTest::qWait(100);
    record.reset();
    EXPECT_EQ(backendLog.last(), QStringLiteral("release"));
    QTest::qWait(2100);
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
