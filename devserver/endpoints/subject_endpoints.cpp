#include "devserver/endpoints/subject_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/export_demo_seed.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_media_seed.h"
#include "devserver/endpoints/subject_workspace_seed.h"

namespace devserver {

namespace {

constexpr qint64 kSubjectDayMs = 24 * 60 * 60 * 1000;
constexpr qint64 kSeedGroup = 7;

struct SubjectSeed {
    qint64 id;
    const char* name;
    const char* number;
    qint64 gender;
    qint64 age;
    const char* phone;
};
constexpr SubjectSeed kSubjectSeeds[] = {{5, "张晓明", "S001", 1, 34, "13812345678"},
                                         {6, "李思雨", "S002", 2, 28, "13987654321"},
                                         {7, "王子涵", "S003", 1, 45, nullptr}};

QString activityKey(const QDate& day) {
    return QString::number(day.year() % 100) + day.toString(QStringLiteral("MMdd"));
}

// Counts for today and some of the six days before; one key ten days old lies outside.
std::string activityText(qint64 seed) {
    const QDate today = QDate::currentDate();
    Json counts = Json::object();
    counts[activityKey(today).toStdString()] = seed % 3 + 1;
    counts[activityKey(today.addDays(-2)).toStdString()] = 2;
    counts[activityKey(today.addDays(-5)).toStdString()] = seed % 2;
    counts[activityKey(today.addDays(-10)).toStdString()] = 4;
    return counts.dump();
}

Json subjectDocument(const SubjectSeed& s, qint64 demo, qint64 now) {
    const qint64 base = now - 10 * kSubjectDayMs;
    Json d = Json::object();
    d["id"] = s.id;
    d["userId"] = s.id == 5 ? demo : -1;
    d["clinicalId"] = s.id == 5 ? Json(101) : Json(nullptr);
    d["researchId"] = demo;
    d["name"] = s.name;
    d["gender"] = s.gender;
    d["age"] = s.age;
    d["groupId"] = kSeedGroup;
    d["status"] = s.id == 7 ? 0 : 1;
    d["subjectNum"] = s.number;
    d["subjectIndex"] = std::to_string(s.id);
    // Subjects 5 and 6 are the hospital's patients P0001 and P0002, whose records it holds.
    d["subjectNo"] = s.id == 5   ? std::string("P0001")
                     : s.id == 6 ? std::string("P0002")
                                 : std::string("P") + s.number;
    d["remark"] = s.id == 5 ? Json("首次入组") : Json(nullptr);
    d["code"] = "INV" + std::to_string(s.id);
    d["phoneNumber"] = s.phone ? Json(s.phone) : Json(nullptr);
    d["reportActivity"] = activityText(s.id);
    d["deviceActivity"] = activityText(s.id + 1);
    d["baseTime"] = base;
    d["createTime"] = base;
    d["updateTime"] = now - kSubjectDayMs;
    d["researchName"] = "演示研究员";
    d["projectName"] = "睡眠与情绪队列研究";
    d["groupName"] = "干预组";
    d["assistantId"] = Json(nullptr);
    d["assistantName"] = Json(nullptr);
    d["referrerName"] = "刘医生";
    d["collectionName"] = Json(nullptr);
    d["guardianName"] = s.id == 6 ? Json("李华") : Json(nullptr);
    d["guardianPhone"] = s.id == 6 ? Json("13700001111") : Json(nullptr);
    d["caregiverName"] = Json(nullptr);
    d["relationship"] = s.id == 6 ? Json("父女") : Json(nullptr);
    d["familyNum"] = Json(nullptr);
    d["familyAge"] = s.id == 6 ? Json(56) : Json(nullptr);
    d["mainProgress"] = 40 + s.id;
    d["mainAverage"] = 3;
    d["subProgress"] = 30 + s.id;
    d["subAverage"] = 2;
    d["taskProgress"] = s.id == 7 ? -1 : 50;
    d["taskTotal"] = s.id == 7 ? -1 : 12;
    return d;
}

struct StoredSubject {
    Json doc;
    qint64 ownerId;
};

std::optional<StoredSubject> findSubject(DevDatabase& database, qint64 id) {
    SQLite::Statement q(database.db(), "SELECT doc, owner_id FROM research_subjects WHERE id = ?");
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep()) return std::nullopt;
    return StoredSubject{
        framework::json::parse(QByteArray::fromStdString(q.getColumn(0).getString())),
        q.getColumn(1).getInt64()};
}

void saveSubject(DevDatabase& database, const Json& doc, qint64 ownerId) {
    SQLite::Statement q(database.db(),
                        "INSERT OR REPLACE INTO research_subjects (id, group_id, name, subject_num,"
                        " create_time, owner_id, doc) VALUES (?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, static_cast<int64_t>(doc["id"].get<qint64>()));
    q.bind(2, static_cast<int64_t>(doc["groupId"].get<qint64>()));
    q.bind(3, doc["name"].get<std::string>());
    q.bind(4, doc["subjectNum"].is_string() ? doc["subjectNum"].get<std::string>() : "");
    q.bind(5, static_cast<int64_t>(doc["createTime"].get<qint64>()));
    q.bind(6, static_cast<int64_t>(ownerId));
    q.bind(7, doc.dump());
    q.exec();
}

QList<qint64> ownedSubjectIds(DevDatabase& database, qint64 ownerId) {
    SQLite::Statement q(database.db(),
                        "SELECT id FROM research_subjects WHERE owner_id = ? ORDER BY id");
    q.bind(1, static_cast<int64_t>(ownerId));
    QList<qint64> out;
    while (q.executeStep()) out.append(q.getColumn(0).getInt64());
    return out;
}

QList<Json> ownedSubjects(DevDatabase& database, qint64 ownerId) {
    SQLite::Statement q(database.db(),
                        "SELECT doc FROM research_subjects WHERE owner_id = ? ORDER BY id");
    q.bind(1, static_cast<int64_t>(ownerId));
    QList<Json> out;
    while (q.executeStep())
        out.append(framework::json::parse(QByteArray::fromStdString(q.getColumn(0).getString())));
    return out;
}

Json pageData(const QList<Json>& all, qint64 current, qint64 size) {
    Json items = Json::array();
    for (qint64 i = (current - 1) * size; i >= 0 && i < all.size() && i < current * size; ++i) {
        items.push_back(all[i]);
    }
    Json data;
    data["result"] = std::move(items);
    data["page"] = Json{{"size", size}, {"total", all.size()}, {"current", current}};
    return data;
}

Json projectJson(qint64 id, const char* name, qint64 owner, qint64 dutyMode, qint64 total,
                 qint64 now) {
    Json p = Json::object();
    p["id"] = id;
    p["userId"] = owner;
    p["name"] = name;
    p["description"] = "演示项目";
    p["status"] = 1;
    p["startTime"] = now - 30 * kSubjectDayMs;
    p["endTime"] = now + 335 * kSubjectDayMs;
    p["createTime"] = now - 30 * kSubjectDayMs;
    p["finishCount"] = total / 2;
    p["totalCount"] = total;
    p["showHealthy"] = 1;
    p["groupId"] = id == 1 ? Json(kSeedGroup) : Json(nullptr);
    p["dutyMode"] = dutyMode;
    return p;
}

Json groupJson(qint64 id, qint64 projectId, const char* name, const char* phases, qint64 owner,
               qint64 now) {
    Json g = Json::object();
    g["id"] = id;
    g["userId"] = owner;
    g["name"] = name;
    g["description"] = Json(nullptr);
    g["scope"] = 0;
    g["type"] = 1;
    g["status"] = 1;
    g["projectId"] = projectId;
    g["subjectNavId"] = id == kSeedGroup ? 3 : 0;
    g["researchNavId"] = 4;
    g["numPrefix"] = "S";
    g["autoNum"] = true;
    g["showHealthy"] = 1;
    g["pushWithMsg"] = 0;
    g["startTime"] = now - 30 * kSubjectDayMs;
    g["endTime"] = Json(nullptr);
    g["createTime"] = now - 30 * kSubjectDayMs;
    g["updateTime"] = now - kSubjectDayMs;
    g["selected"] = false;
    g["subjectTags"] = "";
    g["researchTags"] = "";
    g["phases"] = phases;
    return g;
}

// 0.2 s of 8 kHz mono silence.
QByteArray encodeSilentWav() {
    const quint32 samples = 1600;
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    };
    auto u16 = [&out](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 2);
    };
    out.append("RIFF");
    u32(36 + samples * 2);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.append("data");
    u32(samples * 2);
    out.append(QByteArray(int(samples * 2), '\0'));
    return out;
}

