#include "velmora/core/package/package_archive_extractor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "devserver/zip_writer.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/package/package_archive_error.h"
#include "velmora/support/hostile_archives.h"
#include "velmora/support/package_zip_builder.h"

namespace velmora {
namespace {

using velmora_testing::HostileArchive;
using velmora_testing::hostileArchives;
using velmora_testing::RawZipEntry;
using velmora_testing::rawZipOf;
using velmora_testing::treeOf;
using velmora_testing::writeArchive;

constexpr PackageArchiveLimits kSmallLimits = velmora_testing::kSmallArchiveLimits;

RawZipEntry file(const QByteArray& name, const QByteArray& data = "x") {
    return RawZipEntry{name, data};
}

void rawArchive(const QString& path, const QList<RawZipEntry>& entries) {
    writeArchive(path, rawZipOf(entries));
}

class PackageArchiveExtractorTest : public testing_support::TempDirTest {};

TEST_F(PackageArchiveExtractorTest, RefusesHostileArchivesBeforeWritingAnything) {
    for (const HostileArchive& row : hostileArchives()) {
        SCOPED_TRACE(row.label);
        const QString work = path(QString::fromLatin1(row.label));
        QDir().mkpath(work);
        const QString archive = work + QStringLiteral("/package.zip");
        row.write(archive);
        const QStringList before = treeOf(work);
        const QString root = work + QStringLiteral("/extract/root");
        try {
            PackageArchiveExtractor(kSmallLimits).extract(archive, root);
            ADD_FAILURE() << "extracted";
        } catch (const PackageArchiveError& e) {
            EXPECT_EQ(e.fault(), row.fault) << e.what();
            if (!row.message.isEmpty()) {
                EXPECT_EQ(e.message(), row.message);
            }
        }
        EXPECT_EQ(treeOf(work), before);
    }
}

TEST_F(PackageArchiveExtractorTest, WritesFilesAndFoldersOfAGoodArchive) {
    const QString archive = path("good.zip");
    rawArchive(archive, {RawZipEntry{"docs/", "", 040755}, file("docs/readme.md", "# hi"),
                         file("a/../b.txt", "bee"), file("资料/说明.md", "中文"),
                         file("win\\style.txt", "slash"), file("empty.txt", ""),
                         RawZipEntry{"fifo", "", 010644}});
    const QString root = path("out/root");
    EXPECT_EQ(PackageArchiveExtractor().extract(archive, root), 7);
    EXPECT_EQ(treeOf(root), (QStringList{"b.txt", "docs", "docs/readme.md", "empty.txt", "fifo",
                                         "win", "win/style.txt", "资料", "资料/说明.md"}));
    EXPECT_EQ(testing_support::contentOf(root + "/docs/readme.md"), "# hi");
    EXPECT_EQ(testing_support::contentOf(root + "/b.txt"), "bee");
    EXPECT_EQ(testing_support::contentOf(root + "/资料/说明.md"), "中文");
    EXPECT_EQ(testing_support::contentOf(root + "/empty.txt"), "");
    // The reader reports a FIFO mode in a ZIP as a regular file; it lands as a plain file.
    EXPECT_TRUE(QFileInfo(root + "/fifo").isFile());

    const QString deflated = path("deflated.zip");
    writeArchive(deflated, devserver::zipOf({{"pkg/plugin.json", QByteArray(5000, 'd')}}));
    PackageArchiveExtractor().extract(deflated, path("out/deflated"));
    EXPECT_EQ(testing_support::contentOf(path("out/deflated/pkg/plugin.json")),
              QByteArray(5000, 'd'));
}

TEST_F(PackageArchiveExtractorTest, AcceptsAnArchiveExactlyAtItsCaps) {
    QList<RawZipEntry> entries;
    for (int i = 0; i < kSmallLimits.maxEntries; ++i) {
        entries.append(file("f" + QByteArray::number(i),
                            QByteArray(kSmallLimits.maxTotalBytes / kSmallLimits.maxEntries, 'q')));
    }
    const QString archive = path("full.zip");
    rawArchive(archive, entries);
    EXPECT_EQ(PackageArchiveExtractor(kSmallLimits).extract(archive, path("root")),
              kSmallLimits.maxEntries);
}

TEST_F(PackageArchiveExtractorTest, DefaultCapsAreTenThousandEntriesAndFourHundredMebibytes) {
    const PackageArchiveExtractor extractor;
    EXPECT_EQ(extractor.limits().maxEntries, 10000);
    EXPECT_EQ(extractor.limits().maxTotalBytes, 419430400);
    QList<RawZipEntry> entries;
    for (int i = 0; i <= 10000; ++i) entries.append(file("f" + QByteArray::number(i), ""));
    const QString archive = path("many.zip");
    rawArchive(archive, entries);
    try {
        extractor.extract(archive, path("root"));
        ADD_FAILURE() << "extracted";
    } catch (const PackageArchiveError& e) {
        EXPECT_EQ(e.message(),
                  "ZIP exceeds the extraction limits (10000 entries, 419430400 bytes)");
    }
    EXPECT_FALSE(QFile::exists(path("root")));
}

}  // namespace
}  // namespace velmora
