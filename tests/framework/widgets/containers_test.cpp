#include "framework/widgets/containers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <limits>
#include <memory>

#include "framework/core/errors.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/elided_label.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_controller.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/preview.h"
#include "framework/widgets/screen_furniture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace {

using namespace framework;

const QColor brand(0x438AFF);

TEST(CommonContainerTest, BorderShadowAndSizeRules) {
    struct Case {
        const char* what;
        CommonContainerOptions options;
        QColor border;
        QMargins widths;
        QColor shadow;
    } cases[] = {
        {"plain", {}, Qt::white, {1, 1, 1, 1}, QColor(0, 0, 0, 20)},
        {"selected", {.selected = true}, brand, {5, 1, 1, 1}, QColor(0, 0, 0, 20)},
        {"noBorder wins", {.noBorder = true, .selected = true}, QColor(), {}, QColor(0, 0, 0, 20)},
        {"coloured shadow", {.bgColor = Qt::red}, Qt::white, {1, 1, 1, 1}, QColor(Qt::red)},
    };
    for (const Case& c : cases) {
        const BoxDecoration d = CommonContainer::decorationFor(c.options);
        EXPECT_EQ(d.borderColor, c.border) << c.what;
        if (c.border.isValid()) {
            EXPECT_EQ(d.borderWidths, c.widths) << c.what;
        }
        EXPECT_EQ(d.shadow->color, c.shadow) << c.what;
        EXPECT_EQ(d.shadow->offset, QPointF(0, 4)) << c.what;
    }
    CommonContainer natural(new QLabel("x"), 0, {.height = -1});
    EXPECT_FALSE(natural.hasFixedWidth());
    EXPECT_FALSE(natural.hasFixedHeight());
    CommonContainer full(new QLabel("x"), std::numeric_limits<double>::infinity(),
                         {.height = std::numeric_limits<double>::infinity()});
    EXPECT_FALSE(full.hasFixedWidth()) << "infinite: all the width the layout gives";
    EXPECT_FALSE(full.hasFixedHeight());
    CommonContainer fixed(new QLabel("x"), 200, {.height = 80, .margin = 10});
    EXPECT_EQ(fixed.width(), 220);
    EXPECT_EQ(fixed.boxRect(), QRectF(10, 10, 200, 80));
    // The fill follows the theme's surface unless a colour is given.
    EXPECT_EQ(fixed.fillColor(), AppTheme::tokens().scheme.surface);
}

TEST(CommonContainerTest, SelectedBoxIsPaintedWithAThickLeftBorder) {
    CommonContainer box(new QLabel("选中"), 120, {.height = 40, .selected = true});
    box.setGraphicsEffect(nullptr);
    const QImage image = box.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 20), brand);
    EXPECT_EQ(image.pixelColor(6, 20), AppTheme::tokens().scheme.surface);
}

TEST(DecoratedBoxShadowTest, AFilledBoxsShadowIsPaintedBesideItWithoutAnEffect) {
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette white = parent.palette();
    white.setColor(QPalette::Window, Qt::white);
    parent.setPalette(white);
    parent.resize(300, 200);
    auto* box = new CommonContainer(new QLabel(QStringLiteral("框")), 0,
                                    {.color = Qt::white, .noBorder = true});
    EXPECT_EQ(box->shadowLayer(), nullptr) << "no parent yet";
    box->setParent(&parent);
    box->setGeometry(50, 50, 100, 60);
    box->show();
    EXPECT_EQ(box->graphicsEffect(), nullptr);
    QWidget* layer = box->shadowLayer();
    ASSERT_NE(layer, nullptr);
    // Just under the box, over its outline moved by the offset and grown by the blur.
    EXPECT_EQ(parent.children().indexOf(layer) + 1, parent.children().indexOf(box));
    EXPECT_EQ(layer->geometry(), QRect(50 - 13, 54 - 13, 126, 86));
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));

    const QImage image = parent.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 80), QColor(Qt::white)) << "the box itself";
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "far from the box";
    EXPECT_LT(image.pixelColor(100, 113).lightness(), 255) << "the shadow below the box";
    EXPECT_EQ(image.pixelColor(100, 140).lightness(), 255) << "beyond the blur";
    // Under the opaque box the layer draws nothing but the corners' shadow.
    QImage shadow(layer->size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    layer->render(&shadow, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shadow.pixel(layer->width() / 2, layer->height() / 2)), 0);
    EXPECT_GT(qAlpha(shadow.pixel(layer->width() / 2, layer->height() - 14)), 0);

    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    box->setGeometry(10, 20, 120, 70);
    EXPECT_EQ(layer->geometry(), QRect(10 - 13, 24 - 13, 146, 96));
    box->hide();
    EXPECT_TRUE(layer->isHidden());
    box->show();
    EXPECT_FALSE(layer->isHidden());
    box->raise();
    EXPECT_EQ(parent.children().indexOf(layer) + 1, parent.children().indexOf(box));

    QWidget other;
    box->setParent(&other);
    EXPECT_EQ(layer->parentWidget(), &other);
    const QPointer<QWidget> watched(layer);
    delete box;
    EXPECT_TRUE(watched.isNull()) << "the shadow goes with its box";

    // A splitter would take the layer for a pane: there the box keeps the drop shadow effect.
    QSplitter splitter;
    auto* pane = new CommonContainer(new QLabel(QStringLiteral("框")), 0, {.color = Qt::white});
    splitter.addWidget(pane);
    EXPECT_EQ(splitter.count(), 1);
    EXPECT_EQ(pane->shadowLayer(), nullptr);
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(pane->graphicsEffect()), nullptr);

    // Without a fill the shadow is that of the children, as the drop shadow effect draws it.
    CommonContainer clear(new QLabel(QStringLiteral("框")), 100, {.color = Qt::transparent});
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(clear.graphicsEffect()), nullptr);
}

