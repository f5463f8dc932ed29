#include "velmora/core/vfs/vfs_context.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/vfs/desktop_file_system_adapter.h"
#include "velmora/core/vfs/vfs_exception.h"

namespace {

using testing_support::runTask;
using velmora::VFSAccessDeniedException;
using velmora::VFSContext;
using velmora::VFSInvalidPathException;
using velmora::VFSPolicy;

// R is the workspace root, R2 a sibling, D a granted folder, S a skill folder and O a folder
// outside all of them.
class VFSContextTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        for (const char* dir : {"R2", "D", "S", "O"}) QDir().mkpath(path(dir));
        context = std::make_unique<VFSContext>("chat-1", VFSPolicy::session(), root());
        runTask(context->initialize());
        context->registerExternalDir("docs", path("D"), "documents", "Docs", false);
        context->registerSkillDir("s", path("S"), "a skill");
    }
    QString root() const { return path("R"); }
    QString resolve(const QString& p) { return runTask(context->resolve(p)); }
    void link(const QString& target, const QString& at) {
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    }
    std::unique_ptr<VFSContext> context;
};

TEST_F(VFSContextTest, InitializeCreatesTheReservedFoldersOnce) {
    for (const char* dir : {"inbox", "workspace", "artifacts", "exports", "cache", "archived",
                            "temp", "outputs", "config", "inbox/records", "inbox/uploads"}) {
        EXPECT_TRUE(QFileInfo(root() + '/' + dir).isDir()) << dir;
    }
    EXPECT_FALSE(QFileInfo::exists(root() + "/cache/temp"));
    runTask(context->initialize());
    EXPECT_TRUE(context->isInitialized());
}

TEST_F(VFSContextTest, ResolvesEverySchemeIntoItsFolder) {
    EXPECT_EQ(resolve("workspace://"), root());
    EXPECT_EQ(resolve("workspace://artifacts/report.md"), root() + "/artifacts/report.md");
    EXPECT_EQ(resolve("workspace:///etc/x"), root() + "/etc/x");
    EXPECT_EQ(resolve("workspace://a\\b.txt"), root() + "/a/b.txt");
    EXPECT_EQ(resolve("temp://"), root() + "/cache/temp");
    EXPECT_EQ(resolve("temp://x.tmp"), root() + "/cache/temp/x.tmp");
    EXPECT_EQ(resolve("external://docs"), path("D"));
    EXPECT_EQ(resolve("external://docs/"), path("D"));
    EXPECT_EQ(resolve("docs://a.pdf"), path("D/a.pdf"));
    EXPECT_EQ(resolve("skill://s"), path("S"));
    EXPECT_EQ(resolve("skill://s/SKILL.md"), path("S/SKILL.md"));
    EXPECT_EQ(resolve("notes/a.md"), root() + "/notes/a.md");
    EXPECT_EQ(resolve(root() + "/inbox/a.txt"), root() + "/inbox/a.txt");
    EXPECT_EQ(resolve(path("D/x.txt")), path("D/x.txt"));
}

TEST_F(VFSContextTest, UnknownPlacesAreInvalidPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"external://other/a.pdf", "External directory not registered: other"},
        {"skill://nope/SKILL.md", "Skill directory not registered: nope"},
        {"murn://notes.md", "Unknown path scheme: murn://notes.md"},
    };
    for (const auto& [input, message] : cases) {
        try {
            resolve(input);
            ADD_FAILURE() << input << " resolved";
        } catch (const VFSInvalidPathException& e) {
            EXPECT_EQ(e.message(), message);
            EXPECT_EQ(e.virtualPath(), input);
        }
    }
}

TEST_F(VFSContextTest, EveryEscapeAttemptIsDenied) {
    QDir().mkpath(root() + "/inbox");
    link(path("O"), root() + "/out");               // a folder outside
    link(path("O/new.txt"), root() + "/dangling");  // a dangling link out
    link(root() + "/hop2", root() + "/hop1");       // a chain of links ...
    link(path("O"), root() + "/hop2");              // ... that ends outside
    link(path("O"), path("D/out"));                 // out of the granted folder
    link(path("O"), path("S/out"));                 // out of the skill folder
    link(root() + "/loop", root() + "/loop");       // a link to itself
    const QString cases[] = {
        "..",
        "workspace://..",
        "workspace://../x",
        "workspace://a/../../x",
        "workspace://inbox/../../x",
        "temp://../../x",
        "temp://../../../x",
        "external://docs/../../x",
        "external://docs/../D2/x",
        "docs://../x",
        "skill://s/../../x",
        "..\\..\\x",
        "workspace://..\\..\\x",
        path("O/x"),
        path("R2/x"),
        root() + "/../R2/x",
        "workspace://out/x.txt",
        "workspace://out",
        "out/x.txt",
        root() + "/out/x.txt",
        "workspace://dangling",
        "workspace://hop1/x",
        "workspace://loop",
        "external://docs/out/x",
        "docs://out",
        "skill://s/out/x",
        QStringLiteral("workspace://a") + QChar(0) + "b",
        "workspace://a\nb",
        "workspace://a\rb",
        "inbox/\tx",
        "workspace://a\u007fb",
    };
    for (const QString& input : cases) {
        try {
            const QString resolved = resolve(input);
            ADD_FAILURE() << input.toStdString() << " resolved to " << resolved.toStdString();
        } catch (const VFSAccessDeniedException& e) {
            EXPECT_EQ(e.message(), "Access denied") << input.toStdString();
            EXPECT_EQ(e.virtualPath(), input);
        } catch (const std::exception& e) {
            ADD_FAILURE() << input.toStdString() << ": " << e.what();
        }
    }
}

