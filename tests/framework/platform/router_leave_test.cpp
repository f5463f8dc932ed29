#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/router.h"
#include "framework/platform/unsaved_work.h"
#include "support/run_task.h"

namespace {

using framework::NavBar;
using framework::Navigator;
using framework::NavigatorKey;
using framework::Route;
using framework::Router;
using framework::RouteState;

// A field whose typed text is unsaved until the test says it was saved.
class EditedField : public QLineEdit {
public:
    EditedField() {
        connect(this, &QLineEdit::textEdited, this, [this] { unsaved.mark(); });
    }
    framework::UnsavedWork unsaved{QStringLiteral("智能助手配置"), this};
};

// Types Chinese text as the keyboard does (QTest's clicks take Latin-1 only).
void typeText(QWidget* field, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
}

framework::ConfirmDialog* question(QWidget& window) {
    return window.findChild<framework::ConfirmDialog*>(QStringLiteral("leaveUnsavedQuestion"));
}

// The sidebar shell with a home and a second tile, and an edit page pushed over the home.
class RouterLeaveTest : public ::testing::Test {
protected:
    RouterLeaveTest()
        : _router(
              {.navigatorKey = &_rootKey,
               .routes = {Route::shellRoute(
                              &_shellKey,
                              [](const RouteState&, Navigator* nested) {
                                  auto* shell = new QWidget();
                                  (new QVBoxLayout(shell))->addWidget(nested);
                                  return shell;
                              },
                              {label(QStringLiteral("/dashboard")), label(QStringLiteral("/murns")),
                               Route{.path = QStringLiteral("/murns/:murnId/config"),
                                     .builder =
                                         [this](const RouteState&) {
                                             auto* page = new QWidget;
                                             _field = new EditedField;
                                             (new QVBoxLayout(page))->addWidget(_field);
                                             return page;
                                         },
                                     .navBar = NavBar::hidden}}),
                          label(QStringLiteral("/login"))},
               .initialLocation = QStringLiteral("/dashboard"),
               .homeLocation = [] { return QStringLiteral("/dashboard"); }}) {}

    static Route label(QString path) {
        return Route{.path = path,
                     .builder = [path](const RouteState&) { return new QLabel(path); },
                     .navBar = NavBar::shown};
    }

    void SetUp() override {
        _window.resize(800, 600);
        (new QVBoxLayout(&_window))->addWidget(_router.navigator());
        _window.show();
        _window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    }