QByteArray encodeBlueJpeg() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0x43, 0x8A, 0xFF));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return out;
}

// Encoded once: the seed serves the same bytes for hundreds of files.
QByteArray wavBytes() {
    static const QByteArray bytes = encodeSilentWav();
    return bytes;
}

QByteArray jpegBytes() {
    static const QByteArray bytes = encodeBlueJpeg();
    return bytes;
}

// Collect records by id with the bytes each serves; an empty body answers 404, a failing one
// 500.
struct SubjectFiles {
    JsonRecordStore records;
    QHash<qint64, QByteArray> bytes;
    QSet<qint64> failing;
    // The demo files, made at the first request that touches files: every test starts a
    // stand-in, and few of them ask for files.
    std::function<void(SubjectFiles&)> pendingSeed;
};

SubjectFiles& seeded(SubjectFiles& files) {
    if (files.pendingSeed) std::exchange(files.pendingSeed, nullptr)(files);
    return files;
}

Json collectJson(qint64 subjectId, qint64 researchId, const QString& name, const QString& url,
                 const std::optional<QString>& path, qint64 stat, qint64 size, qint64 type,
                 qint64 now) {
    Json c = Json::object();
    c["id"] = 0;
    c["subjectId"] = subjectId;
    c["researchId"] = researchId;
    c["name"] = name;
    c["url"] = url;
    c["path"] = path ? Json(*path) : Json(nullptr);
    c["jobId"] = Json(nullptr);
    c["content"] = type == 2 ? Json("今天睡得不错。") : Json(nullptr);
    c["remark"] = Json(nullptr);
    c["stat"] = stat;
    c["size"] = size;
    c["type"] = type;
    c["createTime"] = now;
    c["updateTime"] = now;
    return c;
}

