#include "devserver/endpoints/murn_endpoints.h"

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "framework/core/json/value_text.h"

namespace devserver {

namespace {

struct MurnStores {
    explicit MurnStores(DevDatabase& db)
        : config(db, QStringLiteral("murn_config")),
          profile(db, QStringLiteral("murn_profile")),
          memory(db, QStringLiteral("murn_memory")),
          activity(db, QStringLiteral("murn_activity")),
          dream(db, QStringLiteral("murn_dream_run")) {}
    JsonRecordStore config, profile, memory, activity, dream;
};

Json murnBody(const DevRequest& r) {
    if (!r.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: body"));
    return r.body;
}

qint64 murnIdOf(const DevRequest& r) {
    bool ok = false;
    const qint64 id = r.pathId.toLongLong(&ok);
    if (!ok) throw EnvelopeError(400, QStringLiteral("参数错误: murnId"));
    return id;
}

// The account's records, with the account key hidden from the reply.
QList<Json> ownedBy(const JsonRecordStore& store, qint64 accountId) {
    QList<Json> out;
    for (Json record : matching(store.all(), Json{{"ownerId", accountId}}, {"ownerId"})) {
        record.erase("ownerId");
        out.append(record);
    }
    return out;
}

Json withoutOwner(Json record) {
    record.erase("ownerId");
    return record;
}

void requireOwnUser(const DevRequest& r, const Json& userId) {
    if (userId.is_null() || framework::json::valueText(userId) != QString::number(*r.accountId)) {
        throw EnvelopeError(403, QStringLiteral("用户不匹配"));
    }
}

// A Murn named in a dream sync body must be one of the account's profiles.
void requireOwnMurn(const MurnStores& stores, const DevRequest& r) {
    const Json murnId = r.body.is_object() ? r.body.value("murnId", Json()) : Json();
    if (murnId.is_null()) return;
    const QString wanted = framework::json::valueText(murnId);
    for (const Json& profile : ownedBy(stores.profile, *r.accountId)) {
        if (framework::json::valueText(profile.value("id", Json())) == wanted) return;
    }
    throw EnvelopeError(403, QStringLiteral("用户不匹配"));
}

// Whether a stored run belongs to the Murn a pull names: by its Murn id, or, stored without
// one (the demo seeds), by the directory name of that Murn's profile.
bool ofRequestedMurn(const MurnStores& stores, const DevRequest& r, const Json& run) {
    const Json wanted = r.body.is_object() ? r.body.value("murnId", Json()) : Json();
    if (wanted.is_null()) return true;
    const Json stored = run.value("murnId", Json());
    if (!stored.is_null())
        return framework::json::valueText(stored) == framework::json::valueText(wanted);
    for (const Json& profile : ownedBy(stores.profile, *r.accountId)) {
        if (framework::json::valueText(profile.value("id", Json())) ==
            framework::json::valueText(wanted))
            return run.value("murnDirName", Json()) == profile.value("dirName", Json());
    }
    return false;
}

// Saves by "id" within the account, replacing an existing record of the account.
Json upsertOwned(JsonRecordStore& store, Json record, qint64 accountId) {
    record["ownerId"] = accountId;
    record["updatedAt"] = nowMs();
    const Json id = record.value("id", Json());
    if (id.is_number_integer()) {
        const std::optional<Json> existing = store.find(id.get<qint64>());
        if (existing && existing->value("ownerId", Json()) == accountId) {
            record["createdAt"] = existing->value("createdAt", record["updatedAt"]);
            store.update(record);
            return withoutOwner(record);
        }
    }
    record.erase("id");
    record["createdAt"] = record["updatedAt"];
    return withoutOwner(store.insert(record));
}

QString safeDirName(const Json& profile) {
    if (profile.value("type", Json()) == "default_private") return QStringLiteral("default");
    return QStringLiteral("murn_") + framework::json::valueText(profile["id"]);
}

}  // namespace

void registerMurnEndpoints(DevServer& server) {
    auto stores = std::make_shared<MurnStores>(server.database());

    server.addEndpoint(QStringLiteral("/workbench/saveMurnConfig"), [stores](const DevRequest& r) {
        Json record = murnBody(r);
        bodyInt(r, "murnId");
        const QList<Json> existing =
            matching(ownedBy(stores->config, *r.accountId), record, {"murnId"});
        if (!existing.isEmpty()) record["id"] = existing.first()["id"];
        return ok(upsertOwned(stores->config, record, *r.accountId));
    });
    server.addEndpoint(
        QStringLiteral("/workbench/queryMurnConfig/{id}"), [stores](const DevRequest& r) {
            const QList<Json> found = matching(ownedBy(stores->config, *r.accountId),
                                               Json{{"murnId", murnIdOf(r)}}, {"murnId"});
            return ok(found.isEmpty() ? Json(nullptr) : found.first());
        });

    server.addEndpoint(QStringLiteral("/workbench/saveMurnProfile"), [stores](const DevRequest& r) {
        Json record = murnBody(r);
        record["userId"] = *r.accountId;
        Json stored = upsertOwned(stores->profile, record, *r.accountId);
        stored["dirName"] = safeDirName(stored);
        stored["ownerId"] = *r.accountId;
        stores->profile.update(stored);
        return ok(withoutOwner(stored));
    });
    server.addEndpoint(QStringLiteral("/workbench/queryMurnProfileList"), [stores](
                                                                              const DevRequest& r) {
        requireOwnUser(r, Json(r.query.queryItemValue(QStringLiteral("userId"), QUrl::FullyDecoded)
                                   .toStdString()));
        const QString product =
            r.query.queryItemValue(QStringLiteral("product"), QUrl::FullyDecoded);
        Json list = Json::array();
        for (const Json& p : ownedBy(stores->profile, *r.accountId)) {
            if (product.isEmpty() ||
                framework::json::valueText(p.value("product", Json())) == product) {
                list.push_back(p);
            }
        }
        return ok(list);
    });

    server.addEndpoint(QStringLiteral("/workbench/saveMurnMemory"), [stores](const DevRequest& r) {
        return ok(upsertOwned(stores->memory, murnBody(r), *r.accountId));
    });
    server.addEndpoint(
        QStringLiteral("/workbench/queryMurnMemoryList/{id}"), [stores](const DevRequest& r) {
            Json list = Json::array();
            for (const Json& m : matching(ownedBy(stores->memory, *r.accountId),
                                          Json{{"murnId", murnIdOf(r)}}, {"murnId"})) {
                list.push_back(m);
            }
            return ok(list);
        });

    server.addEndpoint(QStringLiteral("/workbench/saveMurnActivity"),
                       [stores](const DevRequest& r) {
                           Json record = murnBody(r);
                           const QList<Json> same =
                               matching(ownedBy(stores->activity, *r.accountId),
                                        Json{{"opId", record.value("opId", Json())}}, {"opId"});
                           if (!same.isEmpty() && !record.value("opId", Json()).is_null())
                               return ok(same.first());
                           record.erase("id");
                           return ok(upsertOwned(stores->activity, record, *r.accountId));
                       });
    server.addEndpoint(
        QStringLiteral("/workbench/queryMurnActivityList/{id}"), [stores](const DevRequest& r) {
            const qint64 since =
                r.query.queryItemValue(QStringLiteral("sinceTs"), QUrl::FullyDecoded).toLongLong();
            Json list = Json::array();
            for (const Json& a : matching(ownedBy(stores->activity, *r.accountId),
                                          Json{{"murnId", murnIdOf(r)}}, {"murnId"})) {
                if (bodyIntOr(a, "createdAt", 0) > since) list.push_back(a);
            }
            return ok(list);
        });

    server.addEndpoint(QStringLiteral("/workbench/pushMurnDreamSync"),
                       [stores](const DevRequest& r) {
                           requireOwnUser(r, bodyValue(r, "userId"));
                           requireOwnMurn(*stores, r);
                           const Json& runs = bodyValue(r, "runs");
                           if (!runs.is_array())
                               throw EnvelopeError(400, QStringLiteral("参数错误: runs"));
                           qint64 cursor = 0;
                           for (const Json& run : runs) {
                               Json record = run.is_object() ? run : Json::object();
                               record["runId"] = record.value("id", Json());
                               record["ownerId"] = *r.accountId;
                               record.erase("id");
                               cursor = stores->dream.insert(record)["id"].get<qint64>();
                           }
                           return ok(Json{{"runsCount", runs.size()}, {"cursor", cursor}});
                       });
    server.addEndpoint(
        QStringLiteral("/workbench/pullMurnDreamSync"), [stores](const DevRequest& r) {
            requireOwnUser(r, bodyValue(r, "userId"));
            requireOwnMurn(*stores, r);
            const qint64 after = bodyIntOr(r.body, "cursor", 0);
            const qint64 limit = std::clamp<qint64>(bodyIntOr(r.body, "limit", 50), 1, 500);
            Json runs = Json::array();
            qint64 cursor = after;
            for (const Json& stored :
                 matching(ownedBy(stores->dream, *r.accountId), r.body, {"scope", "syncStatus"})) {
                if (!ofRequestedMurn(*stores, r, stored)) continue;
                const qint64 seq = stored["id"].get<qint64>();
                if (seq <= after || qint64(runs.size()) >= limit) continue;
                Json run = stored;
                run["id"] = stored.value("runId", Json());
                run.erase("runId");
                runs.push_back(run);
                cursor = seq;
            }
            return ok(Json{{"runs", runs}, {"cursor", cursor}});
        });
}

void seedDemoMurns(DevServer& server) {
    MurnStores stores(server.database());
    const qint64 owner = server.database().demoAccountId();
    if (!ownedBy(stores.profile, owner).isEmpty()) return;
    const auto addMurn = [&](Json profile, const Json& document) {
        profile.update(Json{{"userId", owner},
                            {"product", 1},
                            {"merchant", "demo"},
                            {"language", 1},
                            {"status", 0},
                            {"version", 1},
                            {"extWs", 0},
                            {"autoMemory", 1},
                            {"privacyLevel", "standard"}});
        Json stored = upsertOwned(stores.profile, profile, owner);
        stored["dirName"] = safeDirName(stored);
        stored["ownerId"] = owner;
        stores.profile.update(stored);
        upsertOwned(stores.config,
                    Json{{"murnId", stored["id"]}, {"configJson", document.dump()}, {"version", 1}},
                    owner);
    };
    // The research work mode: home conversations and agent results only.
    const Json researchSources{{"capture_home_conversations", true},
                               {"capture_patient_conversations", false},
                               {"capture_daily_reports", false},
                               {"capture_rounds_reminders", false},
                               {"capture_velmic_results", true}};
    const Json memoryPolicy{{"auto_extract", true},
                            {"update_after_session", true},
                            {"max_memory_lines", 200},
                            {"retention_days", -1}};
    addMurn(Json{{"name", "智能助手"},
                 {"type", "default_private"},
                 {"icon", "person"},
                 {"color", 1},
                 {"domains", R"(["临床"])"},
                 {"description", "我的个人通用 AI 工作伙伴，持续沉淀工作经验与专业知识"}},
            Json{{"privacy_level", "standard"},
                 {"preferred_model", nullptr},
                 // The form's "严谨专业" personality.
                 {"system_prompt_prefix",
                  "你是一名严谨专业的医疗助理，回答需基于循证医学，引用指南和文献时注明来源。"
                  "语言简洁、客观。"},
                 {"memory_policy", memoryPolicy},
                 {"data_sources", researchSources},
                 {"read_scopes", Json::array({"personal", "organizational"})}});
    addMurn(
        Json{{"name", "科研助手"},
             {"type", "custom"},
             {"icon", "science"},
             {"color", 3},
             {"domains", R"(["科研","统计"])"},
             {"description", "文献检索、统计分析与论文写作"}},
        Json{{"privacy_level", "standard"},
             {"preferred_model", nullptr},
             {"system_prompt_prefix", "你是一名科研助理，帮助检索文献、设计统计分析并撰写论文。"},
             {"memory_policy", memoryPolicy},
             {"data_sources", researchSources},
             {"read_scopes", Json::array({"personal", "global"})}});
}

void seedDemoDreamRuns(DevServer& server) {
    JsonRecordStore dreams(server.database(), QStringLiteral("murn_dream_run"));
    const qint64 owner = server.database().demoAccountId();
    for (const Json& run : dreams.all()) {
        if (run.value("ownerId", Json()) == owner) return;
    }
    const qint64 completedAt =
        QDateTime(QDate::currentDate().addDays(-1), QTime(21, 0)).toMSecsSinceEpoch();
    const qint64 startedAt = completedAt - 60'000;
    const Json common{
        {"status", "completed"},  {"syncStatus", "synced"},     {"scheduledFor", startedAt},
        {"startedAt", startedAt}, {"completedAt", completedAt}, {"syncedAt", completedAt},
        {"ownerId", owner}};
    Json account = common;
    account.update(
        Json{{"runId", "demo-dream-account"},
             {"scope", "account"},
             {"summary", "Dream 已完成：形成 2 个经历片段、1 条记忆候选、3 个卡片候选。"},
             {"outputMarkdown",
              "# DREAM\n\n## Visible Report\n\n昨日整理了 3 位随访患者的记录，"
              "发现 1 个待确认的复诊安排。\n\n## Today Focus\n\n- 优先确认复诊时间\n"
              "- 检查血糖记录是否需要补充"},
             {"resultJson", {{"manifest", {{"hash", "demo-dream-manifest"}}}}}});
    dreams.insert(account);
    Json murn = common;
    murn.update(Json{{"runId", "demo-dream-account:default"},
                     {"scope", "murn"},
                     {"murnDirName", "default"},
                     {"summary", "Murn Dream completed for default"},
                     {"outputMarkdown",
                      "# 默认助理 DREAM\n\n## Activity Replay\n\n- 首页对话: 整理随访记录\n"
                      "- 任务完成: 生成复诊提醒\n\n## Open Loops\n\n- 确认下周复诊时间"}});
    dreams.insert(murn);
}

}  // namespace devserver