TEST_F(VFSContextTest, WritingThroughALinkOutsideCreatesNothingThere) {
    link(path("O"), root() + "/out");
    link(path("O/new.txt"), root() + "/dangling");
    auto adapter = runTask(context->getAdapter());
    for (const QString input : {"workspace://out/new.txt", "workspace://dangling"}) {
        EXPECT_THROW(runTask([&]() -> QCoro::Task<> {
                         const QString target = co_await context->resolve(input);
                         co_await adapter->writeFileAsString(target, "x");
                     }()),
                     VFSAccessDeniedException);
    }
    EXPECT_TRUE(QDir(path("O")).isEmpty());
}

TEST_F(VFSContextTest, LinksThatStayInsideAndAFolderGrantedThroughALinkResolve) {
    QDir().mkpath(root() + "/real");
    link(root() + "/real", root() + "/alias");
    EXPECT_EQ(resolve("workspace://alias/a.txt"), root() + "/alias/a.txt");
    QDir().mkpath(path("O/granted"));
    link(path("O/granted"), path("G"));
    context->registerExternalDir("g", path("G"), "", "G", false);
    EXPECT_EQ(resolve("g://x.txt"), path("G/x.txt"));
    link(path("O"), path("O/granted/up"));
    EXPECT_THROW(resolve("g://up/x.txt"), VFSAccessDeniedException);
}

TEST_F(VFSContextTest, ReadOnlyAnswersForThePlaceWhateverItsSpelling) {
    context->registerExternalDir("ro", path("O"), "", "RO", true);
    link(root() + "/inbox", root() + "/mail");
    struct Case {
        QString path;
        bool readOnly;
        bool readOnlyWithWritableInbox;
    };
    const Case cases[] = {
        {"workspace://inbox", true, false},
        {"workspace://inbox/records/a.json", true, false},
        {"workspace:///inbox/x", true, false},
        {"workspace://x/../inbox/a.txt", true, false},
        {"inbox/a.txt", true, false},
        {root() + "/inbox/a.txt", true, false},
        {"workspace://mail/a.txt", true, false},
        {"workspace://archived/old.md", true, true},
        {"workspace://inboxes/x", false, false},
        {"workspace://artifacts/a.md", false, false},
        {"external://elsewhere/x", true, true},
        {"external://ro/a.txt", true, true},
        {"ro://a.txt", true, true},
        {path("O/a.txt"), true, true},
        {"external://docs/a.txt", false, false},
        {"temp://x", false, false},
        {"skill://s/SKILL.md", true, true},
        {path("S/SKILL.md"), true, true},
        {path("R2/x"), false, false},
    };
    VFSContext writableInbox("chat-2", VFSPolicy{true, 1, {}}, root());
    writableInbox.registerExternalDir("ro", path("O"), "", "RO", true);
    writableInbox.registerExternalDir("docs", path("D"), "", "Docs", false);
    writableInbox.registerSkillDir("s", path("S"), "");
    for (const Case& c : cases) {
        EXPECT_EQ(context->isReadOnly(c.path), c.readOnly) << c.path.toStdString();
        EXPECT_EQ(writableInbox.isReadOnly(c.path), c.readOnlyWithWritableInbox)
            << c.path.toStdString();
    }
}

TEST_F(VFSContextTest, ToVirtualPathNamesTheFirstFolderHoldingThePath) {
    EXPECT_EQ(context->toVirtualPath(root()), "workspace://");
    EXPECT_EQ(context->toVirtualPath(root() + "/a/./b.txt"), "workspace://a/b.txt");
    EXPECT_EQ(context->toVirtualPath(path("D")), "external://docs/");
    EXPECT_EQ(context->toVirtualPath(path("D/x/y.pdf")), "external://docs/x/y.pdf");
    EXPECT_EQ(context->toVirtualPath(path("S/SKILL.md")), "skill://s/SKILL.md");
    EXPECT_EQ(context->toVirtualPath(path("R2/x")), std::nullopt);
    EXPECT_EQ(context->toVirtualPath("workspace://a"), std::nullopt);
}

TEST_F(VFSContextTest, AdapterReadsWritesAndReportsFiles) {
    auto adapter = runTask(context->getAdapter());
    EXPECT_EQ(runTask(context->getAdapter()), adapter);
    const QString file = resolve("temp://deep/a.txt");
    runTask(adapter->writeFileAsString(file, "héllo"));
    EXPECT_EQ(runTask(adapter->readFileAsString(file)), "héllo");
    EXPECT_TRUE(runTask(adapter->exists(file)));
    const auto entry = runTask(adapter->stat(file));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "a.txt");
    EXPECT_EQ(entry->size, 6);
    EXPECT_EQ(runTask(adapter->stat(file + ".missing")), std::nullopt);
    try {
        runTask(adapter->readFileAsString(file + ".missing"));
        ADD_FAILURE();
    } catch (const velmora::FileSystemException& e) {
        EXPECT_EQ(e.message(), "File not found");
    }
}

TEST_F(VFSContextTest, DisposeForgetsRegistrationsAndTheNextResolveInitializesAgain) {
    context->dispose();
    EXPECT_FALSE(context->isInitialized());
    EXPECT_TRUE(context->getExternalDirs().isEmpty());
    EXPECT_THROW(resolve("docs://a"), VFSInvalidPathException);
    EXPECT_TRUE(context->isInitialized());
    EXPECT_EQ(context->toString(), "VFSContext(chat-1, workspace: " + root() + ")");
}

}  // namespace
