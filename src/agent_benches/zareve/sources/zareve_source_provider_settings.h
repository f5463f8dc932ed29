#pragma once

#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_openalex_china_source_provider.h"
#include "agent_benches/zareve/sources/zareve_pubmed_source_provider.h"

namespace agent_benches {

// The literature providers' addresses from the deployment settings, each key falling back to
// the provider's public address: "europepmc_base_url", "europepmc_landing_base_url",
// "openalex_base_url", "openalex_landing_base_url", "doi_resolver_prefix", "eutils_base_url",
// "pubmed_landing_base_url". A service base must be https (plain http only to a loopback host)
// and loses its final "/"; a landing base or the DOI prefix must be https and keeps or gains its
// final "/" where the provider joins ids to it. A value that breaks its rule is logged and the
// public address used instead. Any thread.
EuropePmcZareveSourceSettings zareveEuropePmcSettingsFromDeployment();
OpenAlexZareveSourceSettings zareveOpenAlexSettingsFromDeployment();
PubMedZareveSourceSettings zarevePubMedSettingsFromDeployment();

}  // namespace agent_benches
