#include "velmora/widgets/resource/file_preview_panel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "tests/support/run_task.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"

namespace {

using testing_support::waitUntil;
using velmora::FilePreviewPanel;
using velmora::WorkspaceFile;

class FilePreviewPanelTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QTemporaryDir outside;

    WorkspaceFile file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        WorkspaceFile made;
        made.id = name;
        made.name = name;
        made.path = path;
        return made;
    }
    velmora::AttachmentRoots roots() const { return {{root.path()}}; }
    static bool loaded(FilePreviewPanel& panel, const QString& path) {
        return waitUntil([&] {
            for (QLabel* label : panel.findChildren<QLabel*>())
                if (label->isVisibleTo(&panel) && label->text() == QStringLiteral("正在加载…"))
                    return false;
            return panel.openPaths().contains(path);
        });
    }
};

TEST_F(FilePreviewPanelTest, KeepsTenTabsClosingTheOldestAndRefrontsAnOpenPath) {
    FilePreviewPanel panel(roots());
    QList<WorkspaceFile> files;
    for (int i = 0; i < 11; ++i) files.append(file(root, QStringLiteral("f%1.txt").arg(i), "x"));
    for (int i = 0; i < 10; ++i) panel._openFile(files[i]);
    panel._openFile(files[0]);
    EXPECT_EQ(panel.openPaths().size(), 10);
    EXPECT_EQ(panel.activePath(), files[0].path);
    panel._openFile(files[10]);
    ASSERT_EQ(panel.openPaths().size(), 10);
    EXPECT_FALSE(panel.openPaths().contains(files[0].path));
    EXPECT_EQ(panel.openPaths().last(), files[10].path);
    EXPECT_EQ(panel.activePath(), files[10].path);
}

TEST_F(FilePreviewPanelTest, EditsTextAndHandsItToTheSaveHandlerReportingFailures) {
    FilePreviewPanel panel(roots());
    QList<QString> saved;
    bool fail = false;
    panel.setSaveHandler([&](WorkspaceFile f, QString content) -> QCoro::Task<> {
        if (fail) throw std::runtime_error("disk full");
        saved.append(f.id + "=" + content);
        co_return;
    });
    const WorkspaceFile notes = file(root, "notes.md", "第一行");
    panel._openFile(notes);
    ASSERT_TRUE(loaded(panel, notes.path));
    QPlainTextEdit* editor = panel.editorFor(notes.path);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("第一行"));
    EXPECT_FALSE(editor->isReadOnly());
    QPushButton* save = panel.saveButtonFor(notes.path);
    EXPECT_FALSE(save->isEnabled());

    editor->setPlainText(QStringLiteral("改过"));
    ASSERT_TRUE(save->isEnabled());
    fail = true;
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return panel.statusFor(notes.path)->text().startsWith("保存失败"); }));
    EXPECT_EQ(panel.statusFor(notes.path)->text(), QStringLiteral("保存失败：disk full"));
    EXPECT_TRUE(save->isEnabled());

    fail = false;
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !saved.isEmpty(); }));
    EXPECT_EQ(saved, QList<QString>{QStringLiteral("notes.md=改过")});
    ASSERT_TRUE(waitUntil([&] { return panel.statusFor(notes.path)->text() == "已保存"; }));
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(FilePreviewPanelTest, ShowsReadOnlyWhatCannotBeEditedAndRefusesPathsOutsideTheRoots) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool inside;
        bool withHandler;
        const char* expectedMessage;  // null: a read-only viewer
    };
    const Case cases[] = {
        {"plain.txt", "text", true, false, nullptr},
        {"bad.txt", QByteArray("\xff\xfe\x00x", 4), true, true, nullptr},
        {"big.txt", QByteArray(int(velmora::ReadOnlyFileViewer::maxTextBytes) + 1, 'a'), true, true,
         nullptr},
        {"secret.txt", "secret", false, true, "无法打开：文件不存在或不在工作区内"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilePreviewPanel panel(roots());
        if (c.withHandler)
            panel.setSaveHandler([](WorkspaceFile, QString) -> QCoro::Task<> { co_return; });
        const WorkspaceFile f = file(c.inside ? root : outside, c.name, c.bytes);
        panel._openFile(f);
        ASSERT_TRUE(loaded(panel, f.path));
        EXPECT_EQ(panel.editorFor(f.path), nullptr);
        if (c.expectedMessage) {
            bool shown = false;
            for (QLabel* label : panel.findChildren<QLabel*>())
                shown = shown || label->text() == QString::fromUtf8(c.expectedMessage);
            EXPECT_TRUE(shown);
            EXPECT_EQ(panel.findChild<velmora::ReadOnlyFileViewer*>(), nullptr);
        } else {
            EXPECT_NE(panel.findChild<velmora::ReadOnlyFileViewer*>(), nullptr);
        }
    }
}

}  // namespace