TEST(TagAndBorderContainerTest, MarginsAndOutline) {
    TagContainer tag(new QLabel("标签"));
    EXPECT_EQ(tag.decoration().margin, QMargins(0, 0, 5, 0));
    TagContainer spaced(new QLabel("标签"), {.margin = 8, .marginRight = 0});
    EXPECT_EQ(spaced.decoration().margin, QMargins(8, 8, 8, 8));
    BorderContainer outlined(new QLabel("x"), {.width = std::nullopt});
    EXPECT_EQ(outlined.decoration().borderColor, brand);
    EXPECT_FALSE(outlined.hasFixedWidth());
    BorderContainer red(new QLabel("x"), {.color = Qt::red, .width = 0});
    EXPECT_EQ(red.decoration().borderColor, QColor(Qt::red));
    EXPECT_FALSE(red.hasFixedWidth());
    EXPECT_EQ(AssistantContainer(new QLabel("a")).decoration().margin, QMargins(0, 10, 20, 0));
    EXPECT_EQ(UserContainer(new QLabel("u")).decoration().radii.bottomRight, 0);
}

// Runs `act` on the first visible dialog of the given type once it is shown.
template <class D>
void whenShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        if (D* d = testing_support::shownDialog<D>()) act(d);
    });
}

TEST(DialogsTest, ConfirmAnswersTrueThenCallsConfirm) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    QStringList order;
    whenShown<ConfirmDialog>([&](ConfirmDialog* d) {
        EXPECT_EQ(d->messageLabel()->text(), QStringLiteral("删除这条记录？"));
        EXPECT_EQ(d->accentColor(), AppTheme::tokens().kit.red);
        testing_support::savePreview(d, QStringLiteral("confirm_dialog"));
        QObject::connect(d, &QDialog::finished, [&] { order << "closed"; });
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    });
    const auto answer = testing_support::runTask(
        showConfirmDel(&window, QStringLiteral("删除这条记录？"), [&] { order << "confirm"; }));
    EXPECT_EQ(answer, true);
    EXPECT_EQ(order, (QStringList{"closed", "confirm"}));
}

TEST(DialogsTest, ADialogWhoseContextGoesIsClosedAndItsWaitEnds) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<bool>(QWidget*)> open;
    };
    const Case cases[] = {
        {"confirm",
         [](QWidget* context) -> QCoro::Task<bool> {
             QCoro::Task<std::optional<bool>> asking =
                 showConfirm(context, QStringLiteral("离开吗？"));
             const auto answer = co_await std::move(asking);
             co_return !answer.has_value();
         }},
        {"custom alert",
         [](QWidget* context) -> QCoro::Task<bool> {
             QCoro::Task<QVariant> showing = showCustomAlertDialog(
                 new QLabel(QStringLiteral("内容")), context, QStringLiteral("标题"));
             const QVariant result = co_await std::move(showing);
             co_return !result.isValid();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1280, 800);
        auto* context = new QWidget(&window);
        QTimer::singleShot(0, [context] { delete context; });
        EXPECT_TRUE(testing_support::runTask(c.open(context), std::chrono::seconds(5)))
            << "ended as dismissed";
        EXPECT_EQ(testing_support::shownDialog<QDialog>(), nullptr) << "no dialog stays open";
    }
}

