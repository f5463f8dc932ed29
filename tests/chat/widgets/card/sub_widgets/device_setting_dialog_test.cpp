// The ring settings confirmation dialog and item controls, driven by clicks: which items are
// listed, the labels and modes, the apply run with its progress, failure and repeated taps.
#include "chat/widgets/card/sub_widgets/device_setting_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "framework/platform/completer.h"
#include "framework/platform/owner_bound.h"
#include "support/print_to.h"

namespace {

using chat::DeviceSettingBatchConfirmDialog;
using chat::DeviceSettingConfigItem;
using chat::DeviceSettingMetric;
using chat::DeviceSettingProgressCallback;
using chat::DeviceSettingStatusCallback;
using chat::device_setting::ConfigItemCard;
using chat::device_setting::ConfirmConfigRow;
using chat::device_setting::SummaryBadge;

DeviceSettingConfigItem item(DeviceSettingMetric metric, std::optional<qint64> current,
                             std::optional<qint64> target, bool supported = true) {
    DeviceSettingConfigItem it;
    it.metric = metric;
    it.currentMinutes = current;
    it.targetMinutes = target;
    it.supported = supported;
    it.editable = true;
    return it;
}

// Two changed (a new value, a first value) and one unchanged item.
QList<DeviceSettingConfigItem> mixedItems() {
    return {item(DeviceSettingMetric::heart, 10, 30), item(DeviceSettingMetric::oxygen, 15, 15),
            item(DeviceSettingMetric::temp, std::nullopt, 60)};
}

QList<DeviceSettingMetric> rowMetrics(const QWidget& dialog) {
    QList<DeviceSettingMetric> metrics;
    for (auto* row : dialog.findChildren<ConfirmConfigRow*>()) metrics << row->item().metric;
    return metrics;
}

QString badge(const QWidget& dialog, const char* name) {
    return dialog.findChild<SummaryBadge*>(QString::fromLatin1(name))->value();
}

// An apply step the test ends by hand, recording what it was handed.
struct ManualApply {
    framework::Completer<bool> result;
    int calls = 0;
    DeviceSettingStatusCallback status;
    DeviceSettingProgressCallback progress;

