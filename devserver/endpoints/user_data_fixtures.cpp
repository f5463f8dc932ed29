#include "devserver/endpoints/user_data_fixtures.h"

#include <string>

namespace devserver {

namespace {

constexpr qint64 kDay = 86'400'000;
constexpr int kResults = 20;

Json subjectKeys(int i, qint64 createTime) {
    Json row = Json::object();
    row["id"] = 5000 + i;
    row["userId"] = 300 + i % 8;
    row["twinId"] = 40 + i % 8;
    row["twinName"] = i % 7 == 3 ? Json(nullptr) : Json("被试" + std::to_string(1 + i % 8));
    row["twinNum"] = i % 5 == 0 ? Json(nullptr) : Json("S" + std::to_string(100 + i % 8));
    row["createTime"] = createTime;
    row["startTime"] = i == 4 ? Json(nullptr) : Json(createTime - 10 * 60'000);
    return row;
}

bool inRange(qint64 t, qint64 start, qint64 end) { return t >= start && t <= end; }

// The four choices of every question; answers score them 0 to 3.
Json choiceOptions(qint64 questionId) {
    static const char* const kChoices[] = {"从不", "偶尔", "经常", "总是"};
    Json options = Json::array();
    for (int c = 0; c < 4; ++c) {
        options.push_back(
            {{"nodeId", questionId * 10 + c}, {"text", kChoices[c]}, {"score", c}, {"index", c}});
    }
    return options;
}

}  // namespace

int detailListDelayMs(const Json& body) {
    if (!body.is_object()) return 0;
    const Json id = body.value("id", Json());
    return id == kSlowQuizConfigId || id == kSlowSummaryConfigId ? kSlowDetailListMs : 0;
}

Json quizDetailFixture(qint64 configId, qint64 startTime, qint64 endTime, qint64 nowMs) {
    Json out{{"userQuizList", Json::array()},
             {"questionList", Json::array()},
             {"dimList", Json::array()}};
    if (configId < 701 || configId > 703) return out;
    for (int q = 1; q <= 8; ++q) {
        const qint64 nodeId = configId * 10 + q;
        out["questionList"].push_back(
            {{"text", q == 2 ? "入睡\n困难" : "第" + std::to_string(q) + "题"},
             {"infoJson", Json{{"options", choiceOptions(nodeId)}}.dump()},
             {"nodeType", 1},
             {"nodeId", nodeId},
             {"posX", 0},
             {"posY", q * 100}});
    }
    // Questions 1 to 4 score anxiety, 5 to 8 depression: four questions of at most 3 each.
    out["dimList"].push_back({{"text", "焦虑"}, {"dimId", 1}, {"originalTotal", 12}});
    out["dimList"].push_back({{"text", "抑郁"}, {"dimId", 2}, {"originalTotal", 12}});
    for (int i = 0; i < kResults; ++i) {
        const qint64 created = nowMs - i * kDay;
        if (!inRange(created, startTime, endTime)) continue;
        Json row = subjectKeys(i, created);
        row["text"] = "问卷类型 " + std::to_string(configId - 700);
        row["jsonId"] = configId;
        row["flowType"] = 7;
        Json scores = Json::object();
        double raw[2] = {0, 0};
        const int answered = i % 3 == 0 ? 4 : 8;
        for (int q = 1; q <= answered; ++q) {
            const qint64 nodeId = configId * 10 + q;
            // The last question of each scale takes half points, which no choice scores.
            const double score = (i + q) % 4 + (q % 4 == 0 ? 0.5 : 0.0);
            const int dim = q <= 4 ? 1 : 2;
            raw[dim - 1] += score;
            scores[std::to_string(nodeId)] = {
                {"nodeId", nodeId}, {"dimId", dim}, {"score", score}, {"index", q}};
        }
        row["scores"] = i == 7 ? std::string() : scores.dump();
        Json results = Json::array();
        const char* const dims[] = {"焦虑", "抑郁"};
        for (int d = 0; d < 2; ++d) {
            results.push_back({{"text", dims[d]},
                               {"score", raw[d]},
                               {"original", raw[d]},
                               {"originalTotal", 12},
                               {"dimId", d + 1}});
        }
        row["results"] = i == 7 ? std::string() : results.dump();
        out["userQuizList"].push_back(std::move(row));
    }
    return out;
}

Json summaryDetailFixture(qint64 configId, qint64 startTime, qint64 endTime, qint64 nowMs) {
    Json out = Json::array();
    if (configId < 801 || configId > 803) return out;
    static const char* const kTexts[] = {"身高", "体重", "血压", "心率", "既往病史", "备注"};
    for (int i = 0; i < kResults; ++i) {
        const qint64 created = nowMs - i * kDay;
        if (!inRange(created, startTime, endTime)) continue;
        Json row = subjectKeys(i, created);
        row["text"] = "表单类型 " + std::to_string(configId - 800);
        row["jsonId"] = configId;
        row["flowType"] = 8;
        Json categories = Json::array();
        for (int c = 1; c <= 6; ++c) {
            if (i % 4 == 1 && c == 5) continue;
            std::string text = kTexts[c - 1];
            // Later summaries name the same node differently: the first name met titles it.
            if (c == 3 && i >= 10) text = "血压\n(mmHg)";
            Json value = c == 4 ? Json(60 + i) : Json(text + "值" + std::to_string(i));
            categories.push_back(
                {{"nodeId", c},
                 {"icon", ""},
                 {"text", text},
                 {"key", "k" + std::to_string(c)},
                 {"label", c == 4 ? Json(std::to_string(60 + i) + " 次/分") : Json(nullptr)},
                 {"value", value}});
        }
        row["summary"] = i == 6 ? std::string() : categories.dump();
        out.push_back(std::move(row));
    }
    return out;
}

Json reportPageFixture(qint64 nowMs) {
    Json out = Json::array();
    const struct {
        qint64 id;
        const char* text;
        qint64 flowType;
        const char* twinName;
        qint64 archiveId;  // the seeded subject the report belongs to, 0 for none
        const char* archiveName;
    } reports[] = {{9102, "房树人绘画测验报告", 101, "被试1", 5, "张晓明"},
                   {9201, "心理状态评估报告", 3, "被试2", 6, "李思雨"},
                   {9202, "睡眠质量报告", 3, nullptr, 0, nullptr}};
    for (int i = 0; i < 3; ++i) {
        const auto& r = reports[i];
        out.push_back({{"id", r.id},
                       {"text", r.text},
                       {"title", r.text},
                       {"createTime", nowMs - (i + 1) * kDay},
                       {"jsonId", r.flowType == 101 ? 101 : 3},
                       {"flowType", r.flowType},
                       {"userId", 300 + i},
                       {"twinId", 40 + i},
                       {"twinName", r.twinName ? Json(r.twinName) : Json(nullptr)},
                       {"archiveId", r.archiveId > 0 ? Json(r.archiveId) : Json(nullptr)},
                       {"archiveName", r.archiveName ? Json(r.archiveName) : Json(nullptr)}});
    }
    return out;
}

}  // namespace devserver
