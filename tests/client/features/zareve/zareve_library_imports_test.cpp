#include "client/features/zareve/zareve_library_imports.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "support/test_files.h"
#include "zareve_host_test_support.h"

namespace {

namespace imports = client::zareve_imports;
using agent_benches::ZareveImportFileType;
using agent_benches::ZareveImportStatus;
using testing_support::writeFile;
using zareve_host_testing::bytesOf;
using zareve_host_testing::failureOfCall;
using zareve_host_testing::sha;

// A library root and a folder of picked files.
class ZareveLibraryImportsTest : public ::testing::Test {
protected:
    QString root() const { return _root.path(); }
    QString picked(const QString& name, const QByteArray& bytes) {
        const QString path = _picked.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // A PDF with the given lines (none: a blank page).
    QString pdf(const QString& name, const QStringList& lines) {
        const QString path = _picked.filePath(name);
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 12));
        int y = 400;
        for (const QString& line : lines) {
            painter.drawText(QPointF(200, y), line);
            y += 400;
        }
        return path;
    }
    QString in(const agent_benches::ZareveImportedDocumentSummary& s, const QString& file) const {
        return root() + "/imports/" + s.importId + "/" + file;
    }

private:
    QTemporaryDir _root;
    QTemporaryDir _picked;
};

TEST_F(ZareveLibraryImportsTest, ATextFileBecomesItsCleanedTextWithDigestsAndReport) {
    const QByteArray bytes =
        "\xEF\xBB\xBF"
        "第一行  \r\n第二行\t\r\n\r\n末行 ";
    const QString path = picked("Notes.TXT", bytes);
    const auto summary = imports::importOne(root(), path);
    EXPECT_TRUE(imports::isImportId(summary.importId));
    EXPECT_EQ(summary.importId.size(), 48);
    EXPECT_EQ(summary.fileName, "Notes.TXT");
    EXPECT_EQ(summary.fileType, ZareveImportFileType::txt);
    EXPECT_EQ(summary.status, ZareveImportStatus::pending);
    EXPECT_TRUE(summary.importedAt.endsWith('Z'));
    EXPECT_EQ(summary.sourcePath, "imports/" + summary.importId + "/source/Notes.TXT");
    EXPECT_EQ(summary.contentPath, "imports/" + summary.importId + "/content/Notes.md");
    EXPECT_FALSE(summary.errorCode);
    const QString text = QStringLiteral("第一行\n第二行\n\n末行");
    EXPECT_EQ(summary.characterCount, text.size());

    EXPECT_EQ(bytesOf(in(summary, "source/Notes.TXT")), bytes) << "the source byte for byte";
    const QByteArray content = bytesOf(in(summary, "content/Notes.md"));
    EXPECT_EQ(content, (text + "\n").toUtf8());
    const QByteArray record = bytesOf(in(summary, "import.json"));
    EXPECT_TRUE(record.startsWith(
        R"({"schemaVersion":"zareve-user-import/v1","importId":")" + summary.importId.toUtf8() +
        R"(","fileName":"Notes.TXT","fileType":"txt","status":"pending","importedAt":)"))
        << record.toStdString();
    const framework::Json json = framework::json::parse(record);
    EXPECT_EQ(json.at("sourceSha256").get<std::string>(), sha(bytes).toStdString());
    EXPECT_EQ(json.at("contentSha256").get<std::string>(), sha(content).toStdString());
    EXPECT_TRUE(json.at("errorCode").is_null());
    EXPECT_EQ(bytesOf(in(summary, "extraction-report.json")),
              R"({"format":"txt","extractedCharacters":)" +
                  QByteArray::number(summary.characterCount) + "}");

    const auto again = imports::importOne(root(), path);
    EXPECT_NE(again.importId, summary.importId) << "two imports, two folders";

    const auto markdown = imports::importOne(root(), picked("a.md", "# 标题  \r\n正文  "));
    EXPECT_EQ(bytesOf(in(markdown, "content/a.md")), "# 标题  \n正文  \n")
        << "Markdown keeps its trailing blanks";
}

