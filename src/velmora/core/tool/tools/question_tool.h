#pragma once

#include <functional>

#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tools/question_request.h"

namespace velmora {

// The "question" tool: hands the model's question to the ask-user callback and answers with
// the user's reply. Without a callback it answers "Question Not Configured"; a failing callback
// or a cancelled run ends as "Question Failed". All three are plain results. There is no time
// limit besides the call's cancel token. Logs lengths, never the texts. UI thread only.
class QuestionTool : public ToolDefinition {
public:
    using AskUser = std::function<QCoro::Task<QString>(QuestionRequest)>;

    explicit QuestionTool(AskUser askUser = {});

    AskUser askUser;

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    // Throws JsonTypeError for a "question" or "options" of the wrong JSON type.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;
};

}  // namespace velmora
