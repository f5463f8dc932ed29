#pragma once

namespace devserver {

class DevServer;

// The LLM services: OpenAI-style chat completions and Anthropic messages, scripted per test
// through DevServer::llm().
void registerLlmEndpoints(DevServer& server);

}  // namespace devserver
