#include <gtest/gtest.h>

#include <QHash>

#include "velmora/core/task/models/workspace_directory.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/core/task/models/workspace_statistics.h"

namespace {

using velmora::WorkspaceDirectory;
using velmora::WorkspaceFile;
using velmora::WorkspaceFileType;

WorkspaceFile file(const QString& name, std::optional<qint64> size = std::nullopt) {
    WorkspaceFile f;
    f.id = name;
    f.name = name;
    f.path = "/w/" + name;
    f.size = size;
    return f;
}

TEST(WorkspaceFileTest, ExtensionDecidesTheKindAndTheViewer) {
    struct Case {
        const char* name;
        std::optional<QString> extension;
        bool isCode;
        bool isImage;
        WorkspaceFileType kind;
    };
    const Case cases[] = {
        {"photo.JPG", "jpg", false, true, WorkspaceFileType::image},
        {"config.json", "json", true, false, WorkspaceFileType::config},
        {"index.html", "html", true, false, WorkspaceFileType::other},
        {"notes.md", "md", true, false, WorkspaceFileType::document},
        {"Report.PDF", "pdf", false, false, WorkspaceFileType::document},
        {"archive.tar.gz", "gz", false, false, WorkspaceFileType::other},
        {".env", "env", false, false, WorkspaceFileType::other},
        {"notes.", "", false, false, WorkspaceFileType::other},
        {"README", std::nullopt, false, false, WorkspaceFileType::other},
        {"run.log", "log", false, false, WorkspaceFileType::log},
    };
    for (const Case& c : cases) {
        const WorkspaceFile f = file(c.name);
        EXPECT_EQ(f.extension(), c.extension) << c.name;
        EXPECT_EQ(f.isCode(), c.isCode) << c.name;
        EXPECT_EQ(f.isImage(), c.isImage) << c.name;
        EXPECT_EQ(WorkspaceFile::inferTypeFromExtension(f.extension().value_or("")), c.kind)
            << c.name;
    }
    EXPECT_EQ(WorkspaceFile::inferTypeFromExtension("JPG"), WorkspaceFileType::image);
}

TEST(WorkspaceFileTest, SizeDisplayUsesOneDecimalPerUnit) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.0 GB"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(file("a", size).sizeDisplay(), text) << size;
    EXPECT_EQ(file("a").sizeDisplay(), std::nullopt);
}

TEST(WorkspaceFileTest, ValuesCompareAndHashByEveryField) {
    WorkspaceFile a = file("a.txt", 3);
    a.tags = {"x"};
    a.metadata = framework::Json{{"k", 1}};
    WorkspaceFile b = file("a.txt", 3);
    b.tags = {"x"};
    b.metadata = framework::Json{{"k", 1}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.tags = {"y"};
    EXPECT_NE(a, b);
    b.tags = {"x"};
    b.metadata = framework::Json{{"k", 2}};
    EXPECT_NE(a, b);
    const framework::Json j = a.toJson();
    EXPECT_EQ(j.size(), 17u);
    EXPECT_EQ(j["type"], "other");
    EXPECT_TRUE(j["mimeType"].is_null());
    EXPECT_TRUE(
        a.toString().startsWith("WorkspaceFile(id: a.txt, name: a.txt, path: /w/a.txt, "
                                "type: WorkspaceFileType.other, mimeType: null, size: 3"));
}

TEST(WorkspaceDirectoryTest, AllFilesWalksDepthFirstOwnFilesFirst) {
    WorkspaceDirectory y{.id = "Y", .files = {file("c")}};
    WorkspaceDirectory x{.id = "X", .files = {file("b")}, .subdirectories = {y}};
    WorkspaceDirectory z{.id = "Z", .files = {file("d")}};
    WorkspaceDirectory root{.id = "R", .files = {file("a")}, .subdirectories = {x, z}};
    QStringList names;
    for (const WorkspaceFile& f : root.allFiles()) names << f.name;
    EXPECT_EQ(names, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(root.totalFileCount(), 4);
    EXPECT_EQ(WorkspaceDirectory{}.totalFileCount(), 0);
    EXPECT_EQ(root.toJson()["subdirectories"][0]["files"][0]["name"], "b");
    const velmora::WorkspaceStatistics statistics{1, 2, 3, 4};
    EXPECT_EQ(statistics.toString(),
              "WorkspaceStatistics(totalFiles: 1, totalDirectories: 2, totalSize: 3, "
              "aiGeneratedFiles: 4)");
}

}  // namespace
