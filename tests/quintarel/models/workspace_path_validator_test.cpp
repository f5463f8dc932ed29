#include "quintarel/models/workspace_path_validator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/print_to.h"

namespace quintarel {
namespace {

TEST(WorkspacePathValidatorTest, AliasesFollowTheRuleAfterTrimmingByTheCaller) {
    const QList<std::pair<QString, bool>> cases = {
        {"kb", true},
        {"zhang_san_01", true},
        {"__", true},
        {"", false},
        {"Kb", false},
        {"k-b", false},
        {"k b", false},
        {QString(32, 'a'), true},
        {QString(33, 'a'), false},
    };
    for (const auto& [alias, valid] : cases)
        EXPECT_EQ(WorkspacePathValidator::isValidAlias(alias), valid) << alias.toStdString();
}

TEST(WorkspacePathValidatorTest, SystemFoldersAreRefusedByWholeComponents) {
    QTemporaryDir dir;
    const QList<std::pair<QString, bool>> cases = {
        {"/usr", false},
        {"/usr/share/doc", false},
        {"/usrdata", true},
        {"/var", false},
        {"/variable", true},
        {"/etc/../etc/ssl", false},
        {"/", false},
        {"/proc/self", false},
        {"/root", false},
        {"C:\\Windows", false},
        {"C:\\Windows\\System32", false},
        {"c:\\windows", true},
        {"D:\\usr", true},
        {"/USR", true},
        {dir.path(), true},
        {dir.filePath("not/yet/there"), true},
        {QDir::homePath() + "/.ssh", false},
        {QDir::homePath() + "/.config/app", false},
        {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/accounts", false},
        {"/tmp/bad\nname", false},
        {"", false},
    };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ(WorkspacePathValidator::isSafe(path), safe) << path.toStdString();
}

TEST(WorkspacePathValidatorTest, ALinkIntoASystemFolderIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link("/etc", dir.filePath("etc_link")));
    EXPECT_FALSE(WorkspacePathValidator::isSafe(dir.filePath("etc_link")));
    EXPECT_FALSE(WorkspacePathValidator::isSafe(dir.filePath("etc_link/ssl")));
}

TEST(WorkspacePathValidatorTest, AliasProposals) {
    using T = ExtendedWorkspaceType;
    struct Case {
        T type;
        QString path;
        QStringList inUse;
        QString alias;
    };
    QStringList kbAll = {"kb"};
    for (int i = 2; i <= 99; ++i) kbAll << QStringLiteral("kb_%1").arg(i);
    const QList<Case> cases = {
        {T::project, "/a", {}, "project"},
        {T::knowledgeBase, "/a", {}, "kb"},
        {T::custom, "/a", {}, "ws"},
        {T::client, "/data/Zhang_San 01/", {}, "zhang_san_01"},
        {T::client, "C:\\data\\Zhang_San 01\\", {}, "zhang_san_01"},
        {T::client, QStringLiteral("/data/张三"), {}, "__"},
        {T::client, "/data/" + QString(30, 'A'), {}, QString(24, 'a')},
        {T::client, "", {}, "client"},
        {T::knowledgeBase, "/a", {"kb", "kb_2"}, "kb_3"},
        {T::knowledgeBase, "/a", kbAll, "kb_34567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkspacePathValidator::autoAlias(c.type, c.path, c.inUse, 1234534567), c.alias)
            << c.path.toStdString();
}

}  // namespace
}  // namespace quintarel
