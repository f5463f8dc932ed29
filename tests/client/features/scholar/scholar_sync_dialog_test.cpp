// The data sync dialog driven by clicks over the stand-in's project 1: the unbound view, the
// group tiles, a held sync with its progress line and row statuses, cancelling from a row, and
// a dialog closed and opened again while its job runs.
#include "client/features/scholar/scholar_sync_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "framework/platform/virtual_list_view.h"
#include "scholar_sync_fixture.h"
#include "support/print_to.h"

namespace {

using client::ScholarSyncDialog;
using scholar_test::kFollowUpGroup;
using testing_support::runTask;
using testing_support::waitUntil;

class ScholarSyncDialogTest : public scholar_test::ScholarSyncTest {
protected:
    std::unique_ptr<ScholarSyncDialog> opened(client::ScholarSyncStore::BindingResolver resolve) {
        auto dialog = std::make_unique<ScholarSyncDialog>(services(), std::move(resolve));
        QSignalSpy loading(dialog->store(), &client::ScholarSyncStore::loadingChanged);
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return loading.size() == 2; })) << "started and ended";
        return dialog;
    }
    static QStringList tileTexts(const ScholarSyncDialog& dialog) {
        QStringList texts;
        for (QPushButton* tile : dialog.groupTiles()) texts << tile->text();
        return texts;
    }
    // The live row that shows the subject, by the name it shows.
    static QWidget* rowOf(const ScholarSyncDialog& dialog, const QString& name) {
        for (QWidget* row : dialog.subjectList()->findChildren<QWidget*>("scholarSyncRow")) {
            auto* label = row->findChild<QLabel*>("scholarSyncName");
            if (row->isVisible() && label && label->toolTip().startsWith(name)) return row;
        }
        return nullptr;
    }
    // What the live rows show, for a failure's message.
    static QString rowsText(const ScholarSyncDialog& dialog) {
        QStringList rows;
        for (QWidget* row : dialog.subjectList()->findChildren<QWidget*>("scholarSyncRow")) {
            if (!row->isVisible()) continue;
            rows << row->findChild<QLabel*>("scholarSyncName")->toolTip() + u'=' + chipOf(row);
        }
        return rows.join(u'\n');
    }
    static QString chipOf(QWidget* row) {
        return row->findChild<QLabel*>("scholarSyncChip")->text();
    }
    static QPushButton* actionOf(QWidget* row) {
        return row->findChild<QPushButton*>("scholarSyncRowAction");
    }
    static QPushButton* tileNamed(const ScholarSyncDialog& dialog, const QString& name) {
        for (QPushButton* tile : dialog.groupTiles()) {
            if (tile->text() == name) return tile;
        }
        return nullptr;
    }
};

TEST_F(ScholarSyncDialogTest, WithoutAProjectTheFailureShowsAndNothingCanSync) {
    const auto dialog = opened(unselected());
    EXPECT_TRUE(dialog->errorBanner()->isVisible());
    EXPECT_TRUE(dialog->errorBanner()->text().contains(
        QStringLiteral("scholar_bench.research_project_unselected")));
    EXPECT_EQ(tileTexts(*dialog), QStringList{QStringLiteral("全部被试")});
    EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("被试（0）"));
    EXPECT_FALSE(dialog->subjectList()->isVisible());
    EXPECT_FALSE(dialog->syncListButton()->isEnabled());
    EXPECT_EQ(dialog->syncListButton()->text(), QStringLiteral("全部同步"));
}

TEST_F(ScholarSyncDialogTest, AGroupTileListsItsSubjectsAndNamesTheButton) {
    const auto dialog = opened(resolver());
    EXPECT_FALSE(dialog->errorBanner()->isVisible());
    EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("被试（80）"));
    EXPECT_EQ(dialog->syncListButton()->text(), QStringLiteral("全部同步"));
    const QStringList tiles = tileTexts(*dialog);
    EXPECT_EQ(tiles.first(), QStringLiteral("全部被试"));
    EXPECT_TRUE(tiles.contains(QStringLiteral("随访组")));

    QTest::mouseClick(tileNamed(*dialog, QStringLiteral("随访组")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->store()->selectedGroupId() == kFollowUpGroup; }));
    ASSERT_TRUE(waitUntil([&] { return dialog->countLabel()->text() == "被试（77）"; }));
    EXPECT_EQ(dialog->syncListButton()->text(), QStringLiteral("同步本组"));
    EXPECT_TRUE(tileNamed(*dialog, QStringLiteral("随访组"))->property("selected").toBool());
    EXPECT_FALSE(tileNamed(*dialog, QStringLiteral("全部被试"))->property("selected").toBool());
    EXPECT_TRUE(dialog->subjectList()->isVisible());
    const QString first = dialog->store()->subjects().at(0).name;
    ASSERT_TRUE(waitUntil([&] { return rowOf(*dialog, first) != nullptr; }));
    EXPECT_EQ(chipOf(rowOf(*dialog, first)), QStringLiteral("未同步"));
}

