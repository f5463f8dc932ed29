#include "quintarel/widgets/setting/widgets/auto_dream_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <functional>

#include "framework/platform/elided_label.h"
#include "framework/platform/time_of_day_picker.h"
#include "framework/platform/toast_overlay.h"
#include "framework/widgets/buttons.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/dream/auto_dream_scheduler.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/services/dream/auto_dream_sync_service.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/dream_fixture.h"
#include "quintarel/support/locator_registration.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/app_look.h"
#include "support/focus_ring.h"
#include "support/manual_schedule_clock.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using quintarel_testing::LocatorRegistration;
using testing_support::runTask;
using testing_support::waitUntil;

// The panel over the real dream store of an account folder, both stores in the locator.
class AutoDreamPanelTest : public quintarel_testing::DreamTest {
protected:
    void SetUp() override {
        DreamTest::SetUp();
        clock = std::make_shared<testing_support::ManualScheduleClock>(
            QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        scheduler = std::make_shared<AutoDreamScheduler>(engine, metaQueue, clock);
        store = std::make_shared<AutoDreamStore>(
            metaQueue, stream, scheduler, [] { return std::shared_ptr<AutoDreamSyncService>(); });
        runTask(metaQueue->initDreamRoot());
        runTask(store->initialize());
        dreamRegistration = std::make_unique<LocatorRegistration<AutoDreamStore>>(store);
        murnRegistration = std::make_unique<LocatorRegistration<MurnStore>>(murnStore);
    }
    void TearDown() override {
        panel.reset();
        murnRegistration.reset();
        dreamRegistration.reset();
        store.reset();
        scheduler.reset();
        clock.reset();
        DreamTest::TearDown();
    }
    AutoDreamPanel& open() {
        panel = std::make_unique<AutoDreamPanel>(store, murnStore);
        panel->resize(640, 1400);
        panel->show();
        return *panel;
    }
    void setTimes(const QStringList& times) {
        runTask(store->setTriggerTimes(times));
        ASSERT_EQ(store->triggerTimes(), times);
    }
    template <class T = QWidget>
    T* find(const QString& name) const {
        return panel->content()->findChild<T*>(name);
    }
    QString row(const QString& label) const {
        auto* value = find<QLabel>(QStringLiteral("dreamRow:") + label);
        return value ? value->text() : QStringLiteral("<absent>");
    }
    QStringList chipTimes() const {
        QStringList times;
        for (QWidget* chip : panel->content()->findChildren<QWidget*>()) {
            if (chip->objectName().startsWith(QStringLiteral("dreamTimeChip:"))) {
                times.append(chip->objectName().mid(14));
            }
        }
        return times;
    }
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList toastTexts() const {
        QStringList texts;
        for (framework::ToastCard* card : framework::ToastOverlay::of(panel.get())->toasts()) {
            texts.append(card->text());
        }
        return texts;
    }

    std::shared_ptr<testing_support::ManualScheduleClock> clock;
    std::shared_ptr<AutoDreamScheduler> scheduler;
    std::shared_ptr<AutoDreamStore> store;
    std::unique_ptr<LocatorRegistration<AutoDreamStore>> dreamRegistration;
    std::unique_ptr<LocatorRegistration<MurnStore>> murnRegistration;
    std::unique_ptr<AutoDreamPanel> panel;
};

TEST_F(AutoDreamPanelTest, DeleteMarksAndRestoreDefaultShowOnlyFromTwoTimes) {
    struct Case {
        QStringList times;
        bool removable;
    };
    for (const Case& c : {Case{{"07:15"}, false}, Case{{"06:00", "12:00", "20:00"}, true}}) {
        SCOPED_TRACE(c.times.join(',').toStdString());
        setTimes(c.times);
        open();
        EXPECT_EQ(chipTimes(), c.times);
        EXPECT_EQ(panel->content()->findChildren<QToolButton*>("dreamRemoveTime").size(),
                  c.removable ? c.times.size() : 0);
        EXPECT_EQ(find("dreamRestoreDefaultTimes") != nullptr, c.removable);
        EXPECT_NE(find("dreamAddTime"), nullptr);
    }
}

TEST_F(AutoDreamPanelTest, RemovingATimeAndRestoringTheDefaultsReachTheStoredSettings) {
    setTimes({"06:00", "12:00", "20:00"});
    open();
    auto* middle = find(QStringLiteral("dreamTimeChip:12:00"));
    ASSERT_NE(middle, nullptr);
    // Whether the guard holds as the store takes the new times, seen however soon the write ends.
    QList<bool> savingAsStored;
    const QMetaObject::Connection stored =
        QObject::connect(store.get(), &AutoDreamStore::triggerTimesChanged,
                         [&] { savingAsStored.append(panel->isSavingTimes()); });
    click(middle->findChild<QToolButton*>("dreamRemoveTime"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isSavingTimes(); }));
    QObject::disconnect(stored);
    EXPECT_EQ(savingAsStored, QList<bool>{true}) << "held while the write runs";
    EXPECT_EQ(chipTimes(), (QStringList{"06:00", "20:00"}));
    EXPECT_EQ(runTask(metaQueue->read()).settings.triggerTimes, (QStringList{"06:00", "20:00"}));

