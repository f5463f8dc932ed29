// Where a subject's server files land locally: hostile names stay inside the subject's folder,
// and a server path is used only when it lies there.
#include "client/features/subject/media/subject_media_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "models/research/subject_collect.h"
#include "support/print_to.h"
#include "support/temp_dir_fixture.h"

namespace {

class SubjectMediaFilesTest : public testing_support::TempDirTest {
protected:
    static void touch(const QString& file) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("bytes");
    }
};

TEST_F(SubjectMediaFilesTest, HostileNamesBecomeOneEntryOfTheSubjectsFolder) {
    struct Case {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {"舌象.jpg", "12_舌象.jpg"},
        {"dir/1.jpg", "12_1.jpg"},
        {"a\\..\\b.jpg", "12_b.jpg"},
        {"..\\..\\x.exe", "12_x.exe"},
        {"../x", "12_x"},
        {"..", "12"},
        {".", "12"},
        {"", "12"},
        {".hidden", "12"},
        {"a\tb.wav", "12"},
        // A bidi override would show "舌象gpj.exe" as "舌象exe.jpg".
        {QString::fromUtf8("舌象\u202Egpj.exe"), "12"},
        {QString::fromUtf8("a\u2066b.jpg"), "12"},
        {QString::fromUtf8("a\u2215b.jpg"), "12"},
        {"c:evil*.mp3", "12_c_evil_.mp3"},
    };
    const QString folder = path("subjects/5");
    for (const Case& c : cases) {
        EXPECT_EQ(client::localMediaName(12, c.name), c.expected) << c.name.toStdString();
        models::SubjectCollect file;
        file.id = 12;
        file.name = c.name;
        const QString target = client::mediaDownloadPath(file, folder);
        EXPECT_EQ(QFileInfo(target).absolutePath(), QFileInfo(folder).absoluteFilePath())
            << c.name.toStdString();
    }
    // Two subjects' "1.jpg" are two files.
    EXPECT_NE(client::localMediaName(3, "1.jpg"), client::localMediaName(4, "1.jpg"));
    EXPECT_TRUE(client::subjectMediaFolder(5).endsWith("/subjects/5"));
}

TEST_F(SubjectMediaFilesTest, AServerPathCountsOnlyInsideTheFolder) {
    const QString folder = path("subjects/5");
    QDir().mkpath(folder);
    touch(path("outside.jpg"));
    touch(QDir(folder).filePath("inside.jpg"));
    models::SubjectCollect file;
    file.id = 7;
    file.name = QStringLiteral("舌象.jpg");

    file.path = path("outside.jpg");
    EXPECT_FALSE(client::existingMediaFile(file, folder)) << "not downloaded yet";
    file.path = QDir(folder).filePath("../../outside.jpg");
    EXPECT_FALSE(client::existingMediaFile(file, folder));
    file.path = QDir(folder).filePath("inside.jpg");
    EXPECT_EQ(client::existingMediaFile(file, folder),
              QFileInfo(QDir(folder).filePath("inside.jpg")).absoluteFilePath());

    file.path = std::nullopt;
    touch(client::mediaDownloadPath(file, folder));
    EXPECT_EQ(client::existingMediaFile(file, folder), client::mediaDownloadPath(file, folder));
}

}  // namespace
