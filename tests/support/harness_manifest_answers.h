#pragma once

#include <QHash>
#include <QSet>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/envelope.h"

namespace testing_support {

// Per-test answers of the stand-in's two manifest endpoints: the runtime manifest of one
// language, and of the by-languages query the manifests of the requested languages that have
// one (a language left out is missing from the reply). Without an answer the runtime manifest
// is the empty object; a not-modified answer goes only to a request that names the version it
// holds, as a server answers a full resynchronisation with the whole manifest. A published
// manifest is answered as the server does: a request that names its version gets only
// {"notModified": true, "manifestVersion": …}, without lists. The server still records every
// request body.
class HarnessManifestAnswers {
public:
    explicit HarnessManifestAnswers(devserver::DevServer& server)
        : _manifests(std::make_shared<QHash<qint64, devserver::Json>>()),
          _published(std::make_shared<QSet<qint64>>()) {
        auto manifests = _manifests;
        auto published = _published;
        server.addEndpoint(QStringLiteral("/workbench/queryHarnessRuntimeManifest"),
                           [manifests, published](const devserver::DevRequest& r) {
                               const qint64 language =
                                   r.body.value("languageType", devserver::Json(0)).get<qint64>();
                               devserver::Json manifest =
                                   manifests->value(language, devserver::Json::object());
                               const devserver::Json held =
                                   r.body.value("currentManifestVersion", devserver::Json());
                               if (published->contains(language) && !held.is_null() &&
                                   held == manifest.value("manifestVersion", devserver::Json())) {
                                   return devserver::ok(devserver::Json{{"notModified", true},
                                                                        {"manifestVersion", held}});
                               }
                               if (held.is_null()) manifest.erase("notModified");
                               return devserver::ok(manifest);
                           });
        server.addEndpoint(QStringLiteral("/workbench/queryHarnessManifestByLanguages"),
                           [manifests](const devserver::DevRequest& r) {
                               devserver::Json list = devserver::Json::array();
                               for (const auto& language :
                                    r.body.value("languageTypes", devserver::Json::array())) {
                                   const qint64 type = language.get<qint64>();
                                   if (!manifests->contains(type)) continue;
                                   devserver::Json manifest = manifests->value(type);
                                   manifest["languageType"] = type;
                                   list.push_back(manifest);
                               }
                               return devserver::ok(devserver::Json{{"manifests", list}});
                           });
    }

    void set(qint64 languageType, devserver::Json manifest) {
        _published->remove(languageType);
        _manifests->insert(languageType, std::move(manifest));
    }
    void publish(qint64 languageType, devserver::Json manifest) {
        _published->insert(languageType);
        _manifests->insert(languageType, std::move(manifest));
    }

private:
    std::shared_ptr<QHash<qint64, devserver::Json>> _manifests;
    std::shared_ptr<QSet<qint64>> _published;
};

}  // namespace testing_support
