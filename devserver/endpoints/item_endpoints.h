#pragma once

namespace devserver {

class DevServer;

// The item configuration of the demo tenant:
// - "/item/queryNavJsonInfo/{id}": for id 1 the JSON text of the navigation flow fixture
//   "nav_flow" (327 → 101 → 209 → 327 → 116); any other id answers 404;
// - "/item/queryConfigResources/{n}" and "/item/queryConfigResources/1/{language}": categories of
//   node types 5 and 6 with entries in languages 1 and 2 (the second form keeps the entries of
//   that language);
// - "/item/queryConfigResSimples/{7|8}": three chat configurations each;
// - "/item/queryMerchantConfig" (token) and POST "/item/queryAllMerchantConfig" {appId} (no
//   token, asked before login): two packages, one map, the departments and the providers: an
//   empty configuration text and one option, "deepseek" with the stand-in's development LLM key.
// Tests inject variants with DevServer::injectFault (a reply body of their own, a status).
void registerItemEndpoints(DevServer& server);

}  // namespace devserver
