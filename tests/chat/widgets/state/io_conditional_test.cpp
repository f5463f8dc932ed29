// The conversation's picture source rule against the stand-in: its own pictures load, local
// files and other schemes never do.
#include "chat/widgets/state/io_conditional.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

class IOConditionalTest : public testing_support::NetworkTest {};

TEST_F(IOConditionalTest, OnlyAllowedAddressesLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath(QStringLiteral("p.gif"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIF89a");
    file.close();

    const auto source = chat::IOConditional::createConditional();
    const auto loaded = testing_support::runTask(
        source.getProvider(server->siteUrl() + QStringLiteral("/files/demo/loop.gif")));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->startsWith("GIF8"));

    for (const QString& refused :
         {local, QStringLiteral("file://") + local, QStringLiteral("ftp://127.0.0.1/p.gif"),
          QStringLiteral("/dev/zero"), QString()}) {
        EXPECT_FALSE(testing_support::runTask(source.getProvider(refused)))
            << refused.toStdString();
    }
}

}  // namespace
