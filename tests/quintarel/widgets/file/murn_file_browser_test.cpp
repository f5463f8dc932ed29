#include "quintarel/widgets/file/murn_file_browser.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTreeView>

#include "quintarel/widgets/file/murn_file_tree_model.h"
#include "quintarel/widgets/file/murn_folder_listing.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/toast_recorder.h"

namespace quintarel {
namespace {

using testing_support::waitUntil;
using RowKind = MurnFileTreeModel::RowKind;

class MurnFileBrowserTest : public testing_support::TempDirTest {
protected:
    void write(const QString& relative, const QByteArray& bytes = "x") {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }

    std::unique_ptr<MurnFileBrowser> open(bool expanded = true) {
        MurnFileBrowserOptions options;
        options.rootPath = path();
        options.title = QStringLiteral("主工作区");
        options.initiallyExpanded = expanded;
        options.onFileTap = [this](MurnFileEntry entry) { tapped << entry; };
        auto browser = std::make_unique<MurnFileBrowser>(options);
        browser->resize(400, 600);
        if (expanded) waitForRoot(*browser);
        return browser;
    }
    static void waitForRoot(MurnFileBrowser& browser) {
        ASSERT_TRUE(waitUntil([&] { return !browser.isLoading(); }));
    }
    static QStringList names(const QList<MurnFileEntry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.name;
        return out;
    }

