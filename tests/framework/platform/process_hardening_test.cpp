#include "framework/platform/process_hardening.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QProcessEnvironment>
#include <cstdlib>

#include "framework/platform/deployment_settings.h"
#include "support/print_to.h"

namespace {

using framework::DeploymentSettings;

TEST(ProcessHardeningTest, SecretKeysLeaveTheEnvironmentButStayReadableInside) {
    qputenv("WORKSTATION_DEFAULT_API_KEY_PROBE", "sk-environment-probe");
    qputenv("WORKSTATION_REFRESH_SIGNATURE", "Signature0000000");
    qputenv("BOCHA_API_KEY", "bocha-environment-probe");
    qputenv("WORKSTATION_APP_NAME", "probe-app");
    const char* raw = std::getenv("WORKSTATION_DEFAULT_API_KEY_PROBE");
    ASSERT_NE(raw, nullptr);

    framework::hardenProcess();

    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    EXPECT_FALSE(qEnvironmentVariableIsSet("WORKSTATION_DEFAULT_API_KEY_PROBE"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("WORKSTATION_REFRESH_SIGNATURE"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("BOCHA_API_KEY"));
    // The text itself is gone from where the environment held it.
    EXPECT_EQ(raw[0], '\0');
    const QStringList children = QProcessEnvironment::systemEnvironment().toStringList();
    EXPECT_FALSE(children.join(u'\n').contains("environment-probe"));

    EXPECT_EQ(DeploymentSettings::value("default_api_key_probe"), "sk-environment-probe");
    EXPECT_EQ(DeploymentSettings::value("refresh_signature"), "Signature0000000");
    EXPECT_EQ(DeploymentSettings::environmentValue("BOCHA_API_KEY"), "bocha-environment-probe");
    // Settings that are no secret stay where they were.
    EXPECT_EQ(qgetenv("WORKSTATION_APP_NAME"), "probe-app");
    qunsetenv("WORKSTATION_APP_NAME");
    // A value set later (a test, a developer's shell) wins over the one taken.
    qputenv("WORKSTATION_DEFAULT_API_KEY_PROBE", "sk-later");
    EXPECT_EQ(DeploymentSettings::value("default_api_key_probe"), "sk-later");
    qunsetenv("WORKSTATION_DEFAULT_API_KEY_PROBE");
}

TEST(ProcessHardeningTest, TheSecretVariablesAreTheKeysSignaturesAndPasswords) {
    const struct {
        const char* name;
        bool secret;
    } cases[] = {
        {"WORKSTATION_DEFAULT_API_KEY_ALIYUN", true},
        {"WORKSTATION_ANTHROPIC_API_KEY", true},
        {"WORKSTATION_DS_VELMIC", true},
        {"WORKSTATION_REFRESH_SIGNATURE", true},
        {"WORKSTATION_SOME_TOKEN", true},
        {"BOCHA_API_KEY", true},
        {"WORKSTATION_LLM_HOST_ALIYUN", false},
        {"WORKSTATION_APP_NAME", false},
        {"OPENAI_API_KEY", false},
        {"PATH", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeploymentSettings::isSecretVariable(QString::fromLatin1(c.name)), c.secret)
            << c.name;
}

}  // namespace