TEST(DialogsTest, ConfirmCancelAndDismiss) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    int cancels = 0;
    whenShown<ConfirmDialog>(
        [](ConfirmDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
    EXPECT_EQ(testing_support::runTask(showConfirm(&window, "m", {.cancel = [&] { ++cancels; }})),
              false);
    EXPECT_EQ(cancels, 1);
    whenShown<ConfirmDialog>([](ConfirmDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(testing_support::runTask(showConfirm(&window, "m")), std::nullopt);
    // Enter where the focus lands when the dialog opens confirms.
    whenShown<ConfirmDialog>([](ConfirmDialog* d) {
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
    });
    EXPECT_EQ(testing_support::runTask(showConfirm(&window, "m")), true);
}

// A question is a layer of the window it opens over, not a window of its own: it dims the
// window, takes the focus, answers true or false by its buttons and nothing when Escape or a
// press beside its box dismisses it, and gives the focus back to the page beneath.
TEST(DialogsTest, AQuestionIsALayerOfItsWindowThatAnswersAndGivesTheFocusBack) {
    const QPoint beside(6, 6);
    const QPoint bare(1200, 760);  // away from the box and the button beneath
    const struct {
        const char* what;
        std::function<void(QWidget& window, ConfirmDialog* question)> answer;
        std::optional<bool> expected;
    } cases[] = {
        {"confirm",
         [](QWidget&, ConfirmDialog* d) { QTest::mouseClick(d->confirmButton(), Qt::LeftButton); },
         true},
        {"cancel",
         [](QWidget&, ConfirmDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); },
         false},
        {"escape",
         [](QWidget&, ConfirmDialog*) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         },
         std::nullopt},
        {"a press beside the box",
         [beside](QWidget& window, ConfirmDialog*) {
             QWidget* hit = window.childAt(beside);
             ASSERT_NE(hit, nullptr);
             QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, beside));
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(1280, 800);
        window.setObjectName(QStringLiteral("host"));
        window.setAttribute(Qt::WA_StyledBackground);
        window.setStyleSheet(QStringLiteral("#host { background: rgb(200, 120, 40); }"));
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto* behind = new QPushButton(QStringLiteral("退出登录"), page);
        behind->setGeometry(0, 0, 120, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        behind->setFocus();
        const QColor before = window.grab().toImage().pixelColor(bare);
        bool shown = false;
        whenShown<ConfirmDialog>([&](ConfirmDialog* d) {
            shown = true;
            EXPECT_FALSE(d->isWindow());
            EXPECT_EQ(d->parentWidget(), &window);
            EXPECT_EQ(d->geometry(), window.rect());
            EXPECT_EQ(window.childAt(beside), d) << "the window beneath takes the press";
            EXPECT_TRUE(d->isAncestorOf(QApplication::focusWidget()));
            const QColor dimmed = window.grab().toImage().pixelColor(bare);
            EXPECT_NEAR(dimmed.red(), before.red() * 117 / 255, 3);
            EXPECT_NEAR(dimmed.green(), before.green() * 117 / 255, 3);
            EXPECT_NEAR(dimmed.blue(), before.blue() * 117 / 255, 3);
            c.answer(window, d);
        });
        const std::optional<bool> answer =
            testing_support::runTask(showConfirm(page, QStringLiteral("确定退出登录吗？")));
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(QApplication::focusWidget(), behind);
        EXPECT_EQ(testing_support::shownDialog<ConfirmDialog>(), nullptr);
    }
}

// The question's box has the size of its texts, a long message wrapped whole inside it, and is
// the dialog's colour down to its last row, over the dimmed window.
TEST(DialogsTest, AQuestionsBoxHasItsContentsSize) {
    AppTheme::instance().install(Brightness::Light);
    const auto plain = qScopeGuard([] { qApp->setStyleSheet({}); });
    QWidget window;
    window.resize(1280, 800);
    window.show();
    const struct {
        const char* what;
        QString message;
    } cases[] = {
        {"short", QStringLiteral("选择入组方式")},
        {"long", QStringLiteral("此操作会删除该被试的全部随访记录、问卷答案与设备数据，删除后无法"
                                "恢复，请确认已导出需要保留的数据后再继续。")
                     .repeated(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfirmDialog dialog(&window, {.title = QStringLiteral("提示"),
                                       .message = c.message,
                                       .confirmText = QStringLiteral("患者入组"),
                                       .cancelText = QStringLiteral("创建被试")});
        dialog.open();
        ASSERT_TRUE(dialog.isVisible());
        QWidget* box = dialog.panel();
        EXPECT_EQ(box->size(), box->sizeHint());
        EXPECT_TRUE(window.rect().contains(box->geometry()));
        QLabel* message = dialog.messageLabel();
        EXPECT_GE(message->height(), message->heightForWidth(message->width()))
            << "the message is cut";
        const QImage image = window.grab(box->geometry()).toImage();
        // Inside the rounded corners.
        for (const int x : {12, image.width() / 2, image.width() - 13})
            EXPECT_EQ(image.pixelColor(x, image.height() - 1), AppTheme::tokens().dialogBackground)
                << "x " << x;
    }
}

// The kit's dialog stands its actions in the middle under its content, not at its left.
TEST(DialogsTest, TheDialogsActionsStandCentredUnderItsContent) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto* content = new QWidget;
    content->setFixedSize(400, 80);
    QList<QWidget*> actions;
    for (const QString& text : {QStringLiteral("取消"), QStringLiteral("确定")}) {
        auto* button = new QPushButton(text);
        button->setFixedSize(100, 36);
        actions.append(button);
    }
    QPointer<CommonAlertDialog> dialog = new CommonAlertDialog(content, actions, nullptr, &window);
    dialog->setBarrierDismissible(true);
    dialog->open();
    QWidget* holder = actions[0]->parentWidget();
    ASSERT_GT(holder->width(), 2 * 100 + 8 + 100) << "room enough to tell left from centred";
    const int runCentre = (actions[0]->geometry().left() + actions[1]->geometry().right()) / 2;
    EXPECT_NEAR(runCentre, holder->width() / 2, 1);
    EXPECT_EQ(actions[1]->x(), actions[0]->x() + 100 + 8);
    delete dialog;
}

// Over a window not shown there is nothing to draw a layer in: the question is a window of its
// own, of its contents' size, that a window manager cannot resize, and it can be answered.
TEST(DialogsTest, AQuestionOverAHiddenWindowIsAWindowOfItsContentsSize) {
    QWidget window;
    window.resize(1280, 800);
    bool checked = false;
    whenShown<ConfirmDialog>([&](ConfirmDialog* d) {
        checked = true;
        EXPECT_TRUE(d->isWindow());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        EXPECT_EQ(d->windowHandle()->minimumSize(), d->size());
        EXPECT_EQ(d->windowHandle()->maximumSize(), d->size());
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    });
    EXPECT_EQ(testing_support::runTask(showConfirm(&window, QStringLiteral("选择入组方式"))), true);
    EXPECT_TRUE(checked);
}

// A dialog with a barrier is a layer of the window it opens over, not a window the window
// manager could stack beneath it: it dims what the window shows, takes the presses, the Tab
// and the back keys, and gives the focus back when it closes.
TEST(DialogsTest, ABarrierIsALayerOfItsWindowThatDimsItAndKeepsItsKeys) {
    const QPoint beside(6, 6);
    // Away from the button beneath, whose focus ring goes when the layer takes the focus.
    const QPoint bare(790, 590);
    struct Case {
        const char* what;
        bool themed;  // under the application's style sheet, whose dialogs are opaque
        std::function<void(QWidget& window)> close;
    } cases[] = {
        {"escape", false,
         [](QWidget&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"a press beside the box", false,
         [beside](QWidget& window) {
             QWidget* hit = window.childAt(beside);
             ASSERT_NE(hit, nullptr);
             QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, beside));
         }},
        {"escape, themed", true,
         [](QWidget&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.themed) AppTheme::instance().install(Brightness::Light);
        const auto plain = qScopeGuard([] { qApp->setStyleSheet({}); });
        QWidget window;
        window.resize(800, 600);
        auto* behind = new QPushButton(QStringLiteral("后面"), &window);
        behind->setGeometry(0, 0, 120, 40);
        int backs = 0;
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Backspace)}) {
            QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, [&] { ++backs; });
        }
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        behind->setFocus();
        window.setObjectName(QStringLiteral("host"));
        window.setAttribute(Qt::WA_StyledBackground);
        window.setStyleSheet(QStringLiteral("#host { background: rgb(200, 120, 40); }"));
        const QColor before = window.grab().toImage().pixelColor(bare);

        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        auto* first = new QPushButton(QStringLiteral("一"));
        auto* second = new QPushButton(QStringLiteral("二"));
        row->addWidget(first);
        row->addWidget(second);
        QPointer<CommonAlertDialog> dialog = new CommonAlertDialog(content, {}, nullptr, &window);
        dialog->setBarrierDismissible(true);
        int finished = 0;
        QObject::connect(dialog, &QDialog::finished, [&] { ++finished; });
        dialog->open();

        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->geometry(), window.rect());
        EXPECT_EQ(window.childAt(beside), dialog.data()) << "the window beneath takes the press";
        const QColor dimmed = window.grab().toImage().pixelColor(bare);
        EXPECT_NEAR(dimmed.red(), before.red() * 117 / 255, 3);
        EXPECT_NEAR(dimmed.green(), before.green() * 117 / 255, 3);
        EXPECT_NEAR(dimmed.blue(), before.blue() * 117 / 255, 3);
        window.resize(900, 640);
        EXPECT_EQ(dialog->geometry(), window.rect());
        dialog->adjustSize();  // as a dialog does when a section of its box appears
        EXPECT_EQ(dialog->geometry(), window.rect()) << "the layer shrank to its box";

        ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "tab " << i;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_TRUE(dialog->isVisible());
        // The focused control going (a page of the box rebuilt) leaves the focus in the box, not
        // on the window beneath, where Tab would walk the page behind the layer.
        delete QApplication::focusWidget();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
        behind->setFocus();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }));

        c.close(window);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(dialog->popResult().isValid());
        EXPECT_EQ(backs, 0) << "a back key reached the window beneath";
        EXPECT_EQ(QApplication::focusWidget(), behind);
        delete dialog;
    }
}

