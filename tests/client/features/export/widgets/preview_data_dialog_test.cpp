#include "client/features/export/widgets/preview_data_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using models::ExportScheme;

models::SubjectTimeSeriesTable sheet(QString nickname) {
    models::SubjectTimeSeriesTable t;
    t.subjectNickname = std::move(nickname);
    t.columns = {{"q", "问卷", "questionnaire"}, {"hr", "心率", "health"}};
    t.rows = {{QDateTime(), {{"q", framework::Json(3)}}}, {QDateTime(), {{"hr", 72.5}}}};
    return t;
}

QString cell(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

TEST(PreviewDataDialogTest, ShowsTheSchemesTableNumberedWithItsSheetsNamedByTheRule) {
    QWidget window;
    window.resize(1000, 600);
    window.show();
    client::PreviewData multi;
    multi.scheme = ExportScheme::multiSheet;
    multi.totalSubjects = 5;
    multi.previewCount = 2;
    multi.multiSheetPreview = client::PreviewMultiSheetData{{sheet("A/B:C"), sheet("张 三")}};
    auto* dialog = new client::PreviewDataDialog(multi, &window);
    EXPECT_EQ(dialog->panel()->geometry().size(), QSize(850, 480));
    ASSERT_EQ(dialog->sheets()->count(), 2);
    EXPECT_EQ(dialog->sheets()->tabText(0), "A_B_C");
    EXPECT_EQ(dialog->sheets()->tabText(1), "张_三");
    const auto& model = *dialog->model();
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "序号");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "心率");
    EXPECT_EQ(cell(model, 0, 0), "1");
    EXPECT_EQ(cell(model, 1, 0), "2");
    EXPECT_EQ(cell(model, 0, 1), "3");
    EXPECT_EQ(cell(model, 0, 2), "") << "a row without the value shows an empty cell";
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::BackgroundRole).isValid()) << "first row tinted";
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(dialog->table()->columnWidth(0), client::PreviewDataDialog::kNumberWidth);
    EXPECT_EQ(dialog->table()->columnWidth(1), client::PreviewDataDialog::kColumnWidth);
    delete dialog;

    client::PreviewData missing;
    missing.scheme = ExportScheme::timeSeries;
    missing.snapshotPreview = client::PreviewSnapshotData{};  // not the scheme's part
    dialog = new client::PreviewDataDialog(missing, &window);
    EXPECT_TRUE(dialog->table()->isHidden());
    EXPECT_FALSE(dialog->emptyLabel()->isHidden());
    EXPECT_EQ(dialog->emptyLabel()->text(), "暂无预览数据");
    EXPECT_TRUE(dialog->sheets()->isHidden());
    delete dialog;
}

// The page beneath goes back on these keys, as the router's shortcuts do; while the preview is
// open they stay with it, and Escape closes it.
TEST(PreviewDataDialogTest, TheWindowsBackKeysStayWithThePreviewAndEscapeClosesIt) {
    QWidget window;
    window.resize(1000, 600);
    int backs = 0;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
          QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Back)}) {
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated,
                         [&backs] { ++backs; });
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    client::PreviewData snapshot;
    snapshot.scheme = ExportScheme::wideSnapshot;
    snapshot.snapshotPreview = client::PreviewSnapshotData{};
    QPointer<client::PreviewDataDialog> dialog = new client::PreviewDataDialog(snapshot, &window);
    for (QWidget* focus :
         {static_cast<QWidget*>(dialog.data()), static_cast<QWidget*>(dialog->table())}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(focus, Qt::Key_Backspace);
    }
    EXPECT_EQ(backs, 0);
    ASSERT_FALSE(dialog.isNull());
    QTest::keyClick(dialog->table(), Qt::Key_Escape);
    EXPECT_EQ(backs, 0) << "Escape closes the preview, not the page beneath";
    ASSERT_TRUE(testing_support::waitUntil([&] { return dialog.isNull(); }));
}

}  // namespace
