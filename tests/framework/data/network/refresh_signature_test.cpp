#include "framework/data/network/refresh_signature.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "framework/platform/deployment_settings.h"
#include "support/print_to.h"

namespace {

TEST(RefreshSignatureTest, IsTheLowerCaseMd5OfTheJoinedFields) {
    const QString text = QStringLiteral("Abcdefgh12345678");
    const QByteArray expected =
        QCryptographicHash::hash("a&7&1000&Abcdefgh12345678", QCryptographicHash::Md5).toHex();
    const QString sign = framework::refreshSignature(QStringLiteral("a"), 7, 1000, text);
    EXPECT_EQ(sign, QString::fromLatin1(expected));
    EXPECT_EQ(sign.size(), 32);
    EXPECT_EQ(sign, sign.toLower());
}

TEST(RefreshSignatureTest, TextIsADeploymentSetting) {
    const QByteArray variable =
        framework::DeploymentSettings::environmentVariableFor(QStringLiteral("refresh_signature"))
            .toLatin1();
    const QString fallback = framework::refreshSignatureText();
    EXPECT_EQ(fallback.size(), 16);
    qputenv(variable.constData(), "Deployed00000000");
    EXPECT_EQ(framework::refreshSignatureText(), QStringLiteral("Deployed00000000"));
    qunsetenv(variable.constData());
    EXPECT_EQ(framework::refreshSignatureText(), fallback);
}

}  // namespace
