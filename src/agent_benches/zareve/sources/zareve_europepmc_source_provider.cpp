#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <exception>
#include <stdexcept>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/sources/zareve_europepmc_text_extraction.h"
#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/worker_thread.h"

namespace agent_benches {

namespace {

const QString kEuropePmcId = QStringLiteral("europepmc");

ZareveSourceException europePmcFailure(ZareveSourceFailureCode code) {
    return ZareveSourceException(code, kEuropePmcId);
}

// A text member that is not blank, trimmed.
std::optional<QString> europePmcText(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    const QString text = it->get<QString>().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QString europePmcNormalized(const QString& text) {
    QString kept;
    for (const QChar c : text.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) kept.append(c);
    }
    return kept;
}

QString europePmcSha256(const QByteArray& bytes) {
    return QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Milliseconds, the microseconds only when not zero, and no ".000" at all.
QString europePmcNow() {
    QString now = zareveUtcNow();
    if (now.endsWith(QLatin1String("000Z"))) now.remove(now.size() - 4, 3);
    if (now.endsWith(QLatin1String(".000Z"))) now.remove(now.size() - 5, 4);
    return now;
}

// Status mapping of both requests; a client failure is timeout or transport.
ZareveSourceFailureCode europePmcStatusFailure(int status) {
    if (status == 401 || status == 403) return ZareveSourceFailureCode::unauthorized;
    if (status == 429) return ZareveSourceFailureCode::rateLimited;
    if (status >= 300 && status <= 399) return ZareveSourceFailureCode::fetchDenied;
    return ZareveSourceFailureCode::transport;
}

ZareveSourceFailureCode europePmcClientFailure(framework::DioExceptionType type) {
    const bool late = type == framework::DioExceptionType::connectionTimeout ||
                      type == framework::DioExceptionType::sendTimeout ||
                      type == framework::DioExceptionType::receiveTimeout;
    return late ? ZareveSourceFailureCode::timeout : ZareveSourceFailureCode::transport;
}

// Sends and maps every refusal; statuses below 500 arrive as answers. A request the client cut
// (its body passed RequestOptions::maxBodyBytes) fails with `cut`.
QCoro::Task<framework::HttpResponse> europePmcSend(
    framework::HttpClient& client, framework::RequestOptions request, framework::CancelToken cancel,
    ZareveSourceFailureCode cut = ZareveSourceFailureCode::transport) {
    int status = 0;
    framework::HttpResponse response;
    std::optional<framework::DioExceptionType> failed;
    try {
        QCoro::Task<framework::HttpResponse> sending = client.fetch(std::move(request), cancel);
        response = co_await std::move(sending);
        status = response.statusCode;
    } catch (const framework::DriskDioException& e) {
        if (e.type() == framework::DioExceptionType::badResponse && e.statusCode() &&
            *e.statusCode() < 500)
            status = *e.statusCode();
        else
            failed = e.type();
    }
    // A stopped turn is no cut body.
    if (failed == framework::DioExceptionType::cancel)
        throw europePmcFailure(cancel.isCancelled() ? ZareveSourceFailureCode::transport : cut);
    if (failed) throw europePmcFailure(europePmcClientFailure(*failed));
    if (status < 200 || status > 299) throw europePmcFailure(europePmcStatusFailure(status));
    co_return response;
}

std::optional<Json> europePmcReadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    try {
        return framework::json::parse(file.readAll());
    } catch (const framework::JsonDecodeError&) {
        return std::nullopt;
    }
}

// "sha256:" and the digest of what reads back from `path`, streamed.
QString europePmcFileSha256(const QString& path, const QString& name) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw framework::IoError(QStringLiteral("cannot read back ") + name);
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

struct EuropePmcStaged {
    QString manifestDigest;
    bool extracted = false;
    std::exception_ptr failure;
};

// The files of a fetch below its folder: metadata.json, with a full text original.xml and, when
// its text is not empty, extracted.txt, then the manifest listing them with their digests. Runs
// on a worker thread and owns everything it touches; a failure comes back in the result.
struct EuropePmcStaging {
    QString folder;
    QString batchId;
    QByteArray metadata;
    std::optional<QByteArray> xml;
    ZareveSourceLicenseStatus licenseStatus = ZareveSourceLicenseStatus::unknown;