// A layer that may not be dismissed stays over its window on a press beside its box or Escape,
// and closes only when it is popped.
TEST(DialogsTest, ABarrierThatIsNotDismissibleClosesOnlyWhenPopped) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPointer<CommonAlertDialog> dialog =
        new CommonAlertDialog(new QPushButton(QStringLiteral("继续")), {}, nullptr, &window);
    dialog->setDismissible(false);
    dialog->setBarrierDismissible(true);
    int finished = 0;
    QObject::connect(dialog, &QDialog::finished, [&] { ++finished; });
    dialog->open();
    ASSERT_EQ(window.childAt(6, 6), dialog.data());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished, 0);
    dialog->pop(3);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->popResult(), 3);
    delete dialog;
}

// Shown over a shown window, the kit's dialog is a layer of that window, also when it was given
// a page inside it. A press beside its box closes it only when it asked for the barrier and may be
// dismissed, as a modal window ignored such a press; Escape follows whether it may be dismissed.
TEST(DialogsTest, AKitDialogOverAShownWindowIsALayerThatAPressBesideClosesOnlyWithABarrier) {
    struct Case {
        const char* what;
        bool barrier;
        bool dismissible;
        bool pressCloses;
        bool escapeCloses;
    } cases[] = {
        {"no barrier", false, true, false, true},
        {"no barrier, not dismissible", false, false, false, false},
        {"a barrier", true, true, true, true},
        {"a barrier, not dismissible", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(800, 600);
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const auto open = [&] {
            auto* dialog = new CommonAlertDialog(new QLineEdit, {}, nullptr, page);
            dialog->setDismissible(c.dismissible);
            if (c.barrier) dialog->setBarrierDismissible(true);
            dialog->open();
            return QPointer<CommonAlertDialog>(dialog);
        };

        QPointer<CommonAlertDialog> dialog = open();
        EXPECT_TRUE(dialog->isLayer());
        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->parentWidget(), &window);
        EXPECT_EQ(dialog->geometry(), window.rect());
        EXPECT_EQ(dialog->isBarrierDismissible(), c.barrier);
        ASSERT_EQ(window.childAt(6, 6), dialog.data()) << "the page beneath takes the press";
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_EQ(dialog->isHidden(), c.pressCloses) << "a press beside the box";
        delete dialog;

        dialog = open();
        ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(dialog->isHidden(), c.escapeCloses) << "escape";
        delete dialog;
    }
}