    NavigatorKey _rootKey{QStringLiteral("root")};
    NavigatorKey _shellKey{QStringLiteral("shell")};
    QPointer<EditedField> _field;
    Router _router;
    QWidget _window;
};

struct WayOut {
    const char* how;
    std::function<void(Router&, QWidget&)> leave;
    const char* lands;
};

const WayOut kWaysOut[] = {
    {"the back arrow", [](Router& r, QWidget&) { r.back(); }, "/dashboard"},
    {"Esc", [](Router&, QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, "/dashboard"},
    {"Alt+Left", [](Router&, QWidget& w) { QTest::keyClick(&w, Qt::Key_Left, Qt::AltModifier); },
     "/dashboard"},
    {"the mouse's back button",
     [](Router& r, QWidget&) { QTest::mouseClick(r.navigator(), Qt::BackButton); }, "/dashboard"},
    {"a sidebar tile", [](Router& r, QWidget&) { r.go(QStringLiteral("/murns")); }, "/murns"},
    {"a route change out of the shell", [](Router& r, QWidget&) { r.go(QStringLiteral("/login")); },
     "/login"},
    {"a location that cannot open", [](Router& r, QWidget&) { r.go(QStringLiteral("/nowhere")); },
     "/nowhere"},
};

TEST_F(RouterLeaveTest, EveryWayOutOfAPageWithUnsavedWorkAsksAndEnterKeepsTheWork) {
    const struct Answer {
        const char* what;
        std::function<void(framework::ConfirmDialog*)> answer;
        bool leaves;
    } answers[] = {
        {"Enter",
         [](framework::ConfirmDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); },
         false},
        {"Esc",
         [](framework::ConfirmDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); },
         false},
        {"取消", [](framework::ConfirmDialog* d) { d->cancelButton()->click(); }, false},
        {"离开", [](framework::ConfirmDialog* d) { d->confirmButton()->click(); }, true},
    };
    for (const WayOut& way : kWaysOut) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(way.how) + " answered with " + answer.what);
            // The edit kept by the case before is saved.
            if (_field) _field->unsaved.clear();
            _router.go(QStringLiteral("/dashboard"));
            auto pushed = _router.push(QStringLiteral("/murns/7/config"));
            ASSERT_TRUE(_field);
            _field->setFocus();
            typeText(_field, QStringLiteral("智能助手改名"));
            ASSERT_TRUE(_field->unsaved.isMarked());

            way.leave(_router, _window);
            ASSERT_TRUE(testing_support::waitUntil([&] { return question(_window) != nullptr; }));
            framework::ConfirmDialog* asked = question(_window);
            EXPECT_EQ(asked->messageLabel()->text(),
                      QStringLiteral("智能助手配置有未保存的修改，确定离开吗？"));
            EXPECT_EQ(asked->focusWidget(), asked->cancelButton()) << "the keyboard keeps the edit";
            EXPECT_EQ(_router.location(), QStringLiteral("/murns/7/config"));
            answer.answer(asked);
            ASSERT_TRUE(testing_support::waitUntil([&] { return question(_window) == nullptr; }));
            if (answer.leaves) {
                ASSERT_TRUE(testing_support::waitUntil(
                    [&] { return _router.location() == QLatin1String(way.lands); }));
                EXPECT_FALSE(_field);
            } else {
                QCoreApplication::processEvents();
                EXPECT_EQ(_router.location(), QStringLiteral("/murns/7/config"));
                ASSERT_TRUE(_field);
                EXPECT_EQ(_field->text(), QStringLiteral("智能助手改名"));
            }
        }
    }
}

TEST_F(RouterLeaveTest, APageWhoseWorkIsSavedIsLeftAtOnceByEveryWayOut) {
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.how);
        _router.go(QStringLiteral("/dashboard"));
        auto pushed = _router.push(QStringLiteral("/murns/7/config"));
        ASSERT_TRUE(_field);
        _field->setFocus();
        typeText(_field, QStringLiteral("改名"));
        _field->unsaved.clear();
        way.leave(_router, _window);
        EXPECT_EQ(_router.location(), QLatin1String(way.lands));
        EXPECT_EQ(question(_window), nullptr);
    }
}

TEST(UnsavedWork, TheQuitListNamesEachMarkedWorkOnceInTheOrderItWasMarked) {
    QWidget page;
    auto* inside = new QWidget(&page);
    auto draft = std::make_unique<framework::UnsavedWork>(QStringLiteral("图表草稿"), inside);
    framework::UnsavedWork config(QStringLiteral("智能助手配置"), &page);
    framework::UnsavedWork again(QStringLiteral("智能助手配置"));
    framework::UnsavedWork turns(QStringLiteral("未写入的对话"));
    EXPECT_TRUE(framework::UnsavedWork::pending().isEmpty());

    config.mark();
    draft->mark();
    again.mark();
    turns.mark();
    EXPECT_EQ(framework::UnsavedWork::pending(),
              QStringList({"智能助手配置", "图表草稿", "未写入的对话"}));
    EXPECT_EQ(framework::UnsavedWork::heldBy(&page), QStringList({"智能助手配置", "图表草稿"}))
        << "work without an owner lies on no page";
    EXPECT_EQ(framework::UnsavedWork::heldBy(inside), QStringList({"图表草稿"}));

    draft.reset();
    turns.clear();
    config.mark(false);
    EXPECT_EQ(framework::UnsavedWork::pending(), QStringList({"智能助手配置"}));
    again.clear();
    EXPECT_TRUE(framework::UnsavedWork::pending().isEmpty());
}

}  // namespace