    click(find(QStringLiteral("dreamTimeChip:06:00"))->findChild<QToolButton*>("dreamRemoveTime"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isSavingTimes(); }));
    EXPECT_EQ(chipTimes(), QStringList{"20:00"});
    EXPECT_EQ(find("dreamRestoreDefaultTimes"), nullptr);

    setTimes({"08:00", "09:00"});
    click(find<QPushButton>("dreamRestoreDefaultTimes"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isSavingTimes(); }));
    EXPECT_EQ(chipTimes(), (QStringList{"06:00", "20:00"}));
    EXPECT_EQ(runTask(metaQueue->read()).settings.triggerTimes, (QStringList{"06:00", "20:00"}));
}

// Picks `time` in the picker that "添加时间" opens at 06:00.
void pickTime(AutoDreamPanel& panel, QTime time) {
    QTest::mouseClick(panel.content()->findChild<QPushButton*>("dreamAddTime"), Qt::LeftButton);
    framework::TimeOfDayPicker* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = panel.window()->findChild<framework::TimeOfDayPicker*>();
        return picker != nullptr;
    }));
    EXPECT_EQ(picker->timeEdit()->time(), QTime(6, 0));
    picker->timeEdit()->setTime(time);
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return panel.window()->findChild<framework::TimeOfDayPicker*>() == nullptr ||
               !panel.window()->findChild<framework::TimeOfDayPicker*>()->isVisible();
    }));
}

TEST_F(AutoDreamPanelTest, AnAddedTimeIsStoredInOrderAndAKnownOneSendsNothing) {
    setTimes({"06:00", "20:00"});
    open();
    pickTime(*panel, QTime(7, 5));
    ASSERT_TRUE(waitUntil([&] { return chipTimes().size() == 3; }));
    EXPECT_EQ(chipTimes(), (QStringList{"06:00", "07:05", "20:00"}));
    EXPECT_EQ(runTask(metaQueue->read()).settings.triggerTimes,
              (QStringList{"06:00", "07:05", "20:00"}));

    QSignalSpy changed(store.get(), &AutoDreamStore::triggerTimesChanged);
    QSignalSpy checkpoint(store.get(), &AutoDreamStore::phaseCheckpointChanged);
    pickTime(*panel, QTime(20, 0));
    QTest::qWait(50);
    EXPECT_FALSE(panel->isSavingTimes());
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(chipTimes(), (QStringList{"06:00", "07:05", "20:00"}));
}

