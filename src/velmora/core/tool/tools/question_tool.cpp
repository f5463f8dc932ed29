#include "velmora/core/tool/tools/question_tool.h"

#include "framework/core/errors.h"
#include "framework/platform/completer.h"
#include "framework/platform/fire_and_forget.h"
#include "velmora/core/tool/tool_logging.h"

namespace velmora {

namespace {

struct AnswerOutcome {
    std::optional<QString> answer;
    QString error;
};

// Completes `done` with the callback's answer or failure; the frame keeps what it needs.
QCoro::Task<> forwardAnswer(QuestionTool::AskUser askUser, QuestionRequest request,
                            framework::Completer<AnswerOutcome> done) {
    AnswerOutcome outcome;
    try {
        QCoro::Task<QString> asked = askUser(std::move(request));
        outcome.answer = co_await std::move(asked);
    } catch (...) {
        outcome.error = framework::errorText(std::current_exception());
    }
    done.complete(std::move(outcome));
}

QString formatAnswer(const QString& question, const QString& answer, bool hasOptions) {
    QString text = QStringLiteral("# Question\n\n") + question +
                   QStringLiteral("\n\n# Answer\n\n") + answer + QStringLiteral("\n\n");
    if (hasOptions) text += QStringLiteral("\n*(User selected from predefined options)*\n");
    return text.trimmed();
}

ToolExecutionResult questionFailed(const QString& error) {
    ToolMetadata metadata;
    metadata.extra = Json{{"error", error}};
    return ToolExecutionResult(QStringLiteral("Question Failed"),
                               QStringLiteral("Failed to get answer: ") + error, metadata);
}

}  // namespace

QuestionTool::QuestionTool(AskUser askUser) : askUser(std::move(askUser)) {}

QString QuestionTool::id() const { return QStringLiteral("question"); }

QString QuestionTool::description() const {
    return QStringLiteral(
        "Ask the user a question and get their input. Use this when you need clarification on "
        "requirements, need to make a decision that depends on user preference, or need to "
        "resolve ambiguity before proceeding. The tool will prompt the user and return their "
        "response.");
}

Json QuestionTool::inputSchema() const {
    Json properties = Json::object();
    properties["question"] = {{"type", "string"}, {"description", "The question to ask the user"}};
    properties["default"] = {
        {"type", "string"},
        {"description", "Optional default value if the user just presses Enter"}};
    properties["options"] = {
        {"type", "array"},
        {"items", {{"type", "string"}}},
        {"description", "Optional list of predefined options for the user to choose from"}};
    properties["allow_multiple"] = {
        {"type", "boolean"},
        {"description",
         "If options are provided, allow selecting multiple options (default: false)"}};
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = properties;
    schema["required"] = Json::array({"question"});
    return schema;
}

bool QuestionTool::validateParameters(const Json& params) const {
    if (!params.contains("question") || params["question"].is_null()) return false;
    if (framework::json::toString(params["question"], "question").trimmed().isEmpty()) return false;
    if (!params.contains("options")) return true;
    const Json& options = params["options"];
    if (options.is_null()) return false;
    if (!options.is_array()) throw framework::JsonTypeError("options", "options is not a list");
    if (options.empty()) return false;
    for (const Json& option : options)
        if (!option.is_string()) return false;
    return true;
}

QCoro::Task<ToolExecutionResult> QuestionTool::execute(Json params, ToolContext context) {
    const QString question = framework::json::toString(params["question"], "question");
    qCInfo(lcVelmoraTool).noquote()
        << "❓ Executing Question: " + QString::number(question.size()) + " characters";
    if (!askUser) {
        qCWarning(lcVelmoraTool) << "⛔ Question tool not configured with askUser callback";
        ToolMetadata metadata;
        metadata.extra = Json{{"error", "not_configured"}};
        co_return ToolExecutionResult(
            QStringLiteral("Question Not Configured"),
            QStringLiteral("Question tool is not properly configured. The agent cannot "
                           "interactively ask questions in this context. Please state your "
                           "question directly to the user instead."),
            metadata);
    }

    QuestionRequest request;
    try {
        request.question = question;
        request.defaultValue = framework::json::optString(params, "default");
        if (const Json* options = framework::json::optArray(params, "options")) {
            QList<QString> texts;
            for (const Json& option : *options)
                texts.append(framework::json::toString(option, "options"));
            request.options = texts;
        }
        request.allowMultiple = framework::json::optBool(params, "allow_multiple").value_or(false);
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraTool).noquote() << "❌ Question failed: " + QString::fromUtf8(e.what());
        co_return questionFailed(QString::fromUtf8(e.what()));
    }
    const bool hasOptions = request.options && !request.options->isEmpty();

    framework::Completer<AnswerOutcome> done;
    const framework::CancelToken::Subscription onCancel =
        context.cancel.subscribe([done]() mutable {
            done.complete(
                {std::nullopt, QStringLiteral("Tool call cancelled: the run was stopped.")});
        });
    if (!done.isCompleted())
        framework::fireAndForget(forwardAnswer(askUser, request, done),
                                 QStringLiteral("Question answer"));
    auto waiting = done.future();
    const AnswerOutcome outcome = co_await waiting;
    if (!outcome.answer) {
        qCCritical(lcVelmoraTool).noquote() << "❌ Question failed: " + outcome.error;
        co_return questionFailed(outcome.error);
    }
    const QString& answer = *outcome.answer;
    qCInfo(lcVelmoraTool).noquote()
        << "✅ Question answered: question of " + QString::number(question.size()) +
               " characters → answer of " + QString::number(answer.size()) + " characters";
    ToolMetadata metadata;
    metadata.extra = Json{{"question", question}, {"answer", answer}, {"has_options", hasOptions}};
    co_return ToolExecutionResult(QStringLiteral("Question Answered"),
                                  formatAnswer(question, answer, hasOptions), metadata);
}

}  // namespace velmora