    EuropePmcStaged operator()() const {
        try {
            return stage();
        } catch (...) {
            return {QString(), false, std::current_exception()};
        }
    }

private:
    EuropePmcStaged stage() const {
        const QDir root(folder);
        const QDir files(root.filePath(QStringLiteral("files")));
        Json entries = Json::array();
        // Writes one file below files/ and lists it with the digest of what reads back.
        const auto write = [&](const QString& name, const QByteArray& bytes,
                               const char* mediaType) {
            const QString path = files.filePath(name);
            framework::writeFileAtomically(path, bytes);
            entries.push_back({{"path", QStringLiteral("files/") + name},
                               {"sha256", europePmcFileSha256(path, name)},
                               {"mediaType", mediaType}});
        };
        write(QStringLiteral("metadata.json"), metadata, "application/json");
        bool extracted = false;
        if (xml) {
            write(QStringLiteral("original.xml"), *xml, "application/xml");
            const std::optional<QByteArray> text = europePmcExtractText(*xml);
            if (!text) throw std::runtime_error("the full text is not UTF-8");
            if (!text->isEmpty()) {
                write(QStringLiteral("extracted.txt"), *text, "text/plain");
                extracted = true;
            }
        }
        const bool isPublic = licenseStatus == ZareveSourceLicenseStatus::publicLicense;
        const Json manifest{
            {"manifestVersion", 1},
            {"sourceId", kEuropePmcId},
            {"batchId", batchId},
            {"files", entries},
            {"obtainedAt", europePmcNow()},
            {"sourceOrganization", "Europe PMC"},
            {"licenseStatus", zareveWireName(licenseStatus)},
            {"licenseReference",
             isPublic ? "Europe PMC open-access candidate; human license verification remains "
                        "required."
                      : "Discovery metadata does not establish redistribution rights or medical "
                        "validity."},
            {"importOwner", "zareve-bench"},
            {"intendedDomains", Json::array({"clinical"})},
            {"containsPersonalData", false},
            {"verificationStatus", "pending"},
            {"notes", extracted
                          ? "Original XML and a mechanical text extraction are retained "
                            "pending independent review."
                          : "Metadata only. No original full text was retained or inferred."}};
        const QString manifestPath = root.filePath(QStringLiteral("source-manifest.json"));
        framework::writeFileAtomically(manifestPath, QByteArray::fromStdString(manifest.dump(2)));
        return {europePmcFileSha256(manifestPath, QStringLiteral("the source manifest")), extracted,
                nullptr};
    }
};

}  // namespace

EuropePmcZareveSourceProvider::EuropePmcZareveSourceProvider(QString stagingDirectory,
                                                             EuropePmcZareveSourceSettings settings)
    : ZareveSourceProvider(providerDescriptor(), std::move(stagingDirectory)),
      _settings(std::move(settings)),
      _client(std::make_unique<framework::HttpClient>(framework::BaseOptions{})) {}

EuropePmcZareveSourceProvider::~EuropePmcZareveSourceProvider() { _gone.cancel(); }

ZareveSourceProviderDescriptor EuropePmcZareveSourceProvider::providerDescriptor() {
    return {kEuropePmcId,
            QStringLiteral("Europe PMC（国际生物医学文献）"),
            {QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("multi")},
            {QStringLiteral("international")},
            zareveProviderResourceTypes(),
            true,
            QStringLiteral("index"),
            QStringLiteral("full_text_candidate"),
            10};
}

std::optional<ZareveSourceHit> EuropePmcZareveSourceProvider::hitFromResult(
    const Json& row, const EuropePmcZareveSourceSettings& settings) {
    if (!row.is_object()) throw europePmcFailure(ZareveSourceFailureCode::transport);
    const std::optional<QString> id = europePmcText(row, "id");
    const std::optional<QString> source = europePmcText(row, "source");
    const std::optional<QString> title = europePmcText(row, "title");
    if (!id || !source || !title) return std::nullopt;
    const QString normalizedId = europePmcNormalized(*id);
    const QString normalizedSource = europePmcNormalized(*source);
    if (normalizedId.isEmpty() || normalizedSource.isEmpty()) return std::nullopt;

    const std::optional<QString> pmcid = europePmcText(row, "pmcid");
    const auto openAccess = row.find("isOpenAccess");
    const bool open = pmcid && openAccess != row.end() &&
                      ((openAccess->is_string() && openAccess->get<QString>() == "Y") ||
                       (openAccess->is_boolean() && openAccess->get<bool>()));
    const QString pubType = europePmcText(row, "pubType").value_or(QString()).toLower();

    ZareveSourceHitFields fields;
    fields.hitId =
        kEuropePmcId + QLatin1Char('.') + normalizedSource + QLatin1Char('.') + normalizedId;
    fields.providerId = kEuropePmcId;
    fields.title = *title;
    QUrl landing(settings.landingBaseUrl);
    landing.setPath(QStringLiteral("/article/") + *source + QLatin1Char('/') + *id);
    fields.landingUrl = landing.toString();
    fields.sourceType = pubType.contains(QLatin1String("guideline")) ? QStringLiteral("guideline")
                        : pubType.contains(QLatin1String("consensus"))
                            ? QStringLiteral("consensus")
                            : QStringLiteral("literature");
    fields.locator = *source + QLatin1Char(':') + *id;
    fields.summary = europePmcText(row, "abstractText");
    fields.doi = europePmcText(row, "doi");
    fields.pmid = source->toUpper() == QLatin1String("MED") ? std::optional<QString>(*id)
                                                            : europePmcText(row, "pmid");
    fields.pmcid = pmcid;
    fields.availability =
        open ? ZareveSourceAvailability::fullTextCandidate : ZareveSourceAvailability::metadataOnly;
    fields.licenseStatus =
        open ? ZareveSourceLicenseStatus::publicLicense : ZareveSourceLicenseStatus::unknown;
    return zareveHitOrSkipped(std::move(fields));
}

QCoro::Task<ZareveSourceSearchPage> EuropePmcZareveSourceProvider::search(
    ZareveSourceSearchRequest request, framework::CancelToken cancel) {
    requireOwnProvider(request.providerId());
    countSearch(kSearchAllowance);
    framework::Options options;
    options.sendTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(20);
    options.connectTimeout = std::chrono::seconds(10);
    options.deadline = std::chrono::seconds(30);
    framework::RequestOptions sent = _client->compose(
        "GET", _settings.serviceBaseUrl + QStringLiteral("/europepmc/webservices/rest/search"), {},
        std::move(options));
    sent.redirects = framework::RedirectPolicy::none;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("query"), request.query());
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("resultType"), QStringLiteral("core"));
    query.addQueryItem(QStringLiteral("pageSize"), QString::number(request.limit()));
    if (request.cursor()) query.addQueryItem(QStringLiteral("cursorMark"), *request.cursor());
    sent.queryParameters = query;
    QCoro::Task<framework::HttpResponse> sending =
        europePmcSend(*_client, std::move(sent), std::move(cancel));
    const framework::HttpResponse response = co_await std::move(sending);

    const Json& body = response.data;
    const auto list = body.is_object() ? body.find("resultList") : body.end();
    if (!body.is_object() || list == body.end() || !list->is_object())
        throw europePmcFailure(ZareveSourceFailureCode::transport);
    const auto rows = list->find("result");
    if (rows == list->end() || !rows->is_array())
        throw europePmcFailure(ZareveSourceFailureCode::transport);

    QSet<QString>& shown = _shownByQuery[request.query()];
    if (!request.cursor()) shown.clear();
    QSet<QString> onPage;
    ZareveSourceSearchPage page{kEuropePmcId, request.query(), {}, std::nullopt};
    for (const Json& row : *rows) {
        std::optional<ZareveSourceHit> hit = hitFromResult(row, _settings);
        if (!hit) continue;
        const ZareveSourceHitFields& f = hit->fields();
        const QString key = f.doi     ? f.doi->toLower()
                            : f.pmcid ? f.pmcid->toLower()
                            : f.pmid  ? *f.pmid
                                      : f.hitId;
        if (onPage.contains(key)) continue;
        onPage.insert(key);
        if (shown.contains(key)) continue;
        shown.insert(key);
        _hits.insert(f.hitId, *hit);
        page.items.append(std::move(*hit));
    }
    if (const std::optional<QString> next = europePmcText(body, "nextCursorMark"))
        page.nextCursor = next;
    co_return page;
}

