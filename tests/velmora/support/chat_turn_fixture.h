#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "devserver/chat_stream_writer.h"
#include "framework/core/json/json.h"
#include "support/scripted_streams.h"
#include "velmora/support/agent_run_fixture.h"

namespace velmora {
class AgentExecutionStore;
class MessageStore;
}  // namespace velmora

namespace velmora_testing {

// The chunk builders of the shared scripted streams.
using testing_support::callArgumentsChunk;
using testing_support::callStartChunk;
using testing_support::contentChunk;
using testing_support::finishChunk;
using testing_support::reasoningChunk;
using testing_support::scriptStream;
using testing_support::usageChunk;

// A chat of agent "researcher" (read_file, write_file, todoread, todowrite, question) through a
// message store over the fixture's tool manager, with the stand-in's deepseek-chat as current
// model and the default permission rules.
class ChatTurnTest : public AgentRunTest {
protected:
    ChatTurnTest();
    ~ChatTurnTest() override;
    void SetUp() override;
    void TearDown() override;

    // Queues a streamed reply for the next request, ended as `end`.
    void stream(const QList<Json>& chunks, devserver::BodyEnd end = devserver::BodyEnd::complete);
    int requestCount() const;
    // The messages of request `index`.
    Json sentMessages(int index) const;
    // The text of request `index`'s system message.
    QString systemText(int index) const;

    std::shared_ptr<velmora::AgentExecutionStore> agents;
    std::unique_ptr<velmora::MessageStore> chat;
};

}  // namespace velmora_testing
