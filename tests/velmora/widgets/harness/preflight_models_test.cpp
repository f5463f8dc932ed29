#include "velmora/widgets/harness/preflight/preflight_models.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using velmora::PreflightAction;
using Action = PreflightAction;
using QStrings = QList<QString>;

models::HarnessPluginPackage preflightPlugin(const char* id, const char* version,
                                             std::optional<QString> capabilities,
                                             std::optional<QString> platforms,
                                             std::optional<qint64> status = std::nullopt) {
    models::HarnessPluginPackage p;
    p.pluginId = QString::fromUtf8(id);
    if (version) p.version = QString::fromUtf8(version);
    p.requiredCapabilitiesJson = std::move(capabilities);
    p.allowedPlatformsJson = std::move(platforms);
    p.status = status;
    return p;
}

const velmora::PreflightPackageItem* itemOf(const velmora::PreflightPlatformResult& r,
                                            const char* id) {
    for (const auto& item : r.items) {
        if (item.id == QString::fromUtf8(id)) return &item;
    }
    return nullptr;
}

TEST(PreflightModelsTest, QuickRunDecidesPerPlatform) {
    const QList<models::HarnessPluginPackage> plugins = {
        preflightPlugin("anywhere-shell", "1.0", R"(["shell"])", std::nullopt),
        preflightPlugin("desktop-python", "1.0", R"(["python"])", R"(["desktop"])"),
        preflightPlugin("off", "1.0", std::nullopt, R"(["mobile"])", 0),
        preflightPlugin("no-status", "1.0", "[]", "[]"),
        preflightPlugin("upper-shell", "1.0", R"(["Shell", "shell", "Shell"])", std::nullopt, 1),
    };
    models::HarnessSkillPackage skill;
    skill.version = QStringLiteral("2");
    const velmora::PreflightResult result = velmora::runQuickPreflight(
        {QStringLiteral("desktop"), QStringLiteral("mobile"), QStringLiteral("watch")}, plugins,
        {skill});
    EXPECT_EQ(result.mode, velmora::PreflightMode::quick);
    ASSERT_EQ(result.platforms.size(), 3);
    const struct {
        int platform;
        const char* id;
        Action action;
        std::optional<QString> reason;
        QStrings missing;
    } cases[] = {
        {0, "anywhere-shell", Action::willInstall, std::nullopt, {}},
        {1, "anywhere-shell", Action::skipped, QStringLiteral("capability_mismatch"), {"shell"}},
        {0, "desktop-python", Action::willInstall, std::nullopt, {}},
        {1, "desktop-python", Action::skipped, QStringLiteral("platform_mismatch"), {}},
        {0, "off", Action::disabled, std::nullopt, {}},
        {1, "off", Action::disabled, std::nullopt, {}},
        {1, "no-status", Action::willInstall, std::nullopt, {}},
        {2, "no-status", Action::willInstall, std::nullopt, {}},
        {2, "anywhere-shell", Action::skipped, QStringLiteral("capability_mismatch"), {"shell"}},
        {0,
         "upper-shell",
         Action::skipped,
         QStringLiteral("capability_mismatch"),
         {"Shell", "Shell"}},
        {1,
         "upper-shell",
         Action::skipped,
         QStringLiteral("capability_mismatch"),
         {"Shell", "shell", "Shell"}},
        {0, "", Action::willInstall, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto* item = itemOf(result.platforms[c.platform].second, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->action, c.action) << c.platform << " " << c.id;
        EXPECT_EQ(item->skipReason, c.reason) << c.platform << " " << c.id;
        EXPECT_EQ(item->missingCapabilities, c.missing) << c.platform << " " << c.id;
        EXPECT_NE(item->sourcePackage, nullptr);
        EXPECT_EQ(item->baselineVersion, std::nullopt);
    }
    const auto& mobile = result.platforms[1];
    EXPECT_EQ(mobile.first, u"mobile");
    QStrings order;
    for (const auto& item : mobile.second.items) order.append(item.type + u':' + item.id);
    EXPECT_EQ(order, (QStrings{"plugin:anywhere-shell", "plugin:desktop-python",
                               "plugin:upper-shell", "skill:", "plugin:no-status", "plugin:off"}));
    EXPECT_EQ(mobile.second.skippedCount(), 3);
    EXPECT_EQ(mobile.second.fixableCount(), 3);
    EXPECT_EQ(mobile.second.installCount(), 2);
    EXPECT_EQ(result.totalSkipped(), 1 + 3 + 3);
    EXPECT_EQ(result.totalFixable(), result.totalSkipped());
    EXPECT_EQ(result.totalNewInstall() + result.totalUpgrade() + result.totalNoChange(), 0);
    const auto* desktopShell = itemOf(result.platforms[0].second, "anywhere-shell");
    const auto* mobileShell = itemOf(mobile.second, "anywhere-shell");
    EXPECT_EQ(desktopShell->sourcePackage, mobileShell->sourcePackage);
    EXPECT_EQ(std::get<models::HarnessPluginPackage>(*mobileShell->sourcePackage), plugins[0]);
}

TEST(PreflightModelsTest, EmptyListsGiveEmptyPlatforms) {
    const velmora::PreflightResult result =
        velmora::runQuickPreflight({QStringLiteral("desktop"), QStringLiteral("mobile")}, {}, {});
    ASSERT_EQ(result.platforms.size(), 2);
    for (const auto& [platform, r] : result.platforms) {
        EXPECT_TRUE(r.items.isEmpty()) << platform.toStdString();
        EXPECT_EQ(r.skippedCount() + r.installCount() + r.fixableCount(), 0);
    }
    EXPECT_TRUE(velmora::runQuickPreflight({}, {}, {}).platforms.isEmpty());
}

// The quick run's rows as actionOrder sorts them: by rank, then id and version text, equal
// rows in loaded order (plug-ins before skills), on each platform by its own ranks.
TEST(PreflightModelsTest, QuickRowsFollowTheActionOrderPerPlatform) {
    const QList<models::HarnessPluginPackage> plugins = {
        preflightPlugin("m", "2", std::nullopt, std::nullopt),
        preflightPlugin("m", "10", R"(["shell"])", std::nullopt),
        preflightPlugin("b", "1", std::nullopt, R"(["mobile"])"),
        preflightPlugin("a", "1", std::nullopt, std::nullopt, 0),
        preflightPlugin("k", "1", R"(["shell"])", std::nullopt),
        preflightPlugin("same", "1", std::nullopt, std::nullopt),
    };
    models::HarnessSkillPackage skill;
    skill.skillId = QStringLiteral("same");
    skill.version = QStringLiteral("1");
    skill.requiredCapabilitiesJson = QStringLiteral(R"(["shell"])");
    models::HarnessSkillPackage sameSkill = skill;
    sameSkill.requiredCapabilitiesJson.reset();
    const auto result = velmora::runQuickPreflight(
        {QStringLiteral("desktop"), QStringLiteral("mobile")}, plugins, {skill, sameSkill});
    ASSERT_EQ(result.platforms.size(), 2);
    const auto rowsOf = [&result](int platform) {
        QStrings rows;
        for (const auto& item : result.platforms[platform].second.items) {
            rows.append(item.type + u':' + item.id + u'@' + item.version.value_or(QString()));
        }
        return rows;
    };
    EXPECT_EQ(rowsOf(0), (QStrings{"plugin:b@1", "plugin:k@1", "plugin:m@10", "plugin:m@2",
                                   "plugin:same@1", "skill:same@1", "skill:same@1", "plugin:a@1"}));
    EXPECT_EQ(rowsOf(1), (QStrings{"plugin:k@1", "plugin:m@10", "skill:same@1", "plugin:b@1",
                                   "plugin:m@2", "plugin:same@1", "skill:same@1", "plugin:a@1"}));
    const auto& mobileItems = result.platforms[1].second.items;
    EXPECT_EQ(mobileItems[2].missingCapabilities, QStrings{"shell"});
    EXPECT_EQ(mobileItems[6].missingCapabilities, QStrings{});
}

velmora::PreflightPackageItem row(const char* id, const char* version, Action action) {
    velmora::PreflightPackageItem item;
    item.id = QString::fromUtf8(id);
    if (version) item.version = QString::fromUtf8(version);
    item.action = action;
    return item;
}

TEST(PreflightModelsTest, RowOrdersRankActionsThenIdAndVersionText) {
    QList<velmora::PreflightPackageItem> rows = {
        row("b", "1", Action::disabled),         row("a", "1.9.0", Action::willInstall),
        row("a", "1.10.0", Action::willInstall), row("z", nullptr, Action::noChange),
        row("c", "1", Action::upgrade),          row("d", "1", Action::newInstall),
        row("y", "1", Action::skipped),          row("a", nullptr, Action::willInstall),
    };
    const auto idsAfter = [&rows](auto order) {
        std::stable_sort(rows.begin(), rows.end(), order);
        QStrings ids;
        for (const auto& r : rows) ids.append(r.id + u'@' + r.version.value_or(QString()));
        return ids;
    };
    EXPECT_EQ(idsAfter(velmora::actionOrder),
              (QStrings{"y@1", "a@", "a@1.10.0", "a@1.9.0", "c@1", "d@1", "z@", "b@1"}));
    EXPECT_EQ(idsAfter(velmora::deltaActionOrder),
              (QStrings{"y@1", "d@1", "c@1", "a@", "a@1.10.0", "a@1.9.0", "z@", "b@1"}));
}

}  // namespace
