#include <gtest/gtest.h>

#include "framework/core/json/format_error.h"
#include "velmora/core/permission/default_permissions.h"
#include "velmora/core/permission/permission_checker.h"

namespace {

using framework::Json;
using velmora::PermissionAction;
using velmora::PermissionConfig;
using velmora::PermissionRuleset;

QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const framework::FormatError& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
}

TEST(PermissionActionTest, ReadsTheThreeWordsInAnyCaseAndNothingAround) {
    EXPECT_EQ(velmora::permissionActionFromString(QStringLiteral("ASK")), PermissionAction::ask);
    EXPECT_EQ(velmora::permissionActionFromString(QStringLiteral("Deny")), PermissionAction::deny);
    EXPECT_EQ(errorOf([] { velmora::permissionActionFromString(QStringLiteral(" ask")); }),
              QStringLiteral("Invalid permission action:  ask"));
}

TEST(PermissionConfigTest, RefusesValuesThatAreNeitherTextNorObject) {
    EXPECT_EQ(errorOf([] { PermissionConfig::fromValue(Json(3)); }),
              QStringLiteral("Invalid permission config: 3"));
    EXPECT_EQ(errorOf([] {
                  PermissionConfig::fromValue(Json{"a", "b"});
              }),
              QStringLiteral("Invalid permission config: [a, b]"));
    EXPECT_EQ(errorOf([] {
                  PermissionRuleset::fromConfig(Json{{"read", {{"*", "maybe"}}}});
              }),
              QStringLiteral("Invalid permission action: maybe"));
}

TEST(PermissionConfigTest, TextFormsAndEquality) {
    const auto nested = PermissionConfig::fromValue(Json{{"*", "allow"}, {"*.env", "ask"}});
    EXPECT_EQ(nested.toString(), QStringLiteral("PermissionConfig(nested: 2 entries)"));
    EXPECT_EQ(PermissionConfig::fromValue(Json("deny")).toString(),
              QStringLiteral("PermissionConfig(action: deny)"));
    EXPECT_EQ(PermissionConfig().toString(), QStringLiteral("PermissionConfig(empty)"));
    EXPECT_EQ(PermissionConfig().toMap(), Json::object());
    EXPECT_EQ(nested, PermissionConfig::fromValue(Json{{"*", "allow"}, {"*.env", "ask"}}));
    EXPECT_FALSE(nested == PermissionConfig::fromValue(Json{{"*.env", "ask"}, {"*", "allow"}}));
}

TEST(DefaultPermissionsTest, MapReproducesTheDefaultTableInOrder) {
    const PermissionRuleset defaults = velmora::DefaultPermissions::defaults();
    EXPECT_EQ(defaults.toMap().dump(),
              R"({"*":"allow",)"
              R"("read":{"*":"allow","*.env":"ask","*.env.*":"ask","*.key":"ask","*.pem":"ask",)"
              R"("credentials.json":"ask","secrets.json":"ask","*.env.example":"allow",)"
              R"("*.env.sample":"allow"},)"
              R"("write":{"*":"ask","features/*.md":"allow","features/*.cpp":"allow",)"
              R"("lib/**/*.cpp":"allow","test/**/*.cpp":"allow","*.env":"deny","*.key":"deny",)"
              R"("*.pem":"deny","credentials.json":"deny","secrets.json":"deny"},)"
              R"("create":{"*":"ask","features/*.md":"allow","features/*.cpp":"allow",)"
              R"("lib/**/*.cpp":"allow","test/**/*.cpp":"allow"},)"
              R"("bash":"ask","tool":"allow"})");
    EXPECT_EQ(PermissionRuleset::fromConfig(defaults.toMap()), defaults);
    EXPECT_EQ(velmora::PermissionChecker(defaults).toString(),
              QStringLiteral("PermissionChecker(ruleset: PermissionRuleset(categories: *, read, "
                             "write, create, bash, tool))"));
}

TEST(PermissionRulesetTest, EqualityIgnoresCategoryOrder) {
    const auto a = PermissionRuleset::fromConfig(Json{{"read", "allow"}, {"bash", "ask"}});
    const auto b = PermissionRuleset::fromConfig(Json{{"bash", "ask"}, {"read", "allow"}});
    const auto c = PermissionRuleset::fromConfig(Json{{"bash", "deny"}, {"read", "allow"}});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == PermissionRuleset::fromConfig(Json{{"read", "allow"}}));
}

}  // namespace
