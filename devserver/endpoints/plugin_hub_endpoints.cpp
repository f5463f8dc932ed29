#include "devserver/endpoints/plugin_hub_endpoints.h"

#include <QDateTime>
#include <QList>
#include <QPair>

#include "devserver/dev_server.h"
#include "devserver/envelope.h"
#include "devserver/zip_writer.h"
#include "framework/core/json/value_text.h"

namespace devserver {

namespace {

constexpr int kSeededPlugins = 25;
const char* const kPluginGroups[] = {"expert",   "psychiatry", "consult",  "neurology",
                                     "rheum",    "visitor",    "learning", "research",
                                     "consumer", "family",     "ims",      "lawyer"};

using ZipEntries = QList<QPair<QString, QByteArray>>;

QByteArray agentText(const QString& name) {
    return QStringLiteral(
               "---\nname: %1\ndescription: %1 的工作说明\n---\n# %1\n\n按清单完成任务。\n")
        .arg(name)
        .toUtf8();
}

QByteArray manifestText(const QString& id) {
    return QStringLiteral(
               "{\"name\": \"%1\", \"version\": \"1.0.0\", \"description\": \"%1 的说明\"}")
        .arg(id)
        .toUtf8();
}

enum class Route { archive, agents };

struct SeededPlugin {
    QString id;
    Route route = Route::agents;
    ZipEntries archive;
    QStringList agents;
    bool digest = true;
    bool upperDigest = false;
    QString name;  // empty: the client names it from the id
};

QList<SeededPlugin> seededPlugins() {
    QList<SeededPlugin> plugins = {
        {"root-plugin",
         Route::archive,
         {{"plugin.json", manifestText("root-plugin")},
          {"agents/root-agent.md", agentText("root-agent")}},
         {},
         true,
         false,
         "根目录工具箱"},
        {"wrapped-plugin",
         Route::archive,
         {{"wrapped-plugin/plugin.json", manifestText("wrapped-plugin")},
          {"wrapped-plugin/agents/wrapped-agent.md", agentText("wrapped-agent")}},
         {},
         true,
         false,
         "单层目录工具箱"},
        {"beside-plugin",
         Route::archive,
         {{"plugin.json", manifestText("beside-plugin")},
          {"agents/beside-agent.md", agentText("beside-agent")},
          {"extra/notes.md", "附加说明\n"}},
         {},
         true,
         false,
         "并列目录工具箱"},
        {"undigested-plugin",
         Route::archive,
         {{"plugin.json", manifestText("undigested-plugin")}},
         {},
         false,
         false,
         "无摘要工具箱"},
        {"upper-digest-plugin",
         Route::archive,
         {{"plugin.json", manifestText("upper-digest-plugin")},
          {"agents/upper-agent.md", agentText("upper-agent")}},
         {},
         true,
         true,
         "大写摘要工具箱"},
        {"agent-planner", Route::agents, {}, {"planner", "reviewer"}, true, false, "规划助手"},
        {"agent-empty", Route::agents, {}, {}, true, false, "空助手"},
        {"a--b", Route::agents, {}, {"ab-agent"}, true, false, ""},
        {"code-review_tools",
         Route::archive,
         {{"code-review_tools/plugin.json", manifestText("code-review_tools")},
          {"code-review_tools/agents/code-reviewer.md", agentText("code-reviewer")}},
         {},
         true,
         false,
         ""},
    };
    for (int i = static_cast<int>(plugins.size()); i < kSeededPlugins; ++i) {
        const QString id = QStringLiteral("toolbox-%1").arg(i + 1, 2, 10, QChar(u'0'));
        plugins.append({id,
                        Route::agents,
                        {},
                        {id + QStringLiteral("-agent")},
                        true,
                        false,
                        QStringLiteral("工具箱 %1").arg(i + 1)});
    }
    return plugins;
}

struct PluginHub {
    QList<SeededPlugin> plugins;
};

Json listedPlugin(DevServer& server, const SeededPlugin& plugin, int index) {
    const qint64 createdMs =
        QDateTime(QDate(2026, 2, 1), QTime(9, 0)).toMSecsSinceEpoch() + qint64(index) * 3'600'000;
    Json item{{"pluginId", plugin.id},
              {"version", "1.0.0"},
              {"pluginName", plugin.name.isEmpty() ? Json(nullptr) : Json(plugin.name)},
              {"pluginIcon", "extension"},
              {"description", QStringLiteral("%1 的说明").arg(plugin.id)},
              {"groupId", kPluginGroups[index % std::size(kPluginGroups)]},
              {"requiredCapabilitiesJson", "[\"local_fs\"]"},
              {"allowedPlatformsJson", "[\"desktop\",\"mobile\"]"},
              {"status", 3},
              {"createdAt", createdMs},
              {"updatedAt", createdMs}};
    if (plugin.route == Route::archive) {
        const QString file = plugin.id + QStringLiteral(".zip");
        item["artifactUrl"] = server.packageUrl(file);
        item["sizeBytes"] = server.packages().packageAt(PackageHost::pathOf(file))->size();
        if (plugin.digest) {
            const QString digest = server.packages().sha256(file);
            item["artifactSha256"] = plugin.upperDigest ? digest.toUpper() : digest;
        }
    }
    return item;
}

}  // namespace

void registerPluginHubEndpoints(DevServer& server) {
    auto hub = std::make_shared<PluginHub>();
    hub->plugins = seededPlugins();
    for (const SeededPlugin& plugin : hub->plugins) {
        if (plugin.route == Route::archive)
            server.packages().put(plugin.id + QStringLiteral(".zip"), zipOf(plugin.archive));
    }
    DevServer* host = &server;

    server.addEndpoint(
        QStringLiteral("/workbench/queryPluginMarketPage"), [hub, host](const DevRequest& r) {
            const Json body = r.body.is_object() ? r.body : Json::object();
            const qint64 pageNo = qMax<qint64>(1, body.value("pageNo", 1));
            qint64 size = body.value("pageSize", 20);
            if (size <= 0) size = 20;
            const QString group = body.contains("groupId") && body["groupId"].is_string()
                                      ? body["groupId"].get<QString>()
                                      : QString();
            Json found = Json::array();
            for (int i = 0; i < hub->plugins.size(); ++i) {
                Json item = listedPlugin(*host, hub->plugins[i], i);
                if (!group.isEmpty() && item["groupId"].get<QString>() != group) continue;
                found.push_back(std::move(item));
            }
            Json records = Json::array();
            const qint64 total = static_cast<qint64>(found.size());
            for (qint64 i = (pageNo - 1) * size; i < qMin(total, pageNo * size); ++i)
                records.push_back(found[static_cast<size_t>(i)]);
            return ok(Json{
                {"records", records}, {"total", total}, {"pageNo", pageNo}, {"pageSize", size}});
        });
    server.addEndpoint(
        QStringLiteral("/workbench/getPluginAgents/{id}"), [hub](const DevRequest& r) {
            Json agents = Json::array();
            for (const SeededPlugin& plugin : hub->plugins) {
                if (plugin.id != r.pathId) continue;
                for (const QString& name : plugin.agents) {
                    agents.push_back(Json{{"agentId", plugin.id + u'/' + name},
                                          {"name", name},
                                          {"content", QString::fromUtf8(agentText(name))}});
                }
            }
            return ok(agents);
        });
}

}  // namespace devserver
