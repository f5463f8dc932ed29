#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "framework/core/clock.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/toast_repeat_filter.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Clock;

class FixedClock : public ::testing::Test {
protected:
    void at(qint64 ms) { Clock::setFixed(_start.addMSecs(ms)); }
    void TearDown() override { Clock::setFixed(std::nullopt); }

    QDateTime _start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
};

using ToastRepeatFilterTest = FixedClock;

TEST_F(ToastRepeatFilterTest, SameTextAtMostOnceWithinThreeSeconds) {
    struct Step {
        qint64 atMs;
        const char* text;
        bool shown;
    };
    const Step steps[] = {
        {0, "网络异常", true},
        {0, "服务异常", true},      // another text is never suppressed by the first
        {2999, "网络异常", false},  // still inside the window of the first showing
        {2999, "", true},           // the empty text is a text like any other
        {3000, "网络异常", true},   // the window counts from the last showing
        {4000, "", false},
        {5999, "网络异常", false},  // suppressed attempts do not extend the window
        {6000, "网络异常", true},
        {-3'600'000, "网络异常", true},   // the clock set back an hour: its showing is ahead
        {-3'599'999, "网络异常", false},  // the window counts from that new showing
        {-3'600'000, "服务异常", true},
    };
    framework::ToastRepeatFilter filter;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.atMs << " " << step.text);
        at(step.atMs);
        EXPECT_EQ(filter.admit(QString::fromUtf8(step.text)), step.shown);
    }
}

TEST_F(ToastRepeatFilterTest, ForgetsTextsWhoseWindowHasPassed) {
    framework::ToastRepeatFilter filter;
    at(0);
    for (int i = 0; i < 100; ++i) filter.admit(QStringLiteral("错误 %1").arg(i));
    EXPECT_EQ(filter.trackedCount(), 100);
    at(3000);
    EXPECT_TRUE(filter.admit(QStringLiteral("新消息")));
    EXPECT_EQ(filter.trackedCount(), 1);
    at(-1);
    EXPECT_TRUE(filter.admit(QStringLiteral("旧消息")));
    EXPECT_EQ(filter.trackedCount(), 1) << "a showing ahead of the clock is forgotten too";
}

TEST(ToastOverlay, StacksToastsAtTheTopCentreUntilClosed) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    auto* child = new QWidget(&window);
    framework::ToastOverlay* overlay = framework::ToastOverlay::of(child);
    EXPECT_EQ(framework::ToastOverlay::of(&window), overlay) << "one layer per window";

    framework::ToastCard* first = overlay->showToast(QStringLiteral("已保存"));
    overlay->showToast(QStringLiteral("已取消更新"));
    ASSERT_EQ(overlay->toasts().size(), 2);
    EXPECT_EQ(overlay->toasts()[0]->text(), QStringLiteral("已保存"));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry().center().x(), window.rect().center().x());
    EXPECT_LT(overlay->geometry().top(), 100);
    EXPECT_LT(overlay->height(), window.height() / 2) << "the rest of the window stays usable";

    first->closeButton()->click();
    ASSERT_EQ(overlay->toasts().size(), 1);
    EXPECT_EQ(overlay->toasts()[0]->text(), QStringLiteral("已取消更新"));
    overlay->toasts()[0]->closeButton()->click();
    EXPECT_TRUE(testing_support::waitUntil([&] { return overlay->isHidden(); }));
}

// A toast already showing stays above a dialog or a bottom sheet opened after it, not dimmed
// under the layer's veil.
TEST(ToastOverlay, AToastStaysAboveALayerOpenedAfterIt) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    framework::ToastOverlay* overlay = framework::ToastOverlay::of(&window);
    framework::ToastCard* toast = overlay->showToast(QStringLiteral("已保存"));
    const QPoint middle = toast->mapTo(&window, toast->rect().center());
    const auto onTop = [&] { return overlay->isAncestorOf(window.childAt(middle)); };
    ASSERT_TRUE(onTop());

    framework::ConfirmDialog dialog(&window, {.title = QStringLiteral("提示"),
                                              .message = QStringLiteral("确定？"),
                                              .confirmText = QStringLiteral("确定"),
                                              .cancelText = QStringLiteral("取消")});
    dialog.open();
    ASSERT_TRUE(dialog.isLayer());
    EXPECT_TRUE(onTop()) << "over the dialog";
    dialog.reject();

    QPointer<framework::BottomSheetOverlay> sheet = framework::BottomSheetOverlay::open(
        &window, new QPushButton(QStringLiteral("in the sheet")), {}, {});
    ASSERT_FALSE(sheet.isNull());
    ASSERT_TRUE(sheet->geometry().contains(middle)) << "the sheet's veil covers the window";
    EXPECT_TRUE(onTop()) << "over the bottom sheet";
    delete sheet;
}

TEST(ToastOverlay, ATabOrAVanishedControlNeverPutsTheFocusOnAToast) {
    QWidget window;
    window.resize(800, 600);
    auto* add = new QPushButton(QStringLiteral("添加"), &window);
    auto* other = new QPushButton(QStringLiteral("搜索"), &window);
    other->move(0, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    add->setFocus(Qt::TabFocusReason);
    framework::ToastCard* toast =
        framework::ToastOverlay::of(&window)->showToast(QStringLiteral("添加成功"));
    // The action's control goes, as a list rebuilt after the action removes it.
    add->hide();
    EXPECT_NE(QApplication::focusWidget(), toast->closeButton());
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), toast->closeButton()) << "Tab " << i;
    }
}

// The label that shows a toast's text (the other one holds the icon).
QLabel* textLabel(framework::ToastCard* card) {
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) return label;
    }
    return nullptr;
}

// A long text is never clipped: it wraps inside the card, a word wider than the card (a path)
// breaks inside, and a text too long for the window is cut with an ellipsis, the card kept
// inside the window.
TEST(ToastOverlay, LongTextsWrapInsideTheCardAndStayInsideTheWindow) {
    // The application's fonts: the text is drawn in the CJK family, not in a fallback.
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const QString path = QStringLiteral(
        "上传失败：/home/researcher/.local/share/workstation/accounts/12345/workspaces/"
        "sandbox-0001/files/a_very_long_file_name_without_any_space_in_it_at_all.xlsx");
    struct Case {
        QString text;
        bool cut;
    };
    for (const Case& c :
         {Case{path, false}, Case{QStringLiteral("服务异常，请稍后再试。").repeated(120), true}}) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        QWidget window;
        window.resize(1280, 800);
        window.show();
        framework::ToastOverlay* overlay = framework::ToastOverlay::of(&window);
        framework::ToastCard* card = overlay->showToast(c.text);
        QApplication::processEvents();
        QLabel* label = textLabel(card);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(card->text(), c.text);

        const QSize needed = label->minimumSizeHint();
        EXPECT_LE(needed.width(), label->contentsRect().width()) << "no line runs past the card";
        const int height = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                      : label->sizeHint().height();
        EXPECT_LE(height, label->height()) << "no line is cut off below";
        const QRect drawn =
            QFontMetrics(label->font())
                .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                              label->text());
        EXPECT_LE(drawn.height(), label->contentsRect().height()) << "as drawn, in the CJK font";
        const QFontMetrics metrics(label->font());
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width())
                << line.toStdString();
        EXPECT_LT(card->mapTo(&window, QPoint(0, card->height())).y(), window.height());

        QString shown = label->text();
        shown.remove(QRegularExpression(QStringLiteral("\\s")));
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, c.text) << "every character of the path is shown";
        }
    }
}

}  // namespace
