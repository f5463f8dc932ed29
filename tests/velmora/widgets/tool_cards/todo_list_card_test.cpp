#include "velmora/widgets/tool_cards/todo_list_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include "framework/config/application.h"
#include "support/run_task.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/widgets/tool_cards/todo_edit_dialog.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::TodoItem;
using velmora::TodoListCard;
using velmora::TodoListStore;

class TodoListCardTest : public ::testing::Test {
protected:
    TodoListStore store;
    TodoListCard card;

    void SetUp() override {
        card.bind(&store);
        card.resize(640, card.heightForWidth(640));
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    }
    TodoItem add(const QString& content, TodoListStore::NewItem details = {}) {
        return runTask(store.addDetailedItem(content, std::move(details)));
    }
    void set(const QString& id, TodoListStore::Update update) {
        runTask(store.updateItemDetails(id, std::move(update)));
    }
    QString text(const QString& name) const {
        QLabel* l = card.findChild<QLabel*>(name);
        return l && l->isVisibleTo(&card) ? l->text() : QStringLiteral("<none>");
    }
    QList<QWidget*> rows() const { return card.findChildren<QWidget*>(QStringLiteral("todoRow")); }
    QWidget* row(const QString& id) const {
        for (QWidget* r : rows())
            if (r->property("todoId").toString() == id) return r;
        return nullptr;
    }
    QStringList titles() const {
        QStringList out;
        for (QWidget* r : rows()) out << r->findChild<QLabel*>("todoRowTitle")->text();
        return out;
    }
    void click(const QString& id, const QString& control) {
        QWidget* target = row(id)->findChild<QWidget*>(control);
        ASSERT_NE(target, nullptr) << control.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        QTest::qWait(0);
    }
};

TEST_F(TodoListCardTest, TheHeaderSumsTheListUp) {
    EXPECT_EQ(text("todoTitle"), QStringLiteral("待办清单"));
    EXPECT_EQ(text("todoChip"), QStringLiteral("空"));
    EXPECT_EQ(text("todoEmpty"), QStringLiteral("暂无待办项。"));

    QList<TodoItem> items;
    for (const char* name : {"a", "b", "c", "d", "e", "gone"}) items << add(name);
    set(items[0].id, {.completed = true, .status = "confirmed"});
    set(items[1].id, {.status = "confirmed"});
    set(items[2].id, {.status = "confirmed"});
    runTask(store.dismissItem(items[5].id));
    EXPECT_EQ(text("todoTitle"), QStringLiteral("待确认的待办"));
    EXPECT_EQ(text("todoChip"), QStringLiteral("2 项待确认"));
    EXPECT_TRUE(card.findChild<QPushButton*>("todoConfirmAll")->isVisibleTo(&card));
    EXPECT_EQ(rows().size(), 5);

    set(items[3].id, {.status = "syncFailed"});
    set(items[4].id, {.status = "syncing"});
    EXPECT_EQ(text("todoChip"), QStringLiteral("同步失败"));
    set(items[3].id, {.status = "confirmed"});
    EXPECT_EQ(text("todoChip"), QStringLiteral("同步中"));
    set(items[4].id, {.status = "confirmed"});
    EXPECT_EQ(text("todoTitle"), QStringLiteral("待办清单"));
    EXPECT_EQ(text("todoChip"), QStringLiteral("1 / 5 已完成"));
    for (const TodoItem& item : items.mid(1, 4)) set(item.id, {.completed = true});
    EXPECT_EQ(text("todoChip"), QStringLiteral("5 项已完成"));
    EXPECT_FALSE(card.findChild<QPushButton*>("todoConfirmAll")->isVisibleTo(&card));
}