QCoro::Task<QByteArray> EuropePmcZareveSourceProvider::downloadFullText(
    QString pmcid, framework::CancelToken cancel) {
    framework::Options options;
    options.sendTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(30);
    options.connectTimeout = std::chrono::seconds(10);
    options.deadline = std::chrono::seconds(120);
    framework::RequestOptions sent = _client->compose(
        "GET",
        _settings.serviceBaseUrl + QStringLiteral("/europepmc/webservices/rest/") +
            QString::fromLatin1(QUrl::toPercentEncoding(pmcid)) + QStringLiteral("/fullTextXML"),
        {}, std::move(options));
    sent.redirects = framework::RedirectPolicy::none;
    sent.responseType = framework::ResponseType::bytes;
    // The allowance holds while the body arrives: a declared or received length past what is
    // left cuts the transfer, so an oversized answer never lands whole in memory.
    sent.maxBodyBytes = kFullTextByteAllowance - _downloadedBytes;
    QCoro::Task<framework::HttpResponse> sending = europePmcSend(
        *_client, std::move(sent), std::move(cancel), ZareveSourceFailureCode::budgetExceeded);
    const framework::HttpResponse response = co_await std::move(sending);
    if (response.requestOptions.uri().host() != QUrl(_settings.serviceBaseUrl).host())
        throw europePmcFailure(ZareveSourceFailureCode::fetchDenied);
    const QByteArray& bytes = response.bytes;
    if (bytes.isEmpty() || bytes.size() > kFullTextByteAllowance ||
        _downloadedBytes + bytes.size() > kFullTextByteAllowance)
        throw europePmcFailure(ZareveSourceFailureCode::budgetExceeded);
    _downloadedBytes += bytes.size();
    co_return bytes;
}

