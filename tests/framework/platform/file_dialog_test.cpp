#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "framework/platform/file_picker.h"
#include "framework/platform/qt_translations.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

// The dialog a picker opened over `window`, once it shows.
QFileDialog* openedDialog(QWidget& window) {
    QFileDialog* dialog = nullptr;
    waitUntil([&] { return (dialog = window.findChild<QFileDialog*>()) && dialog->isVisible(); });
    return dialog;
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _home = qgetenv("HOME");
        qputenv("HOME", _dir.path().toUtf8());
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override {
        framework::installQtTranslations(QLocale(QLocale::English));
        qputenv("HOME", _home);
    }

    QTemporaryDir _dir;
    QByteArray _home;
    QWidget window;
    framework::NativeFilePicker picker;
};

TEST_F(FileDialogTest, QtsOwnDialogSpeaksTheInterfacesLanguage) {
    framework::installQtTranslations(QLocale(QLocale::Chinese, QLocale::China));
    auto picking = picker.pickOpenFile(&window, QStringLiteral("选择文件"), QStringLiteral("*"));
    QFileDialog* dialog = openedDialog(window);
    ASSERT_NE(dialog, nullptr);
    auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(lookIn->text(), QCoreApplication::translate("QFileDialog", "Look in:"));
    EXPECT_NE(lookIn->text(), QStringLiteral("Look in:"));
    EXPECT_NE(fileName->text(), QStringLiteral("File &name:"));
    dialog->reject();
    EXPECT_EQ(testing_support::runTask(std::move(picking)), std::nullopt);

    // Back to a language Qt speaks by itself: the Chinese texts go again.
    framework::installQtTranslations(QLocale(QLocale::English));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

TEST_F(FileDialogTest, ASaveDialogStartsInTheDocumentsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(_dir.path())) << documents.toStdString();
    auto picking = picker.pickSaveFile(&window, QStringLiteral("保存"), QStringLiteral("a.xlsx"),
                                       QStringLiteral("Excel (*.xlsx)"));
    QFileDialog* dialog = openedDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), documents);
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's save button does
    EXPECT_EQ(testing_support::runTask(std::move(picking)),
              std::optional<QString>(documents + QStringLiteral("/a.xlsx")));
}

TEST_F(FileDialogTest, AnOpenDialogForSeveralFilesAnswersEveryChosenFile) {
    QDir dir(_dir.path());
    for (const char* name : {"a.txt", "b.md", "c.pdf"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString filter = QStringLiteral("Documents (*.txt *.md *.pdf)");
    struct Case {
        const char* name;
        bool accept;
        QStringList chosen;
    };
    const Case cases[] = {
        {"two chosen", true, {QStringLiteral("a.txt"), QStringLiteral("c.pdf")}},
        {"cancelled", false, {QStringLiteral("b.md")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picking = picker.pickOpenFiles(&window, QStringLiteral("导入"), filter);
        QFileDialog* dialog = openedDialog(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->nameFilters(), QStringList{filter});
        dialog->setDirectory(dir);
        QStringList expected;
        for (const QString& name : c.chosen) expected << dir.filePath(name);
        // As a user types several names: quoted, in the dialog's line edit.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QStringList quoted;
        for (const QString& name : c.chosen) quoted << u'"' + name + u'"';
        edit->setText(quoted.join(u' '));
        if (c.accept) {
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        QStringList chosen = testing_support::runTask(std::move(picking));
        chosen.sort();  // the dialog decides the order
        EXPECT_EQ(chosen, c.accept ? expected : QStringList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The picker opens where it is told to when that folder exists, else where the platform chooses.
TEST_F(FileDialogTest, AFolderPickerStartsInTheFolderItIsGiven) {
    const QString start = _dir.filePath(QStringLiteral("workspace/kb"));
    ASSERT_TRUE(QDir().mkpath(start));
    struct Case {
        QString startFolder;
        QString shown;  // empty: any folder but the missing one
    };
    const Case cases[] = {{start, start}, {_dir.filePath(QStringLiteral("missing")), QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startFolder.toStdString());
        auto picking =
            picker.pickFolder(&window, QStringLiteral("重新授权访问：知识库"), c.startFolder);
        QFileDialog* dialog = openedDialog(window);
        ASSERT_NE(dialog, nullptr);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(dialog->directory().exists());
        } else {
            EXPECT_EQ(dialog->directory().absolutePath(), c.shown);
        }
        dialog->reject();
        EXPECT_EQ(testing_support::runTask(std::move(picking)), std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Once the dialog closes, the window it lay over has the keyboard again, on the control that had
// it before, also when the dialog was accepted while a popup of its own was still up (Return on
// the file name's completion list) or the window system gave the window no focus.
TEST_F(FileDialogTest, TheWindowBeneathHasTheKeyboardAgainOnceTheDialogCloses) {
    auto* before = new QPushButton(QStringLiteral("导入"), &window);
    before->show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    const QString path = QDir(_dir.path()).filePath(QStringLiteral("notes.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    for (const bool withPopup : {true, false}) {
        SCOPED_TRACE(withPopup ? "accepted under a popup" : "cancelled");
        auto picking = picker.pickOpenFile(&window, QStringLiteral("导入"), QStringLiteral("*"));
        QFileDialog* dialog = openedDialog(window);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        std::optional<QString> expected;
        std::unique_ptr<QWidget> list;
        if (withPopup) {
            dialog->selectFile(path);
            // Without a parent, as a completion list is.
            list = std::make_unique<QWidget>(nullptr, Qt::Popup);
            QWidget* popup = list.get();
            popup->resize(80, 40);
            popup->show();
            ASSERT_EQ(QApplication::activePopupWidget(), popup);
            static_cast<QDialog*>(dialog)->accept();
            // The state Qt leaves on X11 (seen under Openbox): the window system focused the
            // window beneath while the popup was still up, and QApplication, in popup mode,
            // ignored that and has no active window.
            window.windowHandle()->requestActivate();
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(nullptr);
            ASSERT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
            ASSERT_EQ(QApplication::activePopupWidget(), popup);
            QTimer::singleShot(50, popup, [popup] { popup->close(); });
            expected = path;
        } else {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        }
        EXPECT_EQ(testing_support::runTask(std::move(picking)), expected);
        EXPECT_TRUE(waitUntil([&] {
            return QApplication::activeWindow() == &window && QApplication::focusWidget() == before;
        })) << "no control has the keyboard after the dialog";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