// The kit's dialogs have rounded corners of 12: as a layer a box's corner shows the dimmed
// window, a little inside it the box's own colour.
TEST(DialogsTest, TheKitsDialogLayersHaveRoundedBoxes) {
    const std::pair<const char*, std::function<framework::ModalLayerDialog*(QWidget*)>> makers[] = {
        {"alert dialog",
         [](QWidget* parent) {
             return new CommonAlertDialog(new QLabel(QStringLiteral("内容")), {}, nullptr, parent);
         }},
        {"confirmation",
         [](QWidget* parent) {
             return new framework::ConfirmDialog(parent, {.title = QStringLiteral("提示"),
                                                          .message = QStringLiteral("确定？"),
                                                          .confirmText = QStringLiteral("确定"),
                                                          .cancelText = QStringLiteral("取消")});
         }},
    };
    for (const auto& [what, make] : makers) {
        SCOPED_TRACE(what);
        QWidget window;
        window.resize(800, 600);
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<framework::ModalLayerDialog> dialog(make(&window));
        dialog->open();
        ASSERT_TRUE(dialog->isLayer());
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        const QRect box = dialog->panel()->geometry();
        const QColor fill = dialog->panel()->palette().color(dialog->panel()->backgroundRole());
        EXPECT_EQ(shot.pixelColor(box.topLeft()), shot.pixelColor(4, 4)) << "the corner is cut";
        EXPECT_EQ(shot.pixelColor(box.topLeft() + QPoint(12, 12)).rgb(), fill.rgb())
            << "the box is filled inside its corners";
    }
}

