#include "devserver/literature_stand_in.h"

namespace devserver {

namespace {

constexpr int kEuropePmcPages = 5;
constexpr int kEuropePmcRowsPerPage = 4;
const QString kEuropePmcRest = QStringLiteral("/lit/epmc/europepmc/webservices/rest/");
const QStringList kPubMedIds = {QStringLiteral("39000001"), QStringLiteral("39000002"),
                                QStringLiteral("39000003")};

RawReply jsonReply(const Json& body) {
    return RawReply{QByteArray::fromStdString(body.dump()), "application/json; charset=utf-8"};
}

// Page `page`'s row `row`: the even rows open access in PMC, the odd ones PubMed records.
Json europePmcRow(int page, int row) {
    const QString number = QStringLiteral("%1%2").arg(page).arg(row);
    const bool open = row % 2 == 0;
    const QString id = open ? QStringLiteral("PMC90") + number : QStringLiteral("380000") + number;
    Json j{{"id", id.toStdString()},
           {"source", open ? "PMC" : "MED"},
           {"title", (open ? QStringLiteral("Hypertension management guideline, part %1")
                           : QStringLiteral("Expert consensus on blood pressure targets, part %1"))
                         .arg(number)
                         .toStdString()},
           {"pubType", open ? "Practice Guideline" : "Consensus Development Conference"},
           {"doi", QStringLiteral("10.5555/htn.%1").arg(number).toStdString()},
           {"abstractText", "Recommendations on diagnosing and treating adult hypertension."},
           {"isOpenAccess", open ? "Y" : "N"}};
    if (open) j["pmcid"] = id.toStdString();
    return j;
}

RawReply europePmcSearch(const DevRequest& request) {
    const QString cursor =
        request.query.queryItemValue(QStringLiteral("cursorMark"), QUrl::FullyDecoded);
    int page = 1;
    if (cursor.startsWith(QLatin1String("page-"))) page = cursor.mid(5).toInt();
    bool sized = false;
    const int asked =
        request.query.queryItemValue(QStringLiteral("pageSize"), QUrl::FullyDecoded).toInt(&sized);
    const int size =
        sized && asked > 0 ? std::min(asked, kEuropePmcRowsPerPage) : kEuropePmcRowsPerPage;
    Json rows = Json::array();
    if (page >= 1 && page <= kEuropePmcPages) {
        for (int row = 0; row < size; ++row) rows.push_back(europePmcRow(page, row));
    }
    const Json next = page >= 1 && page < kEuropePmcPages
                          ? Json(QStringLiteral("page-%1").arg(page + 1).toStdString())
                          : Json(nullptr);
    return jsonReply({{"hitCount", kEuropePmcPages * kEuropePmcRowsPerPage},
                      {"nextCursorMark", next},
                      {"resultList", {{"result", rows}}}});
}

RawReply europePmcFullText(const QString& pmcid) {
    const QByteArray xml =
        "<?xml version=\"1.0\"?><article><front><article-title>Hypertension management "
        "guideline " +
        pmcid.toUtf8() +
        "</article-title></front><body><sec><title>Diagnosis</title><p>Confirm office blood "
        "pressure &gt;= 140/90 mmHg on repeated visits.</p></sec><sec><title>Treatment</title>"
        "<p>Lifestyle changes for all; drug treatment for high-risk patients &amp; those above "
        "160/100 mmHg.</p></sec></body></article>";
    return RawReply{xml, "application/xml; charset=utf-8"};
}

RawReply openAlexWorks() {
    Json works = Json::array();
    const char* const titles[] = {"中国高血压防治指南（2024年修订版）", "中国老年高血压管理指南",
                                  "高血压患者血压管理专家共识"};
    for (int i = 0; i < 3; ++i) {
        works.push_back({{"id", "https://openalex.org/W40000000" + std::to_string(i + 1)},
                         {"title", titles[i]},
                         {"doi", "https://doi.org/10.5555/cn-htn." + std::to_string(i + 1)},
                         {"publication_year", 2024},
                         {"language", "zh"},
                         {"type", "article"}});
    }
    return jsonReply({{"meta", {{"count", 3}}}, {"results", works}});
}

RawReply pubMedSearch() {
    Json ids = Json::array();
    for (const QString& id : kPubMedIds) ids.push_back(id.toStdString());
    return jsonReply({{"esearchresult", {{"count", "3"}, {"idlist", ids}}}});
}

RawReply pubMedSummary(const DevRequest& request) {
    const char* const titles[] = {"Guideline for the management of hypertension in adults",
                                  "Consensus statement on home blood pressure monitoring",
                                  "Intensive versus standard blood pressure control"};
    Json result{{"uids", Json::array()}};
    const QStringList asked = request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded)
                                  .split(QLatin1Char(','));
    for (int i = 0; i < kPubMedIds.size(); ++i) {
        if (!asked.contains(kPubMedIds[i])) continue;
        const std::string id = kPubMedIds[i].toStdString();
        result["uids"].push_back(id);
        result[id] = {{"uid", id}, {"title", titles[i]}, {"sortfirstauthor", "Wang L"}};
    }
    return jsonReply({{"result", result}});
}

}  // namespace

const QString& literaturePathPrefix() {
    static const QString prefix = QStringLiteral("/lit/");
    return prefix;
}

std::optional<RawReply> literatureReply(const DevRequest& request) {
    const QString& path = request.path;
    if (path == kEuropePmcRest + QLatin1String("search")) return europePmcSearch(request);
    if (path.startsWith(kEuropePmcRest) && path.endsWith(QLatin1String("/fullTextXML"))) {
        const QString pmcid =
            path.mid(kEuropePmcRest.size()).chopped(QStringLiteral("/fullTextXML").size());
        if (pmcid.startsWith(QLatin1String("PMC90")) && !pmcid.contains(QLatin1Char('/')))
            return europePmcFullText(pmcid);
        return std::nullopt;
    }
    if (path == QLatin1String("/lit/openalex/works")) return openAlexWorks();
    if (path == QLatin1String("/lit/eutils/entrez/eutils/esearch.fcgi")) return pubMedSearch();
    if (path == QLatin1String("/lit/eutils/entrez/eutils/esummary.fcgi"))
        return pubMedSummary(request);
    return std::nullopt;
}

}  // namespace devserver