    chat::DeviceSettingApply step() {
        return [this](DeviceSettingStatusCallback s,
                      DeviceSettingProgressCallback p) -> QCoro::Task<bool> {
            ++calls;
            status = std::move(s);
            progress = std::move(p);
            auto answer = result.future();
            co_return co_await answer;
        };
    }
};

TEST(DeviceSettingDialogTest, ListsChangedItemsOrAllOfThemWithTheMatchingTexts) {
    struct Case {
        const char* name;
        QList<DeviceSettingConfigItem> items;
        bool editable;
        QList<DeviceSettingMetric> rows;
        QString count, mode, button, note;
    };
    const QList<DeviceSettingConfigItem> unchanged = {
        item(DeviceSettingMetric::heart, 10, 10),
        item(DeviceSettingMetric::oxygen, 20, std::nullopt)};
    const Case cases[] = {
        {"editable with changes",
         mixedItems(),
         true,
         {DeviceSettingMetric::heart, DeviceSettingMetric::temp},
         "2",
         "可编辑",
         "确认写入",
         "仅展示已变更项，避免重复写入未修改配置。"},
        {"editable without changes",
         unchanged,
         true,
         {DeviceSettingMetric::heart, DeviceSettingMetric::oxygen},
         "2",
         "可编辑",
         "确认继续",
         "当前未检测到变更项，确认后将按当前目标配置继续。"},
        {"read-only",
         mixedItems(),
         false,
         {DeviceSettingMetric::heart, DeviceSettingMetric::oxygen, DeviceSettingMetric::temp},
         "3",
         "只读",
         "确认继续",
         "仅展示已变更项，避免重复写入未修改配置。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSettingBatchConfirmDialog dialog(c.items, c.editable, {});
        EXPECT_EQ(rowMetrics(dialog), c.rows);
        EXPECT_EQ(badge(dialog, "deviceSettingCountBadge"), c.count);
        EXPECT_EQ(badge(dialog, "deviceSettingModeBadge"), c.mode);
        EXPECT_EQ(dialog.confirmButton()->text(), c.button);
        EXPECT_EQ(dialog.findChild<QLabel*>("deviceSettingNote")->text(), c.note);
        EXPECT_FALSE(dialog.isDismissible());
    }
}

// The dialog shown over a window through the awaited entry point, with a hand-ended apply step.
class DeviceSettingApplyTest : public ::testing::Test {
protected:
    void open(bool editable) {
        context.resize(1280, 800);
        context.show();
        framework::bindTo(
            &context,
            chat::showDeviceSettingBatchConfirm(&context, mixedItems(), editable, apply.step()),
            [this](bool ok) { closedWith = ok; }, "dialog");
        dialog = context.findChild<DeviceSettingBatchConfirmDialog*>();
        ASSERT_NE(dialog, nullptr);
    }

    QWidget context;
    ManualApply apply;
    std::optional<bool> closedWith;
    DeviceSettingBatchConfirmDialog* dialog = nullptr;
};

TEST_F(DeviceSettingApplyTest, ASuccessfulApplyReportsProgressAndClosesWithTrue) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(apply.calls, 1);
    EXPECT_EQ(dialog->statusText(), "正在写入戒指配置");
    auto* bar = dialog->findChild<QProgressBar*>();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), 0);  // nothing done yet: indeterminate

    // Taps while applying do nothing.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(apply.calls, 1);
    EXPECT_TRUE(dialog->isVisible());

    apply.progress(1, 2);
    apply.status("心率采集 已写入 (1/2)");
    EXPECT_DOUBLE_EQ(dialog->progressValue(), 0.5);
    EXPECT_EQ(bar->value(), 500);
    EXPECT_EQ(dialog->noteText(), "心率采集 已写入 (1/2)");

    apply.result.complete(true);
    EXPECT_EQ(dialog->statusText(), "配置已完成，正在继续");
    EXPECT_FALSE(closedWith.has_value());  // it stays in view for a moment first
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWith.has_value(); }, 5000));
    EXPECT_TRUE(*closedWith);
}

// By keyboard: the dialog opens on its confirm button, so Enter applies.
TEST_F(DeviceSettingApplyTest, EnterConfirms) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog->confirmButton());
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(apply.calls, 1);
    apply.result.complete(false);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWith.has_value(); }, 5000));
    EXPECT_FALSE(*closedWith);
}

// Escape answers as "取消" does: not while the settings are being written, and then it closes
// the dialog with false.
TEST_F(DeviceSettingApplyTest, EscapeCancelsOnlyWhenCancelCan) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(apply.calls, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(20);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(closedWith.has_value());

    apply.result.complete(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWith.has_value(); }, 5000));
    EXPECT_FALSE(*closedWith);
    EXPECT_EQ(apply.calls, 1);
}

// Over a shown window the dialog is drawn inside it, above a dimmed page, and not as a window
// of its own that a window manager would frame and stack as it likes; a press beside its box
// leaves it open.
TEST_F(DeviceSettingApplyTest, OverAShownWindowItIsALayerThatAPressBesideItsBoxLeavesOpen) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_TRUE(dialog->isLayer());
    EXPECT_EQ(dialog->geometry(), context.rect());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(50);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(closedWith.has_value());
}

TEST_F(DeviceSettingApplyTest, AFailedApplyKeepsTheDialogOpenForAnotherTry) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    apply.status("戒指设备未连接，无法写入配置");
    apply.result.complete(false);
    QTest::qWait(250);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(closedWith.has_value());
    EXPECT_EQ(dialog->findChild<QLabel*>("deviceSettingNote")->text(),
              "戒指设备未连接，无法写入配置");
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWith.has_value(); }, 5000));
    EXPECT_FALSE(*closedWith);
}

