#include "framework/data/sqlite/local_databases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/data/sqlite/embedding_provider.h"
#include "framework/data/sqlite/local_audio_provider.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/data/sqlite/local_check_history_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

QtMessageHandler startupPreviousHandler = nullptr;
QStringList startupLogLines;

void captureStartupLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    startupLogLines << QString::number(type) + QLatin1Char(':') + message;
    if (startupPreviousHandler) startupPreviousHandler(type, context, message);
}

class OpenLocalDatabases : public testing_support::TempDirTest {
protected:
    void registerProviders(const QString& dir) {
        locator.registerSingleton(std::make_shared<framework::EmbeddingProvider>(dir));
        locator.registerSingleton(std::make_shared<framework::LocalAudioProvider>(dir));
        locator.registerSingleton(std::make_shared<framework::LocalResProvider>(dir));
        locator.registerSingleton(std::make_shared<framework::LocalChatHistoryProvider>(dir));
        locator.registerSingleton(std::make_shared<framework::LocalCheckHistoryProvider>(dir));
        locator.registerSingleton(std::make_shared<framework::LocalBiosignalProvider>(dir));
    }

    // Runs the start-up open with the log captured.
    void openAll() {
        startupLogLines.clear();
        startupPreviousHandler = qInstallMessageHandler(captureStartupLog);
        framework::openLocalDatabases(locator);
        testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(20));
        qInstallMessageHandler(startupPreviousHandler);
    }

    framework::ServiceLocator locator;
};

TEST_F(OpenLocalDatabases, OpensAllSixAndPrintsTheCheckHistoryPath) {
    registerProviders(path());
    openAll();
    QStringList files = QDir(path()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"audio.db", "chat_history_v1.db", "check_history_v1.db",
                                  "embedding.db", "local_biosignal_v2.db", "res_v1.db"}));
    EXPECT_TRUE(startupLogLines.contains(
        QString::number(QtDebugMsg) + QStringLiteral(":--------check_history_v1.db path: ") +
        path(QStringLiteral("check_history_v1.db")) + QStringLiteral("--------")))
        << startupLogLines.join('\n').toStdString();
}

TEST_F(OpenLocalDatabases, AFileThatCannotBeOpenedIsLoggedNotThrown) {
    const QString dir = path(QStringLiteral("cache"));
    {
        QFile blocker(dir);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    registerProviders(dir);
    EXPECT_NO_THROW(openAll());
    const QStringList warnings = startupLogLines.filter(QStringLiteral("(non-fatal)"));
    ASSERT_EQ(warnings.size(), 6) << startupLogLines.join('\n').toStdString();
    EXPECT_TRUE(
        warnings[0].contains(QStringLiteral("Opening embedding.db (non-fatal): cannot "
                                            "open embedding.db at ")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[4].contains(QStringLiteral("check_history_v1.db")));
}

}  // namespace