TEST_F(AutoDreamPanelTest, StatusRowsShowTheStoredStateAndShortenLongHashes) {
    struct Case {
        QString hash;
        QString shown;
    };
    const QDateTime completed(QDate(2026, 3, 9), QTime(6, 4, 59));
    for (const Case& c : {Case{"abcdef123456", "abcdef123456"},
                          Case{"abcdef1234567", "abcdef…4567"}, Case{"", "<absent>"}}) {
        SCOPED_TRACE(c.hash.toStdString());
        runTask(metaQueue->update(
            {.lastCompletedAt = completed,
             .lastManifestHash = c.hash,
             .lastPromptMessage = QStringLiteral("整理了 3 条记忆"),
             .phaseCheckpoint = AutoDreamPhaseCheckpoint{"run-1",
                                                         AutoDreamPhase::forgetting,
                                                         QDateTime(QDate(2026, 3, 9), QTime(6, 3)),
                                                         QStringLiteral("遗忘 2 条"),
                                                         {}}}));
        runTask(store->initialize());
        open();
        EXPECT_EQ(row("Manifest"), c.shown);
        EXPECT_EQ(row("状态"), "空闲");
        EXPECT_EQ(row("模式"), "已开启");
        EXPECT_EQ(row("上次完成"), "2026-03-09 06:04");
        EXPECT_EQ(row("提示"), "整理了 3 条记忆");
        EXPECT_EQ(row("阶段"), "遗忘");
        EXPECT_EQ(row("阶段时间"), "2026-03-09 06:03");
        EXPECT_EQ(row("阶段说明"), "遗忘 2 条");
    }
}

TEST_F(AutoDreamPanelTest, AFreshAccountShowsNoOptionalRowsAndAFailureInRed) {
    open();
    for (const char* absent : {"上次完成", "提示", "阶段", "阶段时间", "阶段说明", "Manifest"}) {
        EXPECT_EQ(row(absent), "<absent>") << absent;
    }
    EXPECT_EQ(find("activeMurnLine"), nullptr);
    stream->emitEvent(AutoDreamEvent::create("run-1", AutoDreamStatus::failed, "disk full", 0.4,
                                             framework::Json::object()));
    EXPECT_EQ(row("状态"), "失败");
    EXPECT_TRUE(find<QLabel>("dreamRow:状态")->styleSheet().contains("#f44336"));
    // A status that is not running leaves both run buttons enabled.
    EXPECT_TRUE(find("dreamTriggerNow")->isEnabled());
    EXPECT_TRUE(find("dreamTriggerNowCard")->isEnabled());
}

TEST_F(AutoDreamPanelTest, OutputListsShowTheirFirstThreeEntriesOrNone) {
    open();
    EXPECT_EQ(panel->content()->findChildren<QLabel*>("dreamOutputEmpty").size(), 3);
    stream->emitEvent(AutoDreamEvent::create(
        "run-1", AutoDreamStatus::completed, "Dream 已完成", 1.0,
        {{"cardCandidates", {"一", "二", "三", "四", "五"}}, {"formCandidates", {"问卷"}}}));
    QStringList cards;
    for (auto* entry :
         find("dreamCardCandidates")->findChildren<framework::ElidedLabel*>("dreamOutputEntry")) {
        cards.append(entry->fullText());
    }
    EXPECT_EQ(cards, (QStringList{"• 一", "• 二", "• 三"}));
    EXPECT_EQ(find("dreamFormCandidates")->findChildren<QWidget*>("dreamOutputEntry").size(), 1);
    EXPECT_NE(find("dreamReportMaterials")->findChild<QLabel*>("dreamOutputEmpty"), nullptr);
}

// The run buttons of each column the panel puts in, recorded as it is put in: a run that ends
// before the click returns is still seen.
class RunButtonColumns : public QObject {
public:
    static inline const QString kHeld = QStringLiteral("running, both buttons off, card spinning");
    static inline const QString kFree = QStringLiteral("idle, both buttons on, card still");

    explicit RunButtonColumns(AutoDreamPanel& panel) : _panel(panel) {
        panel.findChild<QScrollArea*>()->viewport()->installEventFilter(this);
    }
    QStringList states;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded) return false;
        QObject* column = static_cast<QChildEvent*>(event)->child();
        if (column->objectName() != QLatin1String("autoDreamColumn")) return false;
        const auto* footer = column->findChild<QWidget*>(QStringLiteral("dreamTriggerNow"));
        const auto* card =
            column->findChild<framework::IconTextButton*>(QStringLiteral("dreamTriggerNowCard"));
        if (!footer || !card) {
            states.append(QStringLiteral("<no run buttons>"));
        } else {
            states.append(QStringLiteral("%1, both buttons %2, card %3")
                              .arg(_panel.isTriggering() ? "running" : "idle")
                              .arg(footer->isEnabled() && card->isEnabled()     ? "on"
                                   : !footer->isEnabled() && !card->isEnabled() ? "off"
                                                                                : "split")
                              .arg(card->spinner() ? "spinning" : "still"));
        }
        return false;
    }