QCoro::Task<ZareveFetchedSource> EuropePmcZareveSourceProvider::fetch(
    ZareveSourceFetchRequest request, framework::CancelToken cancel) {
    requireOwnProvider(request.providerId());
    requireFetchAllowance(kFetchAllowance);
    const auto cached = _hits.constFind(request.hitId());
    if (cached == _hits.constEnd()) throw europePmcFailure(ZareveSourceFailureCode::hitUnavailable);
    if (const ZareveFetchedSource* done = fetchedBefore(request.hitId())) co_return *done;
    const ZareveSourceHit hit = *cached;
    const ZareveSourceHitFields& f = hit.fields();
    const QByteArray seed = (f.hitId + QLatin1Char('|') + f.doi.value_or(QString()) +
                             QLatin1Char('|') + f.pmcid.value_or(QString()))
                                .toUtf8();
    const QString batchId =
        QStringLiteral("europepmc-") +
        QString::fromLatin1(
            QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(16));
    const QString folder = stagingFolder(batchId);
    if (QFileInfo::exists(folder)) {
        std::optional<ZareveFetchedSource> restored = restore(hit, batchId, folder);
        if (!restored) throw europePmcFailure(ZareveSourceFailureCode::fetchDenied);
        co_return rememberFetch(f.hitId, std::move(*restored));
    }
    countFetch();
    const framework::CancelToken gone = _gone;
    std::exception_ptr failure;
    std::optional<ZareveFetchedSource> fetched;
    try {
        QCoro::Task<ZareveFetchedSource> staging = stage(hit, batchId, folder, std::move(cancel));
        fetched = co_await std::move(staging);
    } catch (...) {
        failure = std::current_exception();
    }
    // A provider that went while its files were written is touched no more.
    if (fetched && gone.isCancelled()) co_return std::move(*fetched);
    if (fetched) co_return rememberFetch(f.hitId, std::move(*fetched));
    // A half-staged source would be restored, or refused, by every later fetch of the hit.
    QDir(folder).removeRecursively();
    try {
        std::rethrow_exception(failure);
    } catch (const ZareveSourceException&) {
        throw;
    } catch (const framework::DriskDioException& e) {
        throw europePmcFailure(europePmcClientFailure(e.type()));
    } catch (...) {
        throw europePmcFailure(ZareveSourceFailureCode::transport);
    }
}

QCoro::Task<ZareveFetchedSource> EuropePmcZareveSourceProvider::stage(
    ZareveSourceHit hit, QString batchId, QString folder, framework::CancelToken cancel) {
    const QDir root(folder);
    if (!QDir().mkpath(root.filePath(QStringLiteral("files"))))
        throw framework::IoError(QStringLiteral("cannot create the staging folder ") + batchId);
    const ZareveSourceHitFields& f = hit.fields();
    const Json metadata{
        {"providerId", kEuropePmcId},
        {"hit", hit.toJson()},
        {"fetchedAt", europePmcNow()},
        {"classification", "metadata_only"},
        {"note", "Discovery metadata is not a reviewed full text or clinical evidence."}};
    EuropePmcStaging staging{folder, batchId, QByteArray::fromStdString(metadata.dump(2)),
                             std::nullopt, f.licenseStatus};
    if (f.availability == ZareveSourceAvailability::fullTextCandidate &&
        f.licenseStatus == ZareveSourceLicenseStatus::publicLicense && f.pmcid) {
        QCoro::Task<QByteArray> downloading = downloadFullText(*f.pmcid, std::move(cancel));
        staging.xml = co_await std::move(downloading);
    }
    // The staging owns what it writes; nothing below touches the provider, which may go
    // meanwhile.
    QCoro::Task<EuropePmcStaged> writing = velmora::runOnWorker(std::move(staging));
    const EuropePmcStaged staged = co_await std::move(writing);
    if (staged.failure) std::rethrow_exception(staged.failure);
    co_return ZareveFetchedSource{{QStringLiteral("source.") + batchId, staged.manifestDigest},
                                  kEuropePmcId,
                                  batchId,
                                  f.landingUrl,
                                  staged.extracted ? ZareveSourceAvailability::fullTextCandidate
                                                   : ZareveSourceAvailability::metadataOnly,
                                  f.licenseStatus,
                                  f.locator};
}

