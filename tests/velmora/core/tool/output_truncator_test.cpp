#include "velmora/core/tool/truncation/output_truncator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/vfs/vfs_context.h"

namespace {

using testing_support::runTask;
using velmora::OutputTruncator;
using velmora::TruncationResult;

QString lines(int count, const QString& line = QStringLiteral("x")) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << line;
    return out.join(QLatin1Char('\n'));
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class OutputTruncatorTest : public testing_support::TempDirTest {
protected:
    QString folder() const { return path("outputs"); }
    TruncationResult cut(const QString& text, std::shared_ptr<velmora::VFSContext> vfs = nullptr) {
        return runTask(OutputTruncator(folder()).truncate(text, vfs));
    }
};

TEST_F(OutputTruncatorTest, TextWithinBothBoundsComesBackUnchanged) {
    // 10,000 lines and 102,400 characters, line breaks included.
    QString text = lines(9999, QString(9, 'a')) + '\n';
    text += QString(OutputTruncator::maxChars - text.size(), 'b');
    ASSERT_EQ(text.size(), OutputTruncator::maxChars);
    ASSERT_EQ(text.count('\n'), OutputTruncator::maxLines - 1);
    const TruncationResult result = cut(text);
    EXPECT_FALSE(result.truncated);
    EXPECT_EQ(result.content, text);
    EXPECT_FALSE(result.outputPath);
    EXPECT_EQ(result.toJson().dump().find("outputPath"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(OutputTruncatorTest, CutsWholeLinesAndSaysWhatWasCutAndWhere) {
    const struct {
        QString name;
        QString text;
        QString keptPrefix;
        QString notice;
    } cases[] = {
        {"10,001 short lines", lines(10001), lines(10000) + "\n\n",
         "(Showing 10000 of 10001 lines. Use offset parameter to read beyond line 10000.)\n"
         "(Full output saved to: %1)"},
        {"one line of 200,000 characters", QString(200000, 'z'), "\n\n",
         "(Output truncated at 102400 bytes (0.19MB) of content.\n"
         "(Showing 0 of 1 lines. Use offset parameter to read beyond line 0.)\n"
         "(Full output saved to: %1)"},
        {"102,401 characters in three lines",
         QString(50000, 'a') + '\n' + QString(50000, 'b') + '\n' + QString(2399, 'c'),
         QString(50000, 'a') + '\n' + QString(50000, 'b') + "\n\n",
         "(Output truncated at 102400 bytes (0.10MB) of content.\n"
         "(Showing 2 of 3 lines. Use offset parameter to read beyond line 2.)\n"
         "(Full output saved to: %1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const TruncationResult result = cut(c.text);
        ASSERT_TRUE(result.truncated);
        ASSERT_TRUE(result.outputPath && !result.outputPath->isEmpty());
        EXPECT_EQ(result.content, c.keptPrefix + QString(c.notice).arg(*result.outputPath));
        EXPECT_EQ(readAll(*result.outputPath), c.text) << "the full text is kept";
        EXPECT_EQ(QFileInfo(*result.outputPath).absolutePath(), QDir(folder()).absolutePath());
    }
    EXPECT_EQ(QFileInfo(folder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
        << "only the user reads the private folder";
}

TEST_F(OutputTruncatorTest, TwoCutsNeverShareAFile) {
    const QString first = lines(10001, "first");
    const QString second = lines(10001, "second");
    const OutputTruncator truncator(folder());
    const TruncationResult a = runTask(truncator.truncate(first));
    const TruncationResult b = runTask(truncator.truncate(second));
    ASSERT_NE(*a.outputPath, *b.outputPath);
    EXPECT_EQ(readAll(*a.outputPath), first);
    EXPECT_EQ(readAll(*b.outputPath), second);
    EXPECT_TRUE(QFileInfo(*a.outputPath).fileName().startsWith("tool_output_"));
}

TEST_F(OutputTruncatorTest, WithAVfsTheFullTextGoesToItsTempFolderNamedVirtually) {
    auto vfs = std::make_shared<velmora::VFSContext>("chat-1", velmora::VFSPolicy::session(),
                                                     path("root"));
    runTask(vfs->initialize());
    const TruncationResult result = cut(lines(10001), vfs);
    ASSERT_TRUE(result.outputPath);
    EXPECT_TRUE(result.outputPath->startsWith("temp://tool_output_"))
        << result.outputPath->toStdString();
    EXPECT_TRUE(result.content.endsWith("(Full output saved to: " + *result.outputPath + ")"));
    EXPECT_EQ(readAll(runTask(vfs->resolve(*result.outputPath))), lines(10001));
}

TEST_F(OutputTruncatorTest, AFileThatCannotBeSavedLeavesThePathLineOut) {
    QFile blocker(folder());  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TruncationResult result = cut(lines(10001));
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.outputPath, QString());
    EXPECT_TRUE(result.content.endsWith("beyond line 10000.)"));
}

TEST_F(OutputTruncatorTest, SavedOutputsOlderThanAWeekAreRemoved) {
    QDir().mkpath(folder());
    for (const char* name : {"tool_output_1.txt", "tool_output_2.txt", "notes.txt"}) {
        QFile file(QDir(folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const OutputTruncator truncator(folder());
    const QDateTime inEightDays = QDateTime::currentDateTime().addDays(8);
    EXPECT_EQ(runTask(truncator.removeOldOutputs(inEightDays)), 2);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath("notes.txt")));
    EXPECT_EQ(runTask(truncator.removeOldOutputs()), 0);
}

}  // namespace