private:
    AutoDreamPanel& _panel;
};

TEST_F(AutoDreamPanelTest, RunNowDisablesBothButtonsUntilTheRunHasEnded) {
    murnStore->upsertMurnProfile(quintarel_testing::customMurn(5, "m5"));
    runTask(murnStore->switchMurn(5));
    open();
    ASSERT_NE(find<QLabel>("activeMurnLine"), nullptr);
    EXPECT_EQ(find<QLabel>("activeMurnLine")->text(),
              "当前激活助理：" + murnStore->activeMurn()->name);
    RunButtonColumns columns(*panel);
    click(find<QPushButton>("dreamTriggerNow"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isTriggering(); }));
    // The columns shown while the run went on hold both buttons, those after it free them.
    const qsizetype firstFree = columns.states.indexOf(RunButtonColumns::kFree);
    ASSERT_GT(firstFree, 0) << columns.states.join(" | ").toStdString();
    EXPECT_EQ(columns.states.mid(0, firstFree), QStringList(firstFree, RunButtonColumns::kHeld));
    EXPECT_EQ(columns.states.mid(firstFree),
              QStringList(columns.states.size() - firstFree, RunButtonColumns::kFree));
    EXPECT_EQ(row("状态"), "已完成");
    EXPECT_TRUE(find("dreamTriggerNow")->isEnabled());
    EXPECT_TRUE(find("dreamTriggerNowCard")->isEnabled());
    EXPECT_NE(row("上次完成"), "<absent>");
}

TEST_F(AutoDreamPanelTest, TheSwitchTurnsTheScheduleOffAndCloseAsksTheHost) {
    open();
    click(find<QCheckBox>("dreamEnabledSwitch"));
    ASSERT_TRUE(waitUntil([&] { return row("模式") == "已关闭"; }));
    EXPECT_FALSE(store->enabled());
    EXPECT_FALSE(runTask(metaQueue->read()).settings.enabled);
    EXPECT_FALSE(find<QCheckBox>("dreamEnabledSwitch")->isChecked());
    QSignalSpy closing(panel.get(), &AutoDreamPanel::closeRequested);
    click(find<QPushButton>("dreamClose"));
    EXPECT_EQ(closing.size(), 1);
}

// Every change of the store builds the column again; the keyboard stays on the control it was
// on, or on the one that took the place of a removed time.
TEST_F(AutoDreamPanelTest, TheKeyboardFocusOutlivesTheRebuilds) {
    setTimes({"06:00", "07:00", "20:00"});
    open();
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    find<QCheckBox>("dreamEnabledSwitch")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return row("模式") == "已关闭"; }));
    EXPECT_EQ(QApplication::focusWidget(), find<QCheckBox>("dreamEnabledSwitch"));

    auto removeMark = [&](const QString& time) {
        QWidget* chip = find(QStringLiteral("dreamTimeChip:") + time);
        return chip ? chip->findChild<QToolButton*>("dreamRemoveTime") : nullptr;
    };
    ASSERT_TRUE(removeMark("07:00"));
    removeMark("07:00")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !panel->isSavingTimes(); }));
    ASSERT_EQ(chipTimes(), (QStringList{"06:00", "20:00"}));
    EXPECT_EQ(QApplication::focusWidget(), removeMark("20:00"));
}