TEST_F(ZareveLibraryImportsTest, APdfImportsItsLinesAndABlankOneLeavesNoListedImport) {
    const auto summary =
        imports::importOne(root(), pdf("guide.pdf", {"Sleep hygiene", "Keep a regular bedtime"}));
    EXPECT_EQ(summary.fileType, ZareveImportFileType::pdf);
    const QString content = QString::fromUtf8(bytesOf(in(summary, "content/guide.md")));
    EXPECT_TRUE(content.startsWith("Sleep hygiene\n\nKeep a regular bedtime"))
        << content.toStdString();
    EXPECT_TRUE(content.endsWith("bedtime\n"));
    EXPECT_EQ(bytesOf(in(summary, "extraction-report.json")),
              R"({"format":"pdf","extractedCharacters":)" +
                  QByteArray::number(summary.characterCount) + R"(,"ocr":false})");

    EXPECT_EQ(failureOfCall([&] { imports::importOne(root(), pdf("blank.pdf", {})); }),
              "state: zareve_import.pdf_text_extraction_empty");
    EXPECT_EQ(QDir(root() + "/imports").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2)
        << "the failed import's folder stays";
    const auto listed = imports::list(root());
    ASSERT_EQ(listed.size(), 1) << "and is not listed";
    EXPECT_EQ(listed.first().importId, summary.importId);
}

TEST_F(ZareveLibraryImportsTest, RefusedFilesWriteNothing) {
    const QString target = picked("real.txt", "正文");
    const QString link = QFileInfo(target).path() + "/link.txt";
    ASSERT_TRUE(QFile::link(target, link));
    struct Case {
        const char* name;
        QString path;
        QString failure;
    };
    const Case cases[] = {
        {"another extension", picked("a.docx", "x"), "state: zareve_import.unsupported_extension"},
        {"no extension", picked("README", "x"), "state: zareve_import.unsupported_extension"},
        {"missing", QFileInfo(target).path() + "/gone.md",
         "state: zareve_import.source_unavailable"},
        {"a link", link, "state: zareve_import.source_unavailable"},
        {"empty", picked("empty.md", ""), "state: zareve_import.empty_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOfCall([&] { imports::importOne(root(), c.path); }), c.failure);
    }
    EXPECT_FALSE(QDir(root() + "/imports").exists());

    // Failures of the extraction leave the import's folder, never listed.
    EXPECT_EQ(failureOfCall([&] { imports::importOne(root(), picked("fake.pdf", "plain words")); }),
              "format: zareve_import.pdf_unreadable");
    EXPECT_EQ(failureOfCall([&] { imports::importOne(root(), picked("blank.txt", " \r\n\t\n")); }),
              "state: zareve_import.empty_content");
    EXPECT_EQ(failureOfCall([&] { imports::importOne(root(), picked("latin.txt", "caf\xE9")); }),
              "format: zareve_import.invalid_utf8");
    EXPECT_TRUE(imports::list(root()).isEmpty());
}

TEST_F(ZareveLibraryImportsTest, ListingIsNewestFirstAndSkipsWhatDoesNotRead) {
    const auto first = imports::importOne(root(), picked("1.txt", "一"));
    const auto second = imports::importOne(root(), picked("2.txt", "二"));
    // Import times to the millisecond may tie; the record's own time decides.
    framework::Json record = framework::json::parse(bytesOf(in(first, "import.json")));
    record["importedAt"] = "2030-01-01T00:00:00.000Z";
    writeFile(in(first, "import.json"), framework::json::dumpUtf8(record));
    writeFile(root() + "/imports/user-import-00000000-0000-4000-8000-000000000000/import.json",
              "{broken");
    writeFile(root() + "/imports/approved-manifest.json", "{}");
    const auto listed = imports::list(root());
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).importId, first.importId);
    EXPECT_EQ(listed.at(1).importId, second.importId);
}

