#include "velmora/support/hostile_archives.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "velmora/core/package/package_temp_folder.h"
#include "velmora/support/package_zip_builder.h"

namespace velmora_testing {

namespace {

using velmora::PackageArchiveFault;

RawZipEntry file(const QByteArray& name, const QByteArray& data = "x") {
    return RawZipEntry{name, data};
}

std::function<void(const QString&)> raw(QList<RawZipEntry> entries) {
    return [entries](const QString& path) { writeArchive(path, rawZipOf(entries)); };
}

}  // namespace

QList<HostileArchive> hostileArchives() {
    const QString absolute = QStringLiteral("ZIP contains an absolute path");
    const QString traversal = QStringLiteral("ZIP contains a path traversal entry");
    const QString special = QStringLiteral("ZIP contains a link or special file");
    const QString duplicate = QStringLiteral("ZIP contains the same entry name twice");
    const QString limits =
        QStringLiteral("ZIP exceeds the extraction limits (%1 entries, %2 bytes)")
            .arg(kSmallArchiveLimits.maxEntries)
            .arg(kSmallArchiveLimits.maxTotalBytes);
    QList<RawZipEntry> tooMany;
    for (int i = 0; i <= kSmallArchiveLimits.maxEntries; ++i) {
        tooMany.append(file("f" + QByteArray::number(i)));
    }
    return {
        {"parent", raw({file("../x")}), PackageArchiveFault::traversal, traversal},
        {"nested parent", raw({file("a/../../x")}), PackageArchiveFault::traversal, traversal},
        {"backslash parent", raw({file("..\\x")}), PackageArchiveFault::traversal, traversal},
        {"rooted", raw({file("/abs")}), PackageArchiveFault::absolutePath, absolute},
        {"drive", raw({file("C:\\x")}), PackageArchiveFault::absolutePath, absolute},
        {"bare drive", raw({file("C:")}), PackageArchiveFault::absolutePath, absolute},
        {"share", raw({file("\\\\server\\share\\x")}), PackageArchiveFault::absolutePath, absolute},
        {"empty name", raw({file("")}), PackageArchiveFault::absolutePath, absolute},
        {"resolves to the root", raw({file("a/..")}), PackageArchiveFault::traversal, traversal},
        {"control character",
         raw({file("a\x01"
                   "b")}),
         PackageArchiveFault::traversal, traversal},
        {"late bad entry", raw({file("good.txt"), file("../late")}), PackageArchiveFault::traversal,
         traversal},
        {"bidi override", raw({file("invoice\xe2\x80\xaetxt.exe")}), PackageArchiveFault::traversal,
         traversal},
        {"division slash", raw({file("a\xe2\x88\x95..\xe2\x88\x95x")}),
         PackageArchiveFault::traversal, traversal},
        {"same name twice", raw({file("a.txt"), file("a.txt", "y")}),
         PackageArchiveFault::duplicateName, duplicate},
        {"same name once cleaned", raw({file("a/b"), file("a/./b")}),
         PackageArchiveFault::duplicateName, duplicate},
        {"names equal but for case", raw({file("Readme.md"), file("README.md")}),
         PackageArchiveFault::duplicateName, duplicate},
        {"folders equal but for case", raw({file("docs/a.md"), file("Docs/b.md")}),
         PackageArchiveFault::duplicateName, duplicate},
        {"symlink", raw({RawZipEntry{"link", "/etc/passwd", 0120777}}),
         PackageArchiveFault::linkOrSpecial, special},
        {"file through a symlink",
         raw({RawZipEntry{"out", "..", 0120777}, file("out/escaped.txt")}),
         PackageArchiveFault::linkOrSpecial, special},
        {"device", raw({RawZipEntry{"dev", "", 020644}}), PackageArchiveFault::linkOrSpecial,
         special},
        {"socket", raw({RawZipEntry{"sock", "", 0140644}}), PackageArchiveFault::linkOrSpecial,
         special},
        {"name not UTF-8", raw({RawZipEntry{"a\xff\xfe.txt", "x", 0100644, false}}),
         PackageArchiveFault::notUtf8,
         QStringLiteral("ZIP contains an entry name that is not UTF-8")},
        {"one entry past the cap", raw(tooMany), PackageArchiveFault::limits, limits},
        {"deflate bomb",
         [](const QString& path) { writeZeroBomb(path, kSmallArchiveLimits.maxTotalBytes * 16); },
         PackageArchiveFault::limits, limits},
        {"stored entries past the total",
         raw({file("a", QByteArray(40 * 1024, 'a')), file("b", QByteArray(40 * 1024, 'b'))}),
         PackageArchiveFault::limits, limits},
        {"truncated",
         [](const QString& path) {
             const QByteArray whole = rawZipOf({file("big.bin", QByteArray(4096, 'z'))});
             writeArchive(path, whole.left(whole.size() / 2));
         },
         PackageArchiveFault::unreadable,
         {}},
        {"encrypted",
         [](const QString& path) { writeArchive(path, encryptedZipOf("secret.txt", "hidden")); },
         PackageArchiveFault::unreadable,
         {}},
        {"not a zip",
         [](const QString& path) { writeArchive(path, "plain text"); },
         PackageArchiveFault::unreadable,
         {}},
    };
}

QStringList treeOf(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out.append(QDir(dir).relativeFilePath(it.next()));
    out.sort();
    return out;
}

void expectEveryHostileArchiveRefused(
    const QString& workDir, const QString& installDir,
    const std::function<QString(const QString&)>& install,
    const std::function<void(const HostileArchive&, const QString&)>& check) {
    const QString temp = velmora::PackageTempFolder::path();
    const QStringList installedBefore = treeOf(installDir);
    const QStringList tempBefore = treeOf(temp);
    for (const HostileArchive& row : hostileArchives()) {
        SCOPED_TRACE(row.label);
        const QString zip = QDir(workDir).filePath(QStringLiteral("hostile/%1.zip").arg(row.label));
        row.write(zip);
        const QString error = install(zip);
        EXPECT_NE(error, QStringLiteral("<succeeded>"));
        check(row, error);
        EXPECT_EQ(treeOf(installDir), installedBefore);
        EXPECT_EQ(treeOf(temp), tempBefore);
    }
}

}  // namespace velmora_testing