// The controls of the panel that the keyboard is given while `press` and what it starts run.
QStringList dreamFocusedDuring(AutoDreamPanel& panel, const std::function<void()>& press,
                               const std::function<bool()>& ended) {
    QStringList focused;
    const QMetaObject::Connection watching =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            // A rebuild swaps the scroll area's column, which is gone for a moment.
            const QWidget* content = panel.content();
            if (now && content && content->isAncestorOf(now)) focused.append(now->objectName());
        });
    press();
    EXPECT_TRUE(waitUntil(ended));
    QObject::disconnect(watching);
    return focused;
}

// Either "立即整理" pressed from the keyboard is disabled while its run goes on; meanwhile no
// other control gets the keyboard, and when the run has ended it is on that button again.
TEST_F(AutoDreamPanelTest, ARunStartedFromTheKeyboardGivesTheFocusBackToItsButton) {
    open();
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    for (const QString name : {"dreamTriggerNowCard", "dreamTriggerNow"}) {
        SCOPED_TRACE(name.toStdString());
        find(name)->setFocus(Qt::TabFocusReason);
        const QStringList focused = dreamFocusedDuring(
            *panel, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); },
            [&] { return !panel->isTriggering(); });
        EXPECT_EQ(QApplication::focusWidget(), find(name));
        EXPECT_EQ(focused.size(), focused.count(name)) << focused.join(", ").toStdString();
    }
    EXPECT_EQ(row("状态"), "已完成");
}

// Under the application's look a time chip's delete mark that has the keyboard shows it, and
// focusing it moves nothing.
TEST_F(AutoDreamPanelTest, AFocusedDeleteMarkIsRinged) {
    const testing_support::AppThemeInstalled look;
    setTimes({"06:00", "20:00"});
    open();
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    auto* mark = find("dreamTimeChip:06:00")->findChild<QToolButton*>("dreamRemoveTime");
    ASSERT_NE(mark, nullptr);
    const QRect before = mark->geometry();
    const int changed =
        testing_support::pixelsChangedByFocus(mark, nullptr, find<QPushButton>("dreamAddTime"));
    ASSERT_TRUE(mark->hasFocus());
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, mark->width() * mark->height()) << "the mark changed its size";
    EXPECT_EQ(mark->geometry(), before);
}

// A time added from the keyboard leaves the keyboard on "添加时间" of the rebuilt chips.
TEST_F(AutoDreamPanelTest, ATimeAddedFromTheKeyboardKeepsTheFocusOnTheAddChip) {
    setTimes({"06:00", "20:00"});
    open();
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    find<QPushButton>("dreamAddTime")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    framework::TimeOfDayPicker* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = panel->findChild<framework::TimeOfDayPicker*>();
        return picker && picker->timeEdit()->hasFocus();
    }));
    picker->timeEdit()->setTime(QTime(12, 0));
    QTest::keyClick(picker->timeEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chipTimes().size() == 3 && !panel->isSavingTimes(); }));
    EXPECT_EQ(QApplication::focusWidget(), find<QPushButton>("dreamAddTime"));
}

TEST_F(AutoDreamPanelTest, AFailedTimeChangeShowsItsErrorAndClearsTheGuard) {
    setTimes({"06:00", "20:00"});
    open();
    // The meta can no longer be written: its file is now a folder.
    const QString meta = path("account/dream/.dream_meta.json");
    ASSERT_TRUE(QFile::remove(meta));
    ASSERT_TRUE(QDir().mkpath(meta + "/blocked"));
    click(find("dreamTimeChip:20:00")->findChild<QToolButton*>("dreamRemoveTime"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isSavingTimes(); }));
    ASSERT_EQ(toastTexts().size(), 1);
    EXPECT_FALSE(toastTexts().first().isEmpty());
    EXPECT_EQ(chipTimes(), (QStringList{"06:00", "20:00"}));
    // The guard is free again: the next try reaches the store and fails there too (it may end
    // before the click returns, so its toast is what shows it ran).
    click(find("dreamTimeChip:06:00")->findChild<QToolButton*>("dreamRemoveTime"));
    ASSERT_TRUE(waitUntil([&] { return !panel->isSavingTimes() && toastTexts().size() == 2; }));
}