TEST_F(DeviceSettingApplyTest, AReadOnlyApplyShowsItsTextAndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->noteText(), "当前为只读模式，确认后直接继续");
    apply.result.complete(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWith.has_value(); }, 5000));
    EXPECT_TRUE(*closedWith);
}

TEST(DeviceSettingDialogTest, ClosingTheContextEndsTheWaitWithFalse) {
    auto context = std::make_unique<QWidget>();
    context->show();
    QWidget observer;
    std::optional<bool> closedWith;
    framework::bindTo(
        &observer, chat::showDeviceSettingBatchConfirm(context.get(), mixedItems(), true, {}),
        [&](bool ok) { closedWith = ok; }, "dialog");
    context.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWith.has_value(); }, 5000));
    EXPECT_FALSE(*closedWith);
}

TEST(DeviceSettingItemCardTest, ShowsValuesAndOffersMinuteChoicesWhenEditable) {
    std::vector<std::pair<DeviceSettingMetric, std::optional<qint64>>> picked;
    auto onSelect = [&](DeviceSettingMetric m, std::optional<qint64> v) {
        picked.emplace_back(m, v);
    };

    ConfigItemCard fresh(item(DeviceSettingMetric::oxygen, std::nullopt, std::nullopt), onSelect);
    QStringList texts;
    for (auto* label : fresh.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("待读取"));
    EXPECT_TRUE(texts.contains("未设置"));
    EXPECT_FALSE(texts.contains("暂不支持"));

    ConfigItemCard chosen(item(DeviceSettingMetric::heart, 10, 30), onSelect);
    ASSERT_EQ(chosen.chips().size(), 6);
    QStringList chipTexts;
    QList<bool> selected;
    for (auto* chip : chosen.chips()) {
        chipTexts << chip->text();
        selected << chip->isSelected();
    }
    EXPECT_EQ(chipTexts,
              QStringList({"5 分钟", "10 分钟", "15 分钟", "20 分钟", "30 分钟", "60 分钟"}));
    EXPECT_EQ(selected, QList<bool>({false, false, false, false, true, false}));
    chosen.resize(480, 300);
    chosen.show();
    QTest::mouseClick(chosen.chips()[5], Qt::LeftButton);
    QTest::mouseClick(chosen.chips()[4], Qt::LeftButton);  // the selected one selects again
    const std::vector<std::pair<DeviceSettingMetric, std::optional<qint64>>> expected = {
        {DeviceSettingMetric::heart, 60}, {DeviceSettingMetric::heart, 30}};
    EXPECT_EQ(picked, expected);

    auto readOnly = item(DeviceSettingMetric::temp, 10, 10);
    readOnly.editable = false;
    EXPECT_TRUE(ConfigItemCard(readOnly, onSelect).chips().isEmpty());

    ConfigItemCard unsupported(
        item(DeviceSettingMetric::unknown, std::nullopt, std::nullopt, false), onSelect);
    EXPECT_EQ(unsupported.chips().size(), 6);
    texts.clear();
    for (auto* label : unsupported.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("暂不支持"));
}

// By keyboard: Space and Enter choose the focused minute.
TEST(DeviceSettingItemCardTest, SpaceAndEnterChooseTheFocusedMinute) {
    std::vector<qint64> picked;
    ConfigItemCard card(item(DeviceSettingMetric::heart, 10, 30),
                        [&](DeviceSettingMetric, std::optional<qint64> minutes) {
                            picked.push_back(minutes.value_or(-1));
                        });
    card.resize(480, 300);
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.chips()[0]->setFocus();
    QTest::keyClick(card.windowHandle(), Qt::Key_Space);
    card.chips()[2]->setFocus();
    QTest::keyClick(card.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(picked, (std::vector<qint64>{5, 15}));
}

TEST(DeviceSettingItemCardTest, AChipAnimatesToItsNewLook) {
    chat::device_setting::MinuteChoiceChip chip("5", false, {});
    chip.setSelected(true);
    EXPECT_TRUE(chip.isSelected());
    EXPECT_LT(chip.selection(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip.selection() == 1.0; }, 5000));
}

}  // namespace
