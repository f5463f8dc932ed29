#pragma once

#include <optional>

#include "devserver/http_types.h"

namespace devserver {

// The literature services the knowledge-library bench searches, played with small fixed result
// sets in the services' own reply shapes, all below "/lit/" on the stand-in's port:
// - Europe PMC at "/lit/epmc": ".../europepmc/webservices/rest/search" pages through five pages
//   of four hypertension guidelines and consensus statements ("cursorMark" "page-2" … "page-5";
//   the last page has no next cursor), two of each page open access with a full text at
//   ".../rest/<PMCID>/fullTextXML";
// - OpenAlex at "/lit/openalex": "/works" answers three works of Chinese institutions;
// - E-utilities at "/lit/eutils": "/entrez/eutils/esearch.fcgi" three PubMed ids, and
//   "/entrez/eutils/esummary.fcgi" the summaries of the asked ids among them.
// None (404) for any other path.
std::optional<RawReply> literatureReply(const DevRequest& request);

const QString& literaturePathPrefix();

}  // namespace devserver