// The file when its subject belongs to the caller and it is not hidden; 406 otherwise.
Json ownedCollect(DevDatabase& database, SubjectFiles& files, const DevRequest& r, qint64 id) {
    const std::optional<Json> c = files.records.find(id);
    if (!c || c->value("hidden", false)) throw EnvelopeError(406, QStringLiteral("文件不存在"));
    ownedSubject(database, r, (*c)["subjectId"].get<qint64>());
    return *c;
}

Json publicCollect(Json c) {
    c.erase("hidden");
    c.erase("transferred");
    return c;
}

qint64 segmentId(const DevRequest& r, int index) {
    bool isNumber = false;
    const qint64 id =
        index < r.pathSegments.size() ? r.pathSegments[index].toLongLong(&isNumber) : 0;
    if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
    return id;
}

// `subjectIds` are the demo account's subjects when the stand-in started and `now` that moment:
// a subject added before the first request gets no files.
void seedFiles(DevServer& server, SubjectFiles& files, const QList<qint64>& subjectIds,
               qint64 now) {
    if (!files.records.all().isEmpty()) return;
    const qint64 demo = server.database().demoAccountId();
    const QString base = server.apiBaseUrl() + QStringLiteral("/workbench/downloadSubjectCollect/");
    const struct {
        const char* name;
        qint64 type;
        qint64 stat;
        QByteArray body;
    } seeds[] = {{"舌象.jpg", 7, 0, jpegBytes()},
                 {"晨间访谈.wav", 2, 1, wavBytes()},
                 {"丢失的录音.wav", 2, 3, QByteArray()},
                 {"../x", 2, 1, wavBytes()}};
    const auto seed = [&](qint64 subjectId, const char* name, const char* path, qint64 type,
                          qint64 stat, const QByteArray& body, qint64 time) -> qint64 {
        Json c = files.records.insert(
            collectJson(subjectId, demo, QString::fromUtf8(name), QString(),
                        path ? std::optional(QString::fromUtf8(path)) : std::nullopt, stat,
                        body.size(), type, time));
        const qint64 id = c["id"].get<qint64>();
        c["url"] = (base + QString::number(id)).toStdString();
        files.records.update(c);
        if (!body.isEmpty()) files.bytes.insert(id, body);
        return id;
    };
    for (const auto& s : seeds) seed(5, s.name, nullptr, s.type, s.stat, s.body, now);
    // Ten files of another subject, two pages of nine: a name both subjects use, an empty
    // path, and paths that would climb out of a folder.
    const struct {
        const char* name;
        const char* path;
        qint64 type;
    } more[] = {{"舌象.jpg", nullptr, 7},
                {"1.jpg", "", 7},
                {"a\\..\\b.jpg", "a\\..\\b.jpg", 7},
                {"..", "..", 2},
                {"晨间访谈.wav", nullptr, 2},
                {"复诊录音.mp3", nullptr, 2},
                {"手写量表.jpg", nullptr, 7},
                {"睡眠日记.jpg", nullptr, 7},
                {"家属访谈.wav", nullptr, 2},
                {"午后访谈.wav", nullptr, 2}};
    qint64 time = now;
    for (const auto& m : more) {
        seed(6, m.name, m.path, m.type, m.type == 2 ? 1 : 0, m.type == 2 ? wavBytes() : jpegBytes(),
             time);
        time -= 3'600'000;
    }
    // Every subject then holds ten files.
    const QList<Json> seeded = files.records.all();
    for (const qint64 subjectId : subjectIds) {
        const qsizetype held =
            std::count_if(seeded.cbegin(), seeded.cend(),
                          [subjectId](const Json& c) { return c["subjectId"] == subjectId; });
        for (const SubjectMediaSeed& m : subjectMediaTopUp(subjectId, held)) {
            const qint64 id = seed(subjectId, m.name, m.path, m.type, m.stat,
                                   m.type == 2 ? wavBytes() : jpegBytes(), time);
            if (m.download == SubjectMediaSeed::Download::serverError) files.failing.insert(id);
            time -= 3'600'000;
        }
    }
}