// Choosing a group from the keyboard leaves the keyboard on its tile, so the arrows and Tab go
// on from there instead of from the dialog's close button.
TEST_F(ScholarSyncDialogTest, AGroupChosenFromTheKeyboardKeepsTheFocusOnItsTile) {
    const auto dialog = opened(resolver());
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QPushButton* followUp = tileNamed(*dialog, QStringLiteral("随访组"));
    ASSERT_TRUE(followUp);
    followUp->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(followUp->hasFocus());

    QTest::keyClick(followUp, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialog->countLabel()->text() == "被试（77）"; }));
    QPushButton* shown = tileNamed(*dialog, QStringLiteral("随访组"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->property("selected").toBool());
    EXPECT_TRUE(shown->hasFocus())
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                        : "no focus");
}

// Tab goes through the dialog as it reads: the close button, the groups, then the subject pane.
TEST_F(ScholarSyncDialogTest, TabReachesTheGroupsBeforeTheSubjectPane) {
    const auto dialog = opened(resolver());
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    const QList<QPushButton*> tiles = dialog->groupTiles();
    ASSERT_GT(tiles.size(), 1);
    auto* close = dialog->findChild<QToolButton*>("scholarSyncClose");
    close->setFocus(Qt::TabFocusReason);

    QStringList reached;
    for (qsizetype i = 0; i <= tiles.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        reached << (button ? button->text() : QStringLiteral("?"));
    }
    QStringList expected = tileTexts(*dialog);
    expected << dialog->syncListButton()->text();
    EXPECT_EQ(reached, expected);
}

TEST_F(ScholarSyncDialogTest, AHeldSyncShowsItsProgressAndARowCancelsIt) {
    downloads.gated = true;
    auto dialog = opened(resolver());
    QTest::mouseClick(tileNamed(*dialog, QStringLiteral("随访组")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->countLabel()->text() == "被试（77）"; }));
    QTest::mouseClick(dialog->syncListButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return downloads.gates.size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return dialog->progressLine()->isVisible(); }));
    EXPECT_EQ(dialog->progressLine()->text(), QStringLiteral("同步中 2 个 · 完成 0%"));
    const QString job = *dialog->store()->activeJobId();

    // Closed and opened again: the job went on and is followed again.
    dialog.reset();
    EXPECT_TRUE(sync->watchJob(job)->open);
    dialog = opened(resolver());
    EXPECT_EQ(dialog->store()->activeJobId(), job);
    ASSERT_TRUE(waitUntil([&] { return dialog->progressLine()->isVisible(); }));
    QTest::mouseClick(tileNamed(*dialog, QStringLiteral("随访组")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->countLabel()->text() == "被试（77）"; }));

    // Two subjects are being synced, the others wait; a waiting row cancels the whole job.
    QWidget* waiting = nullptr;
    QString waitingName;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* row : dialog->subjectList()->findChildren<QWidget*>("scholarSyncRow")) {
            if (row->isVisible() && chipOf(row) == QStringLiteral("排队中")) waiting = row;
        }
        return waiting != nullptr;
    })) << rowsText(*dialog).toStdString();
    waitingName = waiting->findChild<QLabel*>("scholarSyncName")->toolTip();
    EXPECT_EQ(actionOf(waiting)->text(), QStringLiteral("取消"));
    QTest::mouseClick(actionOf(waiting), Qt::LeftButton);
    downloads.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !dialog->progressLine()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] {
        QWidget* row = rowOf(*dialog, waitingName);
        return row && chipOf(row) == QStringLiteral("已取消") &&
               actionOf(row)->text() == QStringLiteral("同步") && actionOf(row)->isEnabled();
    })) << rowsText(*dialog).toStdString();
    // The two that were being synced finished.
    const auto& subjects = dialog->store()->subjects();
    for (int i = 0; i < 2; ++i) {
        const auto item = dialog->store()->runningItem(subjects.at(i).id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->phase, agent_benches::SubjectSyncPhase::synced);
    }
}

TEST_F(ScholarSyncDialogTest, TheCloseButtonEndsTheDialog) {
    QWidget window;
    window.resize(1280, 800);
    window.show();
    auto showing = client::showScholarSyncDialog(&window, services(), resolver());
    ScholarSyncDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<ScholarSyncDialog*>();
        return dialog && dialog->isVisible();
    }));
    auto* close = dialog->findChild<QToolButton*>("scholarSyncClose");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->toolTip(), QStringLiteral("关闭"));
    QTest::mouseClick(close, Qt::LeftButton);
    runTask(std::move(showing));
    ASSERT_TRUE(waitUntil([&] { return window.findChild<ScholarSyncDialog*>() == nullptr; }));
    // The subject pages still on their way when the dialog went arrive with no store to take them.
    EXPECT_TRUE(waitUntil([&] { return dioClient->dio().requestsInFlight() == 0; }));
}

}  // namespace