// A layer opens with the cursor in its first field that takes text, as a dialog window does; a
// read-only text or a dialog of buttons gives the focus to the default button.
TEST(DialogsTest, ALayerOpensInItsFirstFieldElseOnItsDefaultButton) {
    const struct {
        const char* what;
        bool field;
        bool readOnly;
    } cases[] = {
        {"a field", true, false},
        {"a read-only text", true, true},
        {"buttons only", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* cancel = new QPushButton(QStringLiteral("取消"), content);
        column->addWidget(cancel);
        QLineEdit* field = nullptr;
        if (c.field) {
            field = new QLineEdit(content);
            field->setReadOnly(c.readOnly);
            column->addWidget(field);
        }
        auto* ok = new QPushButton(QStringLiteral("确定"), content);
        ok->setDefault(true);
        column->addWidget(ok);
        std::unique_ptr<CommonAlertDialog> dialog(
            new CommonAlertDialog(content, {}, nullptr, &window));
        dialog->open();
        ASSERT_TRUE(dialog->isLayer());
        QWidget* expected = c.field && !c.readOnly ? static_cast<QWidget*>(field) : ok;
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

// Over a window not shown yet there is nothing to draw a layer in: the kit's dialog is a window
// of its own, still the child of the page it was given.
TEST(DialogsTest, AKitDialogOverAHiddenWindowIsAWindowOfItsOwn) {
    QWidget window;
    window.resize(800, 600);
    auto* page = new QWidget(&window);
    QPointer<CommonAlertDialog> dialog =
        new CommonAlertDialog(new QLabel(QStringLiteral("内容")), {}, nullptr, page);
    dialog->open();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_FALSE(dialog->isLayer());
    EXPECT_EQ(dialog->parentWidget(), page);
    delete dialog;
}

// A layer is a child of the window, not of the page that opened it, yet goes with that page as
// the page's child went: its callbacks into the page never run after the page is gone.
TEST(DialogsTest, ALayerGoesWithThePageThatOpenedIt) {
    for (const bool barrier : {false, true}) {
        SCOPED_TRACE(barrier ? "a barrier" : "a layer by being shown");
        QWidget window;
        window.resize(800, 600);
        auto* page = new QWidget(&window);
        window.show();
        QPointer<CommonAlertDialog> dialog =
            new CommonAlertDialog(new QLabel(QStringLiteral("内容")), {}, nullptr, page);
        if (barrier) dialog->setBarrierDismissible(true);
        dialog->open();
        ASSERT_TRUE(dialog->isLayer());
        delete page;
        EXPECT_TRUE(dialog.isNull());
    }
}

// Enter applies a layer's default button from any control that leaves Enter alone (a drop-down,
// a check box), also after the focus has passed over the default button and over another button
// that took the default for the while it was focused; a focused button answers itself, one that
// is no default ("取消") too.
TEST(DialogsTest, EnterInALayerPressesItsDefaultButtonAfterTheFocusMoved) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        const char* what;
        int tabs;  // from the default button
        bool applied;
    };
    const Case cases[] = {
        {"on the drop-down after the default button", 1, true},
        {"on the check box after the other button", 3, true},
        {"on the other button", 2, false},
        {"on the cancel button", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* choice = new QComboBox;
        choice->addItems({QStringLiteral("一"), QStringLiteral("二")});
        auto* other = new QPushButton(QStringLiteral("其他"));
        auto* check = new QCheckBox(QStringLiteral("勾选"));
        auto* cancel = new QPushButton(QStringLiteral("取消"));
        cancel->setAutoDefault(false);
        auto* apply = new QPushButton(QStringLiteral("应用"));
        apply->setDefault(true);
        for (QWidget* control :
             std::initializer_list<QWidget*>{choice, other, check, cancel, apply})
            column->addWidget(control);
        QPointer<CommonAlertDialog> dialog = new CommonAlertDialog(content, {}, nullptr, &window);
        dialog->setBarrierDismissible(true);
        int applied = 0;
        int others = 0;
        QObject::connect(apply, &QPushButton::clicked, [&] { ++applied; });
        QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
        dialog->open();
        ASSERT_EQ(QApplication::focusWidget(), apply);
        for (int i = 0; i < c.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(applied, c.applied ? 1 : 0);
        EXPECT_EQ(others, c.tabs == 2 ? 1 : 0);
        delete dialog;
    }
}

// While no window is active (another has the keyboard, or none after a window closed), the keys
// still reach the window's own focused control: a layer that closes then gives that focus back
// to the control it was taken from, so Space presses it, and it has the focus when the window is
// active again. A layer opened meanwhile takes the window's focus too.
TEST(DialogsTest, ABarrierGivesItsWindowsFocusBackWhileTheWindowIsNotActive) {
    QWidget window;
    window.resize(800, 600);
    auto* behind = new QPushButton(QStringLiteral("后面"), &window);
    behind->setGeometry(0, 0, 120, 40);
    int pressed = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++pressed; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    behind->setFocus(Qt::TabFocusReason);
    QWidget other;
    other.resize(200, 100);
    for (const bool openedInactive : {false, true}) {
        SCOPED_TRACE(openedInactive ? "opened while inactive" : "opened while active");
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        auto* first = new QPushButton(QStringLiteral("一"));
        row->addWidget(first);
        row->addWidget(new QPushButton(QStringLiteral("二")));
        QPointer<CommonAlertDialog> dialog = new CommonAlertDialog(content, {}, nullptr, &window);
        dialog->setBarrierDismissible(true);
        dialog->open();
        EXPECT_EQ(window.focusWidget(), first);
        if (!openedInactive) {
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        ASSERT_NE(QApplication::activeWindow(), &window);
        dialog->pop();
        EXPECT_EQ(window.focusWidget(), behind) << "the window's focus stayed in the closed layer";
        delete dialog;
        // As a keyboard sends it: to the window's focused control.
        QTest::keyClick(window.windowHandle(), Qt::Key_Space);
        EXPECT_EQ(pressed, openedInactive ? 2 : 1);
    }
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), behind);
}

// Whether `button` draws the theme's focus ring along its left edge.
bool wearsFocusRing(QWidget* button) {
    const QImage image = button->grab().toImage();
    const QColor ring = AppTheme::tokens().focusRing;
    const QColor edge = image.pixelColor(1, image.height() / 2);
    return std::abs(edge.red() - ring.red()) < 24 && std::abs(edge.green() - ring.green()) < 24 &&
           std::abs(edge.blue() - ring.blue()) < 24;
}

// Tab walks the question's buttons; the focused one, and only it, shows the ring, and Enter
// answers with the button that shows it.
TEST(DialogsTest, TheFocusedConfirmButtonShowsTheRingAndEnterPressesIt) {
    for (const QString& alternative : {QString(), QStringLiteral("稍后")}) {
        SCOPED_TRACE(alternative.toStdString());
        QWidget window;
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (int tabs = 0; tabs < (alternative.isEmpty() ? 2 : 3); ++tabs) {
            SCOPED_TRACE(tabs);
            ConfirmDialog dialog(&window, {.title = QStringLiteral("归档数据快照"),
                                           .message = QStringLiteral("开始归档？"),
                                           .confirmText = QStringLiteral("开始归档"),
                                           .cancelText = QStringLiteral("取消"),
                                           .alternativeText = alternative});
            dialog.open();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return dialog.isAncestorOf(QApplication::focusWidget()); }));
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr);
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                EXPECT_EQ(wearsFocusRing(button), button == focused)
                    << button->text().toStdString();
            const int expected = focused == dialog.confirmButton() ? QDialog::Accepted
                                 : focused == dialog.cancelButton()
                                     ? QDialog::Rejected
                                     : ConfirmDialog::alternativeResult;
            QTest::keyClick(focused, Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(dialog.answered());
            EXPECT_EQ(dialog.result(), expected);
        }
    }
}