// The forms send the ages as texts of digits (the family age may be empty); the server keeps
// numbers.
void storeAgeAsNumber(Json& doc) {
    for (const char* key : {"age", "familyAge"}) {
        if (!doc.contains(key) || !doc[key].is_string()) continue;
        const QString text = QString::fromStdString(doc[key].get<std::string>());
        if (text.isEmpty() && std::string_view(key) == "familyAge") {
            doc[key] = nullptr;
            continue;
        }
        bool isNumber = false;
        const qint64 value = text.toLongLong(&isNumber);
        if (!isNumber)
            throw EnvelopeError(400, QStringLiteral("参数错误: %1").arg(QString::fromLatin1(key)));
        doc[key] = value;
    }
}

}  // namespace

Json ownedSubject(DevDatabase& database, const DevRequest& r, qint64 id) {
    const std::optional<StoredSubject> s = findSubject(database, id);
    if (!s || s->ownerId != *r.accountId) throw EnvelopeError(406, QStringLiteral("被试不存在"));
    return s->doc;
}

void seedSubjects(DevServer& server) {
    DevDatabase& database = server.database();
    SQLite::Database& db = database.db();
    // A data file of an older stand-in lacks the documents: its subjects are seeded again.
    try {
        SQLite::Statement probe(db, "SELECT doc, owner_id FROM research_subjects LIMIT 0");
    } catch (const SQLite::Exception&) {
        db.exec("DROP TABLE IF EXISTS research_subjects");
    }
    db.exec(
        "CREATE TABLE IF NOT EXISTS research_subjects (id INTEGER PRIMARY KEY, group_id INTEGER,"
        "  name TEXT, subject_num TEXT, create_time INTEGER, owner_id INTEGER, doc TEXT)");
    SQLite::Statement existing(db, "SELECT COUNT(*) FROM research_subjects");
    existing.executeStep();
    if (existing.getColumn(0).getInt64() == 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const SubjectSeed& s : kSubjectSeeds) {
            saveSubject(database, subjectDocument(s, database.demoAccountId(), now),
                        database.demoAccountId());
        }
    }
    seedExportDemoSubjects(database);
}