// The content is read only from the import's own content folder, whatever import.json says.
TEST_F(ZareveLibraryImportsTest, ReadingFollowsOnlyTheImportsOwnContentFile) {
    const auto summary = imports::importOne(root(), picked("guide.md", "# 指南"));
    const auto detail = imports::read(root(), summary.importId);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->content, "# 指南\n");
    EXPECT_EQ(detail->summary, summary);
    EXPECT_TRUE(detail->sourceSha256.startsWith("sha256:"));

    for (const char* id : {"../x", "user-import-../../../../../etc/passwd", "USER-IMPORT-x", ""}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(failureOfCall([&] { imports::read(root(), id); }),
                  "state: zareve_import.invalid_id");
    }
    EXPECT_FALSE(imports::read(root(), "user-import-00000000-0000-4000-8000-000000000000"));

    const QString outside = QFileInfo(root()).path() + "/secret.md";
    writeFile(outside, "机密");
    writeFile(in(summary, "content/elsewhere.md"), "x");
    const QString recordPath = in(summary, "import.json");
    const QByteArray original = bytesOf(recordPath);
    const auto withContentPath = [&](const QString& contentPath) {
        framework::Json record = framework::json::parse(original);
        record["contentPath"] = contentPath.toStdString();
        writeFile(recordPath, framework::json::dumpUtf8(record));
    };
    QDir(root()).mkpath("imports/" + summary.importId + "/content");
    ASSERT_TRUE(QFile::link(outside, in(summary, "content/linked.md")));
    const QString other = imports::importOne(root(), picked("other.md", "别的")).importId;
    const QStringList refused = {
        "../secret.md",
        outside,
        "imports/" + summary.importId + "/content/../../../../secret.md",
        "imports/" + summary.importId + "/source/guide.md",
        "imports/" + summary.importId + "/content/linked.md",
        "imports/" + other + "/content/other.md",
        "imports/" + summary.importId + "/import.json",
    };
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        withContentPath(path);
        EXPECT_FALSE(imports::read(root(), summary.importId));
    }
    withContentPath("imports/" + summary.importId + "/content/elsewhere.md");
    ASSERT_TRUE(imports::read(root(), summary.importId)) << "another .md of its own folder";
}

TEST_F(ZareveLibraryImportsTest, AStatusChangeKeepsTheDigestsAndClearsTheErrorCode) {
    const auto summary = imports::importOne(root(), picked("guide.md", "# 指南"));
    framework::Json record = framework::json::parse(bytesOf(in(summary, "import.json")));
    record["errorCode"] = "earlier";
    record["note"] = "kept";
    writeFile(in(summary, "import.json"), framework::json::dumpUtf8(record));

    const auto approved =
        imports::setStatus(root(), summary.importId, ZareveImportStatus::approved);
    EXPECT_EQ(approved.status, ZareveImportStatus::approved);
    EXPECT_FALSE(approved.errorCode);
    const framework::Json after = framework::json::parse(bytesOf(in(summary, "import.json")));
    EXPECT_EQ(after.at("status"), "approved");
    EXPECT_TRUE(after.at("errorCode").is_null());
    EXPECT_EQ(after.at("sourceSha256"), record.at("sourceSha256"));
    EXPECT_EQ(after.at("contentSha256"), record.at("contentSha256"));
    EXPECT_EQ(after.at("note"), "kept");
    EXPECT_EQ(after.begin().key(), "schemaVersion") << "the keys keep their order";
    EXPECT_EQ(imports::list(root()).first().status, ZareveImportStatus::approved);

    QFile::remove(in(summary, "content/guide.md"));
    EXPECT_EQ(failureOfCall(
                  [&] { imports::setStatus(root(), summary.importId, ZareveImportStatus::built); }),
              "state: zareve_import.not_found");
    EXPECT_EQ(failureOfCall([&] {
                  imports::setStatus(root(), "../" + summary.importId, ZareveImportStatus::built);
              }),
              "state: zareve_import.invalid_id");
}

}  // namespace