TEST_F(TodoListCardTest, RowsAreSortedByOrderAndTheirControlsDriveTheStore) {
    const TodoItem third = add("third", {.order = 3});
    const TodoItem first = add("first", {.order = 1});
    const TodoItem second = add("second", {.order = 2});
    EXPECT_EQ(titles(), (QStringList{"first", "second", "third"}));
    EXPECT_EQ(row(first.id)->findChild<QLabel*>("todoRowChip")->text(), QStringLiteral("待确认"));

    // Ticking a proposal accepts it locally; unticking a confirmed one keeps its status.
    click(first.id, "todoCheck");
    EXPECT_TRUE(store.items()[1].completed);
    EXPECT_EQ(store.items()[1].status, QStringLiteral("confirmed"));
    click(first.id, "todoCheck");
    EXPECT_FALSE(store.items()[1].completed);
    EXPECT_EQ(store.items()[1].status, QStringLiteral("confirmed"));

    // Confirm without a sync handler confirms at once; ignore removes the row.
    click(second.id, "todoConfirm");
    EXPECT_EQ(store.items()[2].status, QStringLiteral("confirmed"));
    click(third.id, "todoIgnore");
    EXPECT_EQ(row(third.id), nullptr);
    EXPECT_EQ(rows().size(), 2);

    // A syncing item: no confirm button, its edit does nothing, its ignore works.
    set(second.id, {.status = "syncing"});
    EXPECT_EQ(row(second.id)->findChild<QWidget*>("todoConfirm"), nullptr);
    click(second.id, "todoEdit");
    EXPECT_EQ(card.editDialog(), nullptr);
    click(second.id, "todoIgnore");
    EXPECT_EQ(row(second.id), nullptr);
    EXPECT_EQ(store.draftCount(), 0);
}

// The button that removes its row is still inside its click while the card rebuilds.
TEST_F(TodoListCardTest, ARowLeavesAtOnceAndIsDeletedAfterTheClickOnItsOwnButton) {
    const TodoItem item = add("draft");
    QWidget* ignore = row(item.id)->findChild<QWidget*>("todoIgnore");
    ASSERT_NE(ignore, nullptr);
    const QPointer<QWidget> alive(ignore);
    bool clicking = true;
    bool deletedInClick = false;
    QObject::connect(ignore, &QObject::destroyed, [&] { deletedInClick = clicking; });
    QTest::mouseClick(ignore, Qt::LeftButton);
    clicking = false;
    EXPECT_FALSE(deletedInClick);
    EXPECT_EQ(row(item.id), nullptr);
    QTest::qWait(0);
    EXPECT_TRUE(alive.isNull());
}

// Every change rebuilds the rows; a control pressed from the keyboard hands the keyboard to the
// same control of the same row, or, where that is gone, to the control that took its place.
TEST_F(TodoListCardTest, TheKeyboardStaysOnTheRowControlItPressed) {
    struct Case {
        const char* what;
        int row;
        const char* control;
        int heirRow;  // among the rows after the press
        const char* heir;
    };
    const Case cases[] = {
        {"ticking keeps the check box", 1, "todoCheck", 1, "todoCheck"},
        {"a confirmed row's edit takes its confirm's place", 1, "todoConfirm", 1, "todoEdit"},
        {"the next row takes an ignored row's place", 0, "todoIgnore", 0, "todoIgnore"},
        {"the last row is the heir of an ignored last row", 2, "todoIgnore", 1, "todoIgnore"},
    };
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runTask(store.clear());
        const QStringList ids = {add("a", {.order = 1}).id, add("b", {.order = 2}).id,
                                 add("c", {.order = 3}).id};
        QWidget* pressed = row(ids[c.row])->findChild<QWidget*>(c.control);
        ASSERT_NE(pressed, nullptr);
        pressed->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(pressed->hasFocus());
        QTest::keyClick(pressed, Qt::Key_Space);
        QTest::qWait(0);
        ASSERT_GT(rows().size(), c.heirRow);
        QWidget* heir = rows()[c.heirRow]->findChild<QWidget*>(c.heir);
        ASSERT_NE(heir, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), heir)
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "none");
    }
}