std::optional<Json> exportDemoGroups(qint64 projectId, qint64 demo) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (projectId == kExportDemoProjectId) {
        Json demoGroups = Json::array();
        for (const auto& [id, name] : {std::pair{kExportDemoGroupIds[0], "演示甲组"},
                                       std::pair{kExportDemoGroupIds[1], "演示乙组"}}) {
            Json g = groupJson(id, kExportDemoProjectId, name, "0W,4W,12W", demo, now);
            g["subjectNavId"] = 103;
            demoGroups.push_back(std::move(g));
        }
        return demoGroups;
    }
    if (projectId == kExportDemoEmptyProjectId) return Json::array();
    if (projectId == kExportPagedProjectId) {
        Json pagedGroup =
            groupJson(kExportPagedGroupId, kExportPagedProjectId, "分页组", "0W,4W", demo, now);
        pagedGroup["subjectNavId"] = 103;
        return Json::array({pagedGroup});
    }
    return std::nullopt;
}

void registerSubjectEndpoints(DevServer& server) {
    DevDatabase& db = server.database();
    const qint64 demo = db.demoAccountId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const Json projects = Json::array(
        {projectJson(1, "睡眠与情绪队列研究", demo, 0, 12, now),
         projectJson(2, "门诊随访登记", demo, 1, 0, now),
         projectJson(kExportDemoProjectId, "演示项目", demo, 0, kExportDemoSubjectCount, now),
         projectJson(kExportDemoEmptyProjectId, "演示空项目", demo, 0, 0, now),
         projectJson(kExportPagedProjectId, "演示分页项目", demo, 0, kExportPagedSubjectCount,
                     now)});
    auto files = std::make_shared<SubjectFiles>(
        SubjectFiles{JsonRecordStore(db, QStringLiteral("subject_collect")), {}});
    seedPagedSubjects(server);
    files->pendingSeed = [&server, ids = ownedSubjectIds(db, demo), now](SubjectFiles& f) {
        seedFiles(server, f, ids, now);
    };

    server.addEndpoint("/workbench/querySubjectById/{id}", [&db](const DevRequest& r) {
        bool isNumber = false;
        const qint64 id = r.pathId.toLongLong(&isNumber);
        if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: id"));
        return ok(ownedSubject(db, r, id));
    });

    server.addEndpoint("/workbench/createUserSubject", [&db](const DevRequest& r) {
        bodyString(r, "name");
        const qint64 groupId = bodyInt(r, "groupId");
        if (groupId != kSeedGroup && groupId != 8 && groupId != 9 &&
            groupId != kSubjectPagesGroup) {
            throw EnvelopeError(406, QStringLiteral("分组不存在"));
        }
        SQLite::Statement next(db.db(), "SELECT COALESCE(MAX(id), 0) + 1 FROM research_subjects");
        next.executeStep();
        const qint64 time = QDateTime::currentMSecsSinceEpoch();
        Json doc = subjectDocument(kSubjectSeeds[2], *r.accountId, time);
        for (auto& [key, value] : doc.items()) {
            if (r.body.contains(key)) value = r.body[key];
        }
        storeAgeAsNumber(doc);
        doc["id"] = next.getColumn(0).getInt64();
        doc["status"] = 1;
        doc["baseTime"] = time;
        doc["createTime"] = time;
        doc["updateTime"] = time;
        saveSubject(db, doc, *r.accountId);
        return ok(doc);
    });

    server.addEndpoint("/workbench/updateUserSubject", [&db](const DevRequest& r) {
        Json doc = ownedSubject(db, r, bodyInt(r, "id"));
        // The bound account is the server's to change; the edit form only shows it (as text).
        for (auto& [key, value] : doc.items()) {
            if (key != "id" && key != "userId" && r.body.contains(key)) value = r.body[key];
        }
        storeAgeAsNumber(doc);
        if (!doc["name"].is_string() || !doc["groupId"].is_number_integer()) {
            throw EnvelopeError(400, QStringLiteral("参数错误: name"));
        }
        doc["updateTime"] = QDateTime::currentMSecsSinceEpoch();
        saveSubject(db, doc, *r.accountId);
        return ok(doc);
    });

    auto pagedFault = std::make_shared<PagedProjectFault>();
    server.addEndpoint("/workbench/querySubjectPage", [&db, pagedFault](const DevRequest& r) {
        const qint64 projectId = bodyInt(r, "projectId");
        const qint64 groupId = bodyInt(r, "groupId");
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        if (pagedFault->failsNow(projectId, current)) {
            throw EnvelopeError(500, QStringLiteral("服务繁忙，请稍后重试"));
        }
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        const QString keyword = bodyString(r, "keyword");
        const qint64 researchId = bodyInt(r, "researchId");
        bodyBool(r, "quality");
        QList<Json> all;
        for (const Json& s : ownedSubjects(db, *r.accountId)) {
            if (groupId > 0 && s["groupId"] != groupId) continue;
            // Without a project the first one's subjects are listed.
            if (subjectProjectId(s) != std::max<qint64>(projectId, 1)) continue;
            if (researchId > 0 && s["researchId"] != researchId) continue;
            const QString name = QString::fromStdString(s["name"].get<std::string>());
            const QString number = s["subjectNum"].is_string()
                                       ? QString::fromStdString(s["subjectNum"].get<std::string>())
                                       : QString();
            if (!keyword.isEmpty() && !name.contains(keyword) && !number.contains(keyword)) {
                continue;
            }
            all.append(s);
        }
        return ok(pageData(all, current, size));
    });

    server.addEndpoint("/workbench/bindClinicalToSubject", [&db](const DevRequest& r) {
        const qint64 projectId = bodyInt(r, "projectId");
        const qint64 groupId = bodyInt(r, "groupId");
        const qint64 subjectId = bodyInt(r, "subjectId");
        const qint64 clinicalId = bodyInt(r, "clinicalId");
        if (projectId < 0 && groupId < 0) throw EnvelopeError(406, QStringLiteral("请选择分组"));
        Json doc;
        if (subjectId > 0) {
            doc = ownedSubject(db, r, subjectId);
        } else {
            SQLite::Statement next(db.db(),
                                   "SELECT COALESCE(MAX(id), 0) + 1 FROM research_subjects");
            next.executeStep();
            doc = subjectDocument(kSubjectSeeds[2], *r.accountId,
                                  QDateTime::currentMSecsSinceEpoch());
            doc["id"] = next.getColumn(0).getInt64();
            doc["name"] = "患者" + std::to_string(clinicalId);
            doc["groupId"] = groupId;
            doc["status"] = 1;
        }
        doc["clinicalId"] = clinicalId;
        saveSubject(db, doc, *r.accountId);
        return ok(doc);
    });

    // Hand-over of a subject to another assistant or researcher.
    for (const auto& [path, bodyKey, docKey] :
         {std::tuple{"/workbench/updateAssistantId", "newAssistantId", "assistantId"},
          std::tuple{"/workbench/updateResearchId", "newResearchId", "researchId"}}) {
        server.addEndpoint(path, [&db, from = bodyKey, to = docKey](const DevRequest& r) {
            Json doc = ownedSubject(db, r, bodyInt(r, "subjectId"));
            // Only an administrator or the subject's examiner hands a subject over.
            const auto caller = db.accountById(*r.accountId);
            const bool admin = caller && isAdministrator(caller->type);
            if (!admin && doc["researchId"] != *r.accountId) {
                throw EnvelopeError(406, QStringLiteral("无权修改"));
            }
            doc[to] = bodyInt(r, from);
            saveSubject(db, doc, *r.accountId);
            return ok(doc);
        });
    }

    server.addEndpoint("/workbench/queryClinicalSubjects", [&db](const DevRequest& r) {
        const qint64 clinicalId = bodyInt(r, "id");
        Json out = Json::array();
        for (const Json& s : ownedSubjects(db, *r.accountId)) {
            if (s["clinicalId"] == clinicalId) out.push_back(s);
        }
        return ok(out);
    });

    server.addEndpoint("/workbench/queryResearchProjectList",
                       [projects, demo](const DevRequest& r) {
                           return ok(*r.accountId == demo ? projects : Json::array());
                       });

    server.addUploadEndpoint("/workbench/createSubjectCollect", [&db, files](const DevRequest& r) {
        const Json subject = ownedSubject(db, r, bodyInt(r, "subjectId"));
        const QString name = bodyString(r, "fileName");
        const QString path = bodyString(r, "path");
        const qint64 stat = bodyInt(r, "stat");
        const bool picture =
            !name.endsWith(QLatin1String(".wav")) && !name.endsWith(QLatin1String(".mp3"));
        Json c = seeded(*files).records.insert(collectJson(subject["id"].get<qint64>(),
                                                           *r.accountId, name, QString(), path,
                                                           stat, 0, picture ? 7 : 2, nowMs()));
        return ok(publicCollect(c));
    });

    server.addUploadEndpoint(
        "/workbench/transferSubjectAudio/{path}", [&db, files](const DevRequest& r) {
            if (r.method != "PUT") {
                throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
            }
            const QString environment = r.pathSegments.value(0);
            if (environment != QLatin1String("test") && environment != QLatin1String("prod")) {
                throw EnvelopeError(400, QStringLiteral("参数错误: 环境"));
            }
            Json c = ownedCollect(db, seeded(*files), r, segmentId(r, 1));
            // Parsing starts (2) at the first request and has finished (3) at every later one.
            const bool again = c.value("transferred", false);
            c["transferred"] = true;
            seeded(*files).records.update(c);
            Json data;
            data["url"] = c["url"];
            data["text"] = "今天睡得不错。";
            data["jobId"] = "job-" + std::to_string(c["id"].get<qint64>());
            data["recordId"] = c["id"];
            data["resId"] = c["id"];
            data["resName"] = c["name"];
            data["status"] = again ? 3 : 2;
            return ok(data);
        });

    server.addEndpoint("/workbench/queryCollectPage", [&db, files](const DevRequest& r) {
        const qint64 subjectId = bodyInt(r, "subjectId");
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        ownedSubject(db, r, subjectId);
        QList<Json> all;
        for (const Json& c : seeded(*files).records.all()) {
            if (c["subjectId"] == subjectId && !c.value("hidden", false)) {
                all.append(publicCollect(c));
            }
        }
        return ok(pageData(all, current, size));
    });

    server.addEndpoint("/workbench/updateCollectRemark", [&db, files](const DevRequest& r) {
        Json c = ownedCollect(db, seeded(*files), r, bodyInt(r, "id"));
        c["remark"] = bodyString(r, "content").toStdString();
        c["updateTime"] = nowMs();
        seeded(*files).records.update(c);
        return ok(publicCollect(c));
    });

    server.addEndpoint("/workbench/hideSubjectCollect", [&db, files](const DevRequest& r) {
        Json c = ownedCollect(db, seeded(*files), r, bodyInt(r, "id"));
        c["hidden"] = true;
        seeded(*files).records.update(c);
        return ok(publicCollect(c));
    });

    // The file's raw bytes for its owner; 404 for anyone else and for a file without bytes.
    server.http().addRawRoute(
        QStringLiteral("/api/v1/workbench/downloadSubjectCollect/"),
        [&db, files](const DevRequest& r) -> std::optional<RawReply> {
            const qint64 id = r.path.section(u'/', -1).toLongLong();
            SubjectFiles& f = seeded(*files);
            const std::optional<Json> c = f.records.find(id);
            if (!c || !r.accountId || !f.bytes.contains(id)) return std::nullopt;
            const std::optional<StoredSubject> s = findSubject(db, (*c)["subjectId"].get<qint64>());
            if (!s || s->ownerId != *r.accountId) return std::nullopt;
            if (f.failing.contains(id)) {
                return RawReply{"存储服务异常", "text/plain; charset=utf-8", 500};
            }
            return RawReply{f.bytes.value(id), (*c)["type"] == 7 ? "image/jpeg" : "audio/wav"};
        });
}

}  // namespace devserver