    QList<MurnFileEntry> tapped;
};

TEST_F(MurnFileBrowserTest, ListsFoldersFirstByLowerCasedNameWithoutHiddenEntries) {
    write("B.txt");
    write("a.md");
    mkdir("c");
    write("c/inner.txt");
    write(".env");
    mkdir("onlyHidden");
    write("onlyHidden/.keep");
    mkdir("empty");

    const MurnFolderListing listing = MurnFolderListing::list(path());
    EXPECT_EQ(names(listing.entries), (QStringList{"c", "empty", "onlyHidden", "a.md", "B.txt"}));
    EXPECT_EQ(listing.emptyDirs, QSet<QString>{path("empty")});
    EXPECT_FALSE(listing.error.has_value());
}

TEST_F(MurnFileBrowserTest, KeepsTheFirstTwoHundredEntriesFoldersFirst) {
    for (int i = 0; i < 30; ++i) mkdir(QStringLiteral("dir%1").arg(i, 3, 10, QChar('0')));
    for (int i = 0; i < 220; ++i) write(QStringLiteral("f%1.txt").arg(i, 3, 10, QChar('0')));
    const auto browser = open();
    ASSERT_TRUE(browser->entries().has_value());
    const QList<MurnFileEntry>& entries = *browser->entries();
    ASSERT_EQ(entries.size(), 200);
    EXPECT_TRUE(entries[29].isDir);
    EXPECT_EQ(entries[29].name, "dir029");
    EXPECT_EQ(entries[30].name, "f000.txt");
    EXPECT_EQ(entries[199].name, "f169.txt");
    EXPECT_EQ(browser->countBadge()->text(), "200");
}

TEST_F(MurnFileBrowserTest, ShowsMissingAndDeniedFoldersAndCallsTheDeniedCallbackOnce) {
    struct Case {
        QString root;
        QString error;
        bool denied;
    };
    mkdir("locked");
    write("locked/secret.txt");
    QFile::setPermissions(path("locked"), QFileDevice::Permissions());
    const bool canStillRead = QDir(path("locked")).entryList(QDir::Files).size() > 0;
    QList<Case> cases = {{path("missing"), "目录不存在", false}};
    if (!canStillRead) cases.append({path("locked"), "权限已失效", true});
    for (const Case& c : cases) {
        int denials = 0;
        MurnFileBrowserOptions options;
        options.rootPath = c.root;
        options.title = "t";
        options.initiallyExpanded = true;
        options.onAccessDenied = [&] { ++denials; };
        MurnFileBrowser browser(options);
        waitForRoot(browser);
        EXPECT_EQ(browser.error(), c.error);
        EXPECT_EQ(browser.permissionLost(), c.denied);
        EXPECT_EQ(denials, c.denied ? 1 : 0);
        const QModelIndex row = browser.model()->index(0, 0);
        EXPECT_EQ(RowKind(row.data(MurnFileTreeModel::KindRole).toInt()),
                  c.denied ? RowKind::denied : RowKind::error);
        if (c.denied) {
            EXPECT_EQ(row.data().toString(), "权限已失效，请点击上方\"重新授权\"恢复访问");
        }
    }
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(MurnFileBrowserTest,
       ACollapsedBrowserListsOnlyWhenExpandedAndANewRootWhileCollapsedForgets) {
    write("one.txt");
    auto browser = open(false);
    EXPECT_FALSE(browser->entries().has_value());
    EXPECT_FALSE(browser->tree()->isVisibleTo(browser.get()));
    browser->_toggleExpanded();
    waitForRoot(*browser);
    EXPECT_EQ(names(*browser->entries()), QStringList{"one.txt"});

    browser->_toggleExpanded();
    MurnFileBrowserOptions same = browser->options();
    same.title = "renamed";
    browser->setOptions(same);
    EXPECT_TRUE(browser->entries().has_value());  // same root keeps the listing

    mkdir("other");
    MurnFileBrowserOptions other = browser->options();
    other.rootPath = path("other");
    browser->setOptions(other);
    EXPECT_FALSE(browser->entries().has_value());
    EXPECT_FALSE(browser->isLoading());
}

TEST_F(MurnFileBrowserTest, ANewRootDuringAListingShowsOnlyTheNewRootsEntries) {
    write("old/a.txt");
    write("new/b.txt");
    MurnFileBrowserOptions options;
    options.rootPath = path("old");
    options.title = QStringLiteral("主工作区");
    options.initiallyExpanded = true;
    MurnFileBrowser browser(options);  // the old root's listing is on its way
    QSignalSpy applied(&browser, &MurnFileBrowser::listingApplied);
    MurnFileBrowserOptions moved = options;
    moved.rootPath = path("new");
    browser.setOptions(moved);
    waitForRoot(browser);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(browser.entries().has_value());
    EXPECT_EQ(names(*browser.entries()), QStringList{"b.txt"});
    for (const QList<QVariant>& signal : applied) EXPECT_NE(signal.at(0).toString(), path("old"));
}

// The file-system identity of an unprivileged user on this thread, so that root meets a denial.
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess() : _previous(geteuid() == 0 ? setfsuid(65534) : -1) {}
    ~UnprivilegedFileAccess() {
        if (_previous >= 0) setfsuid(uid_t(_previous));
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
    int _previous;
};

TEST_F(MurnFileBrowserTest, ADeniedFolderIsALostPermissionAndAMissingOneIsNot) {
    mkdir("locked");
    write("locked/secret.txt");
    mkdir("shut/inner");
    write("shut/inner/secret.txt");
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions enterable =
        owner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    struct Case {
        const char* name;
        QString folder;
        QFileDevice::Permissions rootPermissions;
    };
    // The folder itself shut, and a folder whose parent can no longer be entered.
    const QList<Case> cases = {{"locked", path("locked"), enterable},
                               {"behind a shut parent", path("shut/inner"), owner}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::setPermissions(path(), c.rootPermissions);
        QFile::setPermissions(path("locked"), QFileDevice::Permissions());
        QFile::setPermissions(path("shut"), QFileDevice::Permissions());
        MurnFolderListing denied;
        {
            const UnprivilegedFileAccess unprivileged;
            denied = MurnFolderListing::list(c.folder);
        }
        for (const QString& folder : {path(), path("locked"), path("shut")})
            QFile::setPermissions(folder, owner);
        EXPECT_TRUE(denied.permissionLost);
        EXPECT_EQ(denied.error, "权限已失效");
        EXPECT_TRUE(denied.entries.isEmpty());
    }

    const MurnFolderListing missing = MurnFolderListing::list(path("missing"));
    EXPECT_FALSE(missing.permissionLost);
    EXPECT_EQ(missing.error, "目录不存在");
}

TEST_F(MurnFileBrowserTest, SubFoldersListWhenExpandedDownToFourLevels) {
    write("l1/l2/l3/l4/l5/deep.txt");
    mkdir("vacant");
    const auto browser = open();
    MurnFileTreeModel* model = browser->model();
    QTreeView* tree = browser->tree();
    EXPECT_EQ(RowKind(model->index(1, 0).data(MurnFileTreeModel::KindRole).toInt()),
              RowKind::emptyFolder);
    QModelIndex folder = model->index(0, 0);
    // Levels 1 to 3 expand; the folder at level 4 is a placeholder.
    for (int level = 1; level <= 3; ++level) {
        ASSERT_EQ(RowKind(folder.data(MurnFileTreeModel::KindRole).toInt()), RowKind::folder)
            << level;
        QSignalSpy applied(browser.get(), &MurnFileBrowser::listingApplied);
        tree->expand(folder);
        ASSERT_TRUE(applied.wait(5000) || applied.count() > 0);
        folder = model->index(0, 0, folder);
    }
    EXPECT_EQ(RowKind(folder.data(MurnFileTreeModel::KindRole).toInt()), RowKind::deepFolder);
    EXPECT_EQ(folder.data().toString(), "l4/ ...");
}

TEST_F(MurnFileBrowserTest, TappingAFileHandsItOverAndALinkLeavingTheRootIsRefused) {
    write("a.md", "# hi");
    QTemporaryDir outside;
    QFile secret(outside.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), path("z_link.txt")));
    const auto browser = open();
    browser->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    testing_support::ToastRecorder toasts;
    QTreeView* tree = browser->tree();
    for (int row = 0; row < 2; ++row) {
        const QRect rect = tree->visualRect(browser->model()->index(row, 0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0].path, path("a.md"));
    EXPECT_EQ(toasts.toasts, QStringList{"文件不在工作区内"});
}

TEST_F(MurnFileBrowserTest, TheSelectedPathIsMarkedInNestedFoldersToo) {
    write("sub/pick.txt");
    auto browser = open();
    MurnFileTreeModel* model = browser->model();
    QSignalSpy applied(browser.get(), &MurnFileBrowser::listingApplied);
    browser->tree()->expand(model->index(0, 0));
    ASSERT_TRUE(applied.wait(5000) || applied.count() > 0);
    MurnFileBrowserOptions options = browser->options();
    options.selectedPath = path("sub/pick.txt");
    browser->setOptions(options);
    const QModelIndex pick = model->index(0, 0, model->index(0, 0));
    EXPECT_TRUE(pick.data(MurnFileTreeModel::SelectedRole).toBool());
}

}  // namespace
}  // namespace quintarel