// A red question destroys something: it opens on "取消", so Enter at once keeps things as they
// are; the others open on their confirm button.
TEST(DialogsTest, ARedQuestionOpensOnItsCancelButton) {
    struct Case {
        ConfirmDialog::Type type;
        bool opensOnConfirm;
    };
    for (const Case& c :
         {Case{ConfirmDialog::Type::Normal, true}, Case{ConfirmDialog::Type::Warning, true},
          Case{ConfirmDialog::Type::Error, false}}) {
        SCOPED_TRACE(int(c.type));
        QWidget window;
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ConfirmDialog dialog(&window,
                             {.title = QStringLiteral("移除工具箱"),
                              .message = QStringLiteral("确认从当前 Murn 移除工具箱「x」？"),
                              .confirmText = QStringLiteral("禁用"),
                              .cancelText = QStringLiteral("取消"),
                              .type = c.type});
        dialog.open();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog.isAncestorOf(QApplication::focusWidget()); }));
        QPushButton* safe = dialog.cancelButton();
        QPushButton* first = c.opensOnConfirm ? dialog.confirmButton() : safe;
        EXPECT_EQ(QApplication::focusWidget(), first);
        EXPECT_TRUE(first->isDefault());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.answered());
        EXPECT_EQ(dialog.result(), c.opensOnConfirm ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST(DialogsTest, CustomAlertSizesItsContentFromTheWindow) {
    QWidget window;
    window.resize(1280, 800);
    int closes = 0;
    whenShown<CommonAlertDialog>([&](CommonAlertDialog* d) {
        EXPECT_TRUE(d->isWindow()) << "nothing to draw a layer in over a window not shown";
        EXPECT_EQ(d->content()->size(), QSize(1024, 544));
        d->content()->setFixedSize(400, 120);  // keep the preview small
        testing_support::savePreview(d, QStringLiteral("custom_alert_dialog"));
        QTest::mouseClick(d->findChild<QToolButton*>("dialogCloseButton"), Qt::LeftButton);
    });
    const QVariant result = testing_support::runTask(showCustomAlertDialog(
        new QLabel(QStringLiteral("历史会话内容")), &window, QStringLiteral("历史会话"),
        {.constraintsRate = 0.8, .onClose = [&] { ++closes; }}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(result.isValid());
}

TEST(DialogsTest, WithAControllerCloseOnlyNotifiesAndTheOwnerPops) {
    QWidget window;
    BottomSheetController controller;
    EXPECT_THROW(controller.contextOrThrow(), StateError);
    int notified = 0;
    int closes = 0;
    QObject::connect(&controller, &BottomSheetController::changed, [&] { ++notified; });
    whenShown<CommonAlertDialog>([&](CommonAlertDialog* d) {
        EXPECT_EQ(controller.contextOrThrow(), d);
        QTest::mouseClick(d->findChild<QToolButton*>("dialogCloseButton"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        CommonAlertDialog::popDialog(controller.contextOrThrow(), 7);
    });
    const QVariant result = testing_support::runTask(showCustomAlertDialog(
        new QLabel("x"), &window, "t", {.controller = &controller, .onClose = [&] { ++closes; }}));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(notified, 2);  // once before showing, once by the close button
}

// A custom alert over a shown window is a layer of that window, not a window of its own: it
// dims the window, keeps Tab among its controls, ends with what closed it (its close button or a
// press beside its box with nothing, an action popping the window its control is in with that
// action's value), stays on a press beside its box while the barrier may not be dismissed, and
// gives the focus back to the page beneath.
TEST(DialogsTest, ACustomAlertIsALayerOfItsWindowThatClosesAsItsBarrierAllows) {
    const QPoint beside(6, 6);
    const QPoint bare(1200, 760);  // away from the box and the button beneath
    const auto pressBeside = [beside](QWidget& window, CommonAlertDialog*) {
        QWidget* hit = window.childAt(beside);
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, beside));
    };
    const auto escape = [](QWidget&, CommonAlertDialog*) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    const struct {
        const char* what;
        bool barrierDismissible;
        std::function<void(QWidget& window, CommonAlertDialog* alert)> close;
        bool stays;  // then popped with 9
        QVariant expected;
    } cases[] = {
        {"the close button", true,
         [](QWidget&, CommonAlertDialog* d) {
             QTest::mouseClick(d->findChild<QToolButton*>("dialogCloseButton"), Qt::LeftButton);
         },
         false, QVariant()},
        {"an action", false,
         [](QWidget&, CommonAlertDialog* d) {
             QTest::mouseClick(d->findChild<QPushButton*>("apply"), Qt::LeftButton);
         },
         false, 5},
        {"escape", true, escape, false, QVariant()},
        {"a press beside the box", true, pressBeside, false, QVariant()},
        // Escape presses the close button of a dialog that a press beside may not close.
        {"escape, not dismissible", false, escape, false, QVariant()},
        {"a press beside the box, not dismissible", false, pressBeside, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(1280, 800);
        window.setObjectName(QStringLiteral("host"));
        window.setAttribute(Qt::WA_StyledBackground);
        window.setStyleSheet(QStringLiteral("#host { background: rgb(200, 120, 40); }"));
        auto* page = new QWidget(&window);
        page->setGeometry(window.rect());
        auto* behind = new QPushButton(QStringLiteral("后面"), page);
        behind->setGeometry(0, 0, 120, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        behind->setFocus();
        const QColor before = window.grab().toImage().pixelColor(bare);

        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->addWidget(new QLineEdit);
        row->addWidget(new QPushButton(QStringLiteral("二")));
        auto* apply = new QPushButton(QStringLiteral("应用"));
        apply->setObjectName(QStringLiteral("apply"));
        QObject::connect(apply, &QPushButton::clicked,
                         [apply] { CommonAlertDialog::popDialog(apply->window(), 5); });
        bool shown = false;
        whenShown<CommonAlertDialog>([&](CommonAlertDialog* d) {
            shown = true;
            EXPECT_FALSE(d->isWindow());
            EXPECT_EQ(d->parentWidget(), &window);
            EXPECT_EQ(d->geometry(), window.rect());
            EXPECT_EQ(window.childAt(beside), d) << "the window beneath takes the press";
            const QColor dimmed = window.grab().toImage().pixelColor(bare);
            EXPECT_NEAR(dimmed.red(), before.red() * 117 / 255, 3);
            EXPECT_NEAR(dimmed.green(), before.green() * 117 / 255, 3);
            EXPECT_NEAR(dimmed.blue(), before.blue() * 117 / 255, 3);
            ASSERT_TRUE(d->isAncestorOf(QApplication::focusWidget()));
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_TRUE(d->isAncestorOf(QApplication::focusWidget())) << "tab " << i;
            }
            c.close(window, d);
            EXPECT_EQ(d->isVisible(), c.stays);
            if (c.stays) CommonAlertDialog::popDialog(&window, 9);
        });
        const QVariant result = testing_support::runTask(showCustomAlertDialog(
            content, page, QStringLiteral("标题"),
            {.actions = {apply}, .barrierDismissible = c.barrierDismissible}));
        EXPECT_TRUE(shown);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(QApplication::focusWidget(), behind);
        EXPECT_EQ(testing_support::shownDialog<CommonAlertDialog>(), nullptr);
    }
}

// A back key that a control of the layer's own content has a shortcut for fires that shortcut,
// also while the layer may not be dismissed; the window's shortcut for it beneath does not fire.
TEST(DialogsTest, ABackKeyShortcutOfALayersContentFiresAndTheWindowsDoesNot) {
    QWidget window;
    window.resize(800, 600);
    int backs = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                     [&] { ++backs; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* content = new QWidget;
    (new QHBoxLayout(content))->addWidget(new QPushButton(QStringLiteral("测量")));
    QObject::connect(
        new QShortcut(QKeySequence(Qt::Key_Escape), content), &QShortcut::activated,
        [content] { CommonAlertDialog::popDialog(content->window(), QStringLiteral("stop")); });
    whenShown<CommonAlertDialog>([](CommonAlertDialog* d) {
        EXPECT_FALSE(d->isWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    const QVariant result = testing_support::runTask(showCustomAlertDialog(
        content, &window, QStringLiteral("测量"), {.barrierDismissible = false}));
    EXPECT_EQ(result, QStringLiteral("stop"));
    EXPECT_EQ(backs, 0);
}

TEST(ScreenFurnitureTest, EmptyStateAndTitleRow) {
    Empty empty(QStringLiteral("暂无就诊"));
    empty.resize(300, 400);
    EXPECT_EQ(empty.message()->text(), QStringLiteral("暂无就诊"));
    const QImage picture = testing_support::savePreview(&empty, QStringLiteral("empty"));
    EXPECT_FALSE(picture.isNull());
    Empty bare(QStringLiteral("x"), {.padding = false});
    // Only the icon, the gap of 10 and the message.
    EXPECT_EQ(bare.column()->layout()->count(), 3);
    EXPECT_EQ(empty.column()->layout()->count(), 5);
    for (const QWidget* part : empty.findChildren<QWidget*>()) {
        EXPECT_FALSE(part->focusPolicy() & Qt::TabFocus) << "a tip is no tab stop";
    }

    TitleActionRow row(QStringLiteral("一个很长很长很长很长很长很长很长的标题"),
                       {new QPushButton(QStringLiteral("新建"))});
    row.resize(200, 40);
    row.show();
    EXPECT_TRUE(row.title()->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(AppIconWidget::iconHeightFor({1280, 800}), 160);
    EXPECT_EQ(AppIconWidget::iconHeightFor({600, 1000}), 120);
    EXPECT_EQ(EmptyAppBar().sizeHint(), QSize(0, 0));
}

}  // namespace