std::optional<ZareveFetchedSource> EuropePmcZareveSourceProvider::restore(
    const ZareveSourceHit& hit, const QString& batchId, const QString& folder) const {
    const QDir root(folder);
    const QString manifestPath = root.filePath(QStringLiteral("source-manifest.json"));
    const std::optional<Json> manifest = europePmcReadJson(manifestPath);
    const auto is = [](const Json& object, const char* key, const Json& value) {
        const auto it = object.find(key);
        return it != object.end() && *it == value;
    };
    if (!manifest || !manifest->is_object() || !is(*manifest, "manifestVersion", 1) ||
        !is(*manifest, "sourceId", "europepmc") || !is(*manifest, "importOwner", "zareve-bench") ||
        !is(*manifest, "sourceOrganization", "Europe PMC"))
        return std::nullopt;
    const std::optional<Json> metadata = europePmcReadJson(
        QDir(root.filePath(QStringLiteral("files"))).filePath(QStringLiteral("metadata.json")));
    if (!metadata || !metadata->is_object() || !is(*metadata, "providerId", "europepmc"))
        return std::nullopt;
    const auto staged = metadata->find("hit");
    if (staged == metadata->end() || !staged->is_object() ||
        !is(*staged, "hitId", hit.fields().hitId.toStdString()))
        return std::nullopt;
    const auto files = manifest->find("files");
    if (files == manifest->end() || !files->is_array()) return std::nullopt;
    // Every listed file must still be what was staged, and inside the folder.
    const QString inside = QDir::cleanPath(root.absolutePath()) + QLatin1Char('/');
    for (const Json& entry : *files) {
        const auto path = entry.is_object() ? entry.find("path") : entry.end();
        const auto digest = entry.is_object() ? entry.find("sha256") : entry.end();
        if (!entry.is_object() || path == entry.end() || !path->is_string() ||
            digest == entry.end() || !digest->is_string())
            return std::nullopt;
        const QString relative = path->get<QString>();
        const QString listed = QDir::cleanPath(root.absoluteFilePath(relative));
        if (QDir::isAbsolutePath(relative) || !listed.startsWith(inside)) return std::nullopt;
        QFile staged(listed);
        if (!staged.open(QIODevice::ReadOnly) ||
            europePmcSha256(staged.readAll()) != digest->get<QString>())
            return std::nullopt;
    }
    const bool extracted = std::any_of(files->begin(), files->end(), [&is](const Json& entry) {
        return entry.is_object() && is(entry, "path", "files/extracted.txt");
    });
    ZareveSourceLicenseStatus license = ZareveSourceLicenseStatus::unknown;
    for (const ZareveSourceLicenseStatus candidate :
         {ZareveSourceLicenseStatus::unknown, ZareveSourceLicenseStatus::restricted,
          ZareveSourceLicenseStatus::publicLicense, ZareveSourceLicenseStatus::licensed}) {
        if (is(*manifest, "licenseStatus", zareveWireName(candidate).toStdString()))
            license = candidate;
    }
    QFile current(manifestPath);
    if (!current.open(QIODevice::ReadOnly)) return std::nullopt;
    return ZareveFetchedSource{
        {QStringLiteral("source.") + batchId, europePmcSha256(current.readAll())},
        kEuropePmcId,
        batchId,
        hit.fields().landingUrl,
        extracted ? ZareveSourceAvailability::fullTextCandidate
                  : ZareveSourceAvailability::metadataOnly,
        license,
        hit.fields().locator};
}

}  // namespace agent_benches