TEST_F(TodoListCardTest, SavingTheEditDialogGivesTheKeyboardBackToTheRowsEditButton) {
    const TodoItem first = add("first", {.order = 1});
    add("second", {.order = 2});
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    QWidget* edit = row(first.id)->findChild<QWidget*>("todoEdit");
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Space);
    velmora::TodoEditDialog* dialog = card.editDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->titleField()->setText(QStringLiteral("renamed"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTest::qWait(20);
    ASSERT_EQ(store.items()[0].content, QStringLiteral("renamed"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    EXPECT_EQ(QApplication::focusWidget(), row(first.id)->findChild<QWidget*>("todoEdit"));
}

TEST_F(TodoListCardTest, TheEditDialogSavesClearsAndKeepsAnUnreadableTime) {
    const QDateTime due(QDate(2026, 1, 9), QTime(7, 5));
    const TodoItem item = add("draft", {.description = "d", .dueAt = due, .priority = "high"});
    EXPECT_EQ(TodoListCard::_formatDateTime(due), QStringLiteral("1/9 07:05"));
    EXPECT_EQ(row(item.id)->findChild<QLabel*>("todoDueText")->text(), QStringLiteral("1/9 07:05"));

    QStringList toasts;
    const auto handle = framework::Application::on(
        "toast", [&](const QVariant& t) { toasts << t.toString(); }, true);
    const auto edit = [&](const QString& title, const QString& time, bool save) {
        click(item.id, "todoEdit");
        velmora::TodoEditDialog* dialog = card.editDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->titleField()->setText(title);
        dialog->descriptionField()->setPlainText(QString());
        dialog->timeField()->setText(time);
        dialog->priorityField()->setText(QString());
        QTest::mouseClick(save ? dialog->saveButton() : dialog->cancelButton(), Qt::LeftButton);
        QTest::qWait(20);
    };
    edit(QStringLiteral("  renamed "), QStringLiteral("not a time"), true);
    framework::Application::off("toast", handle);
    TodoItem saved = store.items()[0];
    EXPECT_EQ(saved.content, QStringLiteral("renamed"));
    EXPECT_EQ(saved.status, QStringLiteral("confirmed"));
    EXPECT_EQ(saved.dueAt, due);
    EXPECT_EQ(saved.description, std::nullopt);
    EXPECT_EQ(saved.priority, std::nullopt);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("时间格式无法识别，未修改时间")});

    edit(QStringLiteral("again"), QStringLiteral("2026-05-22T21:00:00+08:00"), true);
    saved = store.items()[0];
    EXPECT_EQ(saved.dueAt->toMSecsSinceEpoch(),
              QDateTime(QDate(2026, 5, 22), QTime(21, 0), QTimeZone(8 * 3600)).toMSecsSinceEpoch());
    EXPECT_EQ(TodoListCard::_formatDateTime(*saved.dueAt),
              saved.dueAt->toLocalTime().toString(QStringLiteral("M/d HH:mm")));

    edit(QStringLiteral("   "), QString(), true);
    edit(QStringLiteral("cancelled"), QString(), false);
    EXPECT_EQ(store.items()[0].content, QStringLiteral("again"));
    EXPECT_TRUE(store.items()[0].dueAt.has_value());
    edit(QStringLiteral("cleared"), QString(), true);
    EXPECT_FALSE(store.items()[0].dueAt.has_value());
}

TEST_F(TodoListCardTest, TabWalksTheEditDialogsFieldsInReadingOrder) {
    const TodoItem item = add("draft", {.description = "d"});
    click(item.id, "todoEdit");
    velmora::TodoEditDialog* dialog = card.editDialog();
    ASSERT_NE(dialog, nullptr);
    card.activateWindow();
    dialog->titleField()->setFocus();
    const QList<QWidget*> order = {dialog->descriptionField(), dialog->timeField(),
                                   dialog->priorityField()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), QStringLiteral("d"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTest::qWait(20);
}

TEST_F(TodoListCardTest, AReleasedCardLetsGoOfItsStore) {
    add("a");
    card.reset();
    EXPECT_EQ(card.store(), nullptr);
    add("b");
    EXPECT_TRUE(rows().isEmpty());
    {
        TodoListStore other;
        card.bind(&other);
        runTask(other.addDetailedItem("c"));
        EXPECT_EQ(titles(), QStringList{"c"});
    }
    EXPECT_EQ(card.store(), nullptr);
}

}  // namespace