// The dream store with a cloud sync service over the stand-in.
class AutoDreamPanelCloudTest : public quintarel_testing::MurnCloudTest {
protected:
    void SetUp() override {
        MurnCloudTest::SetUp();
        metaQueue = std::make_shared<AutoDreamMetaQueue>(directory);
        runTask(metaQueue->initDreamRoot());
        sync = std::make_shared<AutoDreamSyncService>(
            userId, cloud, directory, std::make_shared<AutoDreamRepository>(db), store, metaQueue);
        dreamStore = std::make_shared<AutoDreamStore>(
            metaQueue, std::make_shared<AutoDreamEventStream>(), nullptr, [this] { return sync; });
        registration = std::make_unique<LocatorRegistration<AutoDreamStore>>(dreamStore);
    }
    void TearDown() override {
        panel.reset();
        registration.reset();
        dreamStore.reset();
        sync.reset();
        MurnCloudTest::TearDown();
    }

    std::shared_ptr<AutoDreamMetaQueue> metaQueue;
    std::shared_ptr<AutoDreamSyncService> sync;
    std::shared_ptr<AutoDreamStore> dreamStore;
    std::unique_ptr<LocatorRegistration<AutoDreamStore>> registration;
    std::unique_ptr<AutoDreamPanel> panel;
};

TEST_F(AutoDreamPanelCloudTest, BothCloudButtonsWaitWhileARestoreRuns) {
    panel = std::make_unique<AutoDreamPanel>(dreamStore, nullptr);
    panel->show();
    const auto button = [&](const char* name) {
        return panel->content()->findChild<framework::IconTextButton*>(name);
    };
    ASSERT_TRUE(button("dreamRestoreFromCloud")->isEnabled());
    QTest::mouseClick(button("dreamRestoreFromCloud"), Qt::LeftButton);
    ASSERT_TRUE(dreamStore->isCloudSyncing());
    EXPECT_FALSE(button("dreamRestoreFromCloud")->isEnabled());
    EXPECT_FALSE(button("dreamPushToCloud")->isEnabled());
    EXPECT_NE(button("dreamRestoreFromCloud")->spinner(), nullptr);
    EXPECT_EQ(button("dreamPushToCloud")->spinner(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dreamStore->isCloudSyncing(); }));
    EXPECT_TRUE(button("dreamRestoreFromCloud")->isEnabled());
    EXPECT_TRUE(button("dreamPushToCloud")->isEnabled());
    EXPECT_TRUE(framework::ToastOverlay::of(panel.get())->toasts().isEmpty());
}

// A cloud button pressed from the keyboard waits disabled for its push or restore; the keyboard
// lands on no other control meanwhile (a time chip's delete mark was next) and is back on it
// afterwards.
TEST_F(AutoDreamPanelCloudTest, ACloudActionStartedFromTheKeyboardGivesTheFocusBack) {
    panel = std::make_unique<AutoDreamPanel>(dreamStore, nullptr);
    panel->resize(640, 1400);
    panel->show();
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    ASSERT_NE(panel->content()->findChild<QToolButton*>("dreamRemoveTime"), nullptr);
    for (const QString name : {"dreamPushToCloud", "dreamRestoreFromCloud"}) {
        SCOPED_TRACE(name.toStdString());
        const auto button = [&] { return panel->content()->findChild<QWidget*>(name); };
        button()->setFocus(Qt::TabFocusReason);
        const QStringList focused = dreamFocusedDuring(
            *panel, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); },
            [&] { return !dreamStore->isCloudSyncing(); });
        EXPECT_EQ(QApplication::focusWidget(), button());
        EXPECT_EQ(focused.size(), focused.count(name)) << focused.join(", ").toStdString();
    }
    EXPECT_EQ(dreamStore->triggerTimes(), (QStringList{"06:00", "20:00"}));
}

TEST(AutoDreamPanelAlone, WithoutTheDreamStoreOnlyTheTitleShows) {
    AutoDreamPanel panel(nullptr, nullptr);
    panel.show();
    QStringList texts;
    for (QLabel* label : panel.content()->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_EQ(texts, QStringList{"自动整理"});
}

}  // namespace
}  // namespace quintarel
