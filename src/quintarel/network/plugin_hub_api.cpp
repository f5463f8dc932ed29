#include "quintarel/network/plugin_hub_api.h"

#include <QUrl>

#include "framework/core/errors.h"
#include "framework/core/json/value_text.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "models/api/harness_api.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

using framework::Json;

namespace {

void logHubFailure(const QString& message, const std::exception_ptr& error) {
    qCWarning(lcQuintarel).noquote() << message + framework::errorText(error);
}

// The texts of a stored JSON array; none stored gives none. Throws for any other text.
QList<QString> storedTexts(const std::optional<QString>& stored) {
    QList<QString> values;
    if (!stored || stored->isEmpty()) return values;
    const std::optional<Json> parsed = framework::json::tryParse(stored->toUtf8());
    if (!parsed || !parsed->is_array())
        throw framework::StateError(QStringLiteral("stored value is no JSON array"));
    for (const Json& element : *parsed) values.append(framework::json::valueText(element));
    return values;
}

framework::PreferenceStore& requirePreferences(
    const std::shared_ptr<framework::PreferenceStore>& preferences) {
    if (!preferences) throw framework::StateError(QStringLiteral("no preferences"));
    return *preferences;
}

bool holdsKeyword(const std::optional<QString>& text, const QString& keyword) {
    return text && text->toLower().contains(keyword);
}

}  // namespace

PluginHubApi::PluginHubApi(std::shared_ptr<framework::DioClient> dioClient,
                           std::shared_ptr<framework::PreferenceStore> preferences)
    : _dioClient(std::move(dioClient)), _preferences(std::move(preferences)) {}

QCoro::Task<HubPluginPage> PluginHubApi::queryPlugins(qint64 pageNo, std::optional<QString> groupId,
                                                      std::optional<QString> keyword) {
    Json body = Json::object();
    body["pageNo"] = pageNo;
    body["pageSize"] = kPageSize;
    body["status"] = 3;
    if (groupId && !groupId->isEmpty()) body["groupId"] = *groupId;
    HubPluginPage page;
    try {
        QCoro::Task<Json> request = _dioClient->post(
            models::HarnessApi::harnessApi(QStringLiteral("queryPluginMarketPage")), body);
        const Json reply = co_await std::move(request);
        const Json& data = framework::json::memberOrNull(reply, "data");
        if (data.is_object()) page = HubPluginPage::fromJson(data);
    } catch (...) {
        logHubFailure(QStringLiteral("PluginHubApi.queryPlugins failed: "),
                      std::current_exception());
        throw;
    }
    const QString wanted = keyword ? keyword->trimmed().toLower() : QString();
    if (wanted.isEmpty()) co_return page;
    HubPluginPage kept{.items = {}, .total = 0, .pageNo = page.pageNo, .pageSize = page.pageSize};
    for (const HubPluginItem& item : page.items) {
        if (item.pluginId.toLower().contains(wanted) ||
            item.displayName().toLower().contains(wanted) || holdsKeyword(item.groupId, wanted))
            kept.items.append(item);
    }
    kept.total = kept.items.size();
    co_return kept;
}

QCoro::Task<QList<PluginAgent>> PluginHubApi::getPluginAgents(QString pluginId) {
    QList<PluginAgent> agents;
    try {
        const QString path = models::HarnessApi::harnessApi(QStringLiteral("getPluginAgents")) +
                             u'/' + QString::fromLatin1(QUrl::toPercentEncoding(pluginId));
        QCoro::Task<Json> request = _dioClient->get(path);
        const Json reply = co_await std::move(request);
        const Json& data = framework::json::memberOrNull(reply, "data");
        if (!data.is_array()) co_return agents;
        for (const Json& element : data) {
            if (!element.is_object()) continue;
            PluginAgent agent = PluginAgent::fromJson(element);
            if (!agent.name.isEmpty()) agents.append(std::move(agent));
        }
    } catch (...) {
        logHubFailure(QStringLiteral("PluginHubApi.getPluginAgents failed: "),
                      std::current_exception());
        co_return {};
    }
    co_return agents;
}

QCoro::Task<QSet<QString>> PluginHubApi::loadInstalledIds(QString murnId) {
    try {
        const QList<QString> ids =
            storedTexts(requirePreferences(_preferences)
                            .getString(framework::Preferences::murnPluginHub(murnId)));
        co_return QSet<QString>(ids.cbegin(), ids.cend());
    } catch (...) {
        logHubFailure(QStringLiteral("PluginHubApi.loadInstalledIds failed: "),
                      std::current_exception());
    }
    co_return {};
}

QCoro::Task<> PluginHubApi::saveInstalledIds(QString murnId, QSet<QString> ids) {
    try {
        Json array = Json::array();
        for (const QString& id : ids) array.push_back(id);
        QCoro::Task<bool> write = requirePreferences(_preferences)
                                      .setString(framework::Preferences::murnPluginHub(murnId),
                                                 QString::fromStdString(array.dump()));
        if (!co_await std::move(write))
            throw framework::IoError(QStringLiteral("preference not written"));
    } catch (...) {
        logHubFailure(QStringLiteral("PluginHubApi.saveInstalledIds failed: "),
                      std::current_exception());
    }
}

QCoro::Task<QList<QString>> PluginHubApi::loadPluginAgentNames(QString murnId, QString pluginId) {
    try {
        co_return storedTexts(
            requirePreferences(_preferences)
                .getString(framework::Preferences::murnPluginAgents(murnId, pluginId)));
    } catch (...) {
        logHubFailure(QStringLiteral("PluginHubApi.loadPluginAgentNames failed: "),
                      std::current_exception());
    }
    co_return {};
}

QCoro::Task<> PluginHubApi::clearPluginAgentNames(QString murnId, QString pluginId) {
    try {
        QCoro::Task<bool> removal =
            requirePreferences(_preferences)
                .remove(framework::Preferences::murnPluginAgents(murnId, pluginId));
        co_await std::move(removal);
    } catch (...) {
        logHubFailure(QStringLiteral("PluginHubApi.clearPluginAgentNames failed: "),
                      std::current_exception());
    }
}

}  // namespace quintarel
