#include "velmora/core/agent/agent_loader.h"

#include <QCoroFuture>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "framework/core/errors.h"
#include "framework/core/json/format_error.h"
#include "framework/core/json/json_text_form.h"
#include "velmora/core/agent/agent_logging.h"
#include "velmora/core/utils/yaml_to_json.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

namespace {

QByteArray readAgentFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw framework::FormatError(file.errorString());
    return file.readAll();
}

// A list of texts, or nullopt when absent or null; throws JsonTypeError for anything else.
std::optional<QList<QString>> optTextList(const Json& j, std::string_view key) {
    const Json* list = json::optArray(j, key);
    if (!list) return std::nullopt;
    QList<QString> out;
    for (const Json& item : *list) out.append(json::toString(item, key));
    return out;
}

// The first candidate key that is present and not null; each must be a text.
std::optional<QString> firstText(const Json& j, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (auto text = json::optString(j, key)) return text;
    }
    return std::nullopt;
}

bool hasPresent(const Json& j, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto it = j.find(key);
        if (it != j.end() && !it->is_null()) return true;
    }
    return false;
}

QList<QString> sortedFiles(const QString& directory, const QString& suffix) {
    QList<QString> paths;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink() && path.endsWith(suffix, Qt::CaseSensitive)) {
            paths.append(path);
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

QCoro::Task<QList<VelmicAgent>> AgentLoader::loadFromDirectory(const QString& directory) {
    co_return co_await QtConcurrent::run(&AgentLoader::walk, directory);
}

QList<VelmicAgent> AgentLoader::walk(const QString& directory) {
    QList<VelmicAgent> agents;
    if (!QFileInfo(directory).isDir()) return agents;
    const auto pass = [&](const QString& suffix, auto load) {
        for (const QString& path : sortedFiles(directory, suffix)) {
            try {
                if (auto agent = load(path)) agents.append(std::move(*agent));
            } catch (const std::exception& e) {
                qCWarning(lcVelmoraAgent).noquote()
                    << "Failed to load" << path + QStringLiteral(":") << e.what();
            }
        }
    };
    pass(QStringLiteral(".json"), &AgentLoader::loadFromJsonFile);
    pass(QStringLiteral(".md"), &AgentLoader::loadFromMarkdownFile);
    return agents;
}

std::optional<VelmicAgent> AgentLoader::loadFromMarkdownFile(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    try {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(readAgentFile(path));
        if (utf8.hasError())
            throw framework::FormatError(QStringLiteral("the file is not UTF-8 text"));
        return parseMarkdown(text, path);
    } catch (const std::exception& e) {
        throw framework::IoError(QStringLiteral("Failed to load Markdown file %1: %2")
                                     .arg(path, QString::fromUtf8(e.what())));
    }
}

std::optional<VelmicAgent> AgentLoader::loadFromJsonFile(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    try {
        return parseJson(readAgentFile(path), path);
    } catch (const std::exception& e) {
        throw framework::IoError(QStringLiteral("Failed to load JSON file %1: %2")
                                     .arg(path, QString::fromUtf8(e.what())));
    }
}

std::optional<VelmicAgent> AgentLoader::parseMarkdown(const QString& text, const QString& source) {
    static const QRegularExpression frontMatter(QStringLiteral("^---\\n(.*?)\\n---\\n(.*)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    const auto match = frontMatter.match(text);
    if (!match.hasMatch()) {
        throw framework::FormatError(
            QStringLiteral("Invalid markdown format: missing frontmatter"));
    }
    Json definition = yamlToJson(match.captured(1));
    if (!definition.is_object()) {
        throw framework::FormatError(QStringLiteral("the front matter is not a YAML map"));
    }
    definition["systemPrompt"] = match.captured(2).trimmed();
    return _parseAgentJson(definition, source);
}

std::optional<VelmicAgent> AgentLoader::parseJson(const QByteArray& bytes, const QString& source) {
    std::optional<Json> parsed = framework::json::tryParse(bytes);
    if (!parsed) throw framework::FormatError(framework::json::parseError(bytes));
    const Json definition = std::move(*parsed);
    if (!definition.is_object())
        throw framework::FormatError(QStringLiteral("the file is not a JSON object"));
    return _parseAgentJson(definition, source);
}

std::optional<VelmicAgent> AgentLoader::_parseAgentJson(const Json& d, const QString& source) {
    try {
        VelmicAgent agent;
        if (const auto mode = json::optString(d, "mode")) {
            for (AgentMode m : {AgentMode::primary, AgentMode::subagent, AgentMode::inline_}) {
                if (*mode == agentModeName(m)) agent.mode = m;
            }
        }
        if (const auto it = d.find("permission"); it != d.end() && !it->is_null()) {
            agent.permission = PermissionRuleset::fromConfig(*it);
        }

        std::optional<QString> idCandidate;
        std::optional<QString> nameCandidate;
        if (hasPresent(d, {"agentName", "title", "displayName"})) {
            idCandidate = firstText(d, {"name", "id", "agentId"});
            nameCandidate =
                firstText(d, {"agentName", "title", "displayName", "name", "id", "agentId"});
        } else {
            idCandidate = firstText(d, {"agentId", "id", "name"});
            nameCandidate = firstText(d, {"name", "id", "agentId"});
        }
        agent.id = idCandidate.value_or(nameCandidate.value_or(QString()));
        agent.name = nameCandidate.value_or(idCandidate.value_or(QString()));

        agent.tools =
            optTextList(d, "tools")
                .value_or(QList<QString>{QStringLiteral("read_file"), QStringLiteral("write_file"),
                                         QStringLiteral("bash")});
        if (const auto profiles = d.find("capabilityProfiles");
            profiles != d.end() && profiles->is_object()) {
            for (auto it = profiles->begin(); it != profiles->end(); ++it) {
                if (!it->is_array()) continue;
                QList<QString> tools;
                for (const Json& item : *it) tools.append(framework::json::textForm(item));
                const bool allKnown =
                    std::all_of(tools.begin(), tools.end(),
                                [&](const QString& t) { return agent.tools.contains(t); });
                if (allKnown)
                    agent.capabilityProfiles.insert(framework::json::utf8Text(it.key()), tools);
            }
        }
        agent.description = json::stringOr(d, "description", QString());
        agent.systemPrompt = json::stringOr(d, "systemPrompt", QString());
        agent.model = json::stringOr(d, "model", QStringLiteral("sonnet"));
        agent.color = json::optString(d, "color");
        agent.temperature = json::optDouble(d, "temperature");
        agent.maxTokens = json::optWholeInt(d, "maxTokens");
        agent.topP = json::optDouble(d, "topP");
        agent.steps = json::optWholeInt(d, "steps");
        agent.hidden = json::boolOr(d, "hidden", false);
        agent.keywords = optTextList(d, "keywords").value_or(QList<QString>{});
        if (const auto it = d.find("options"); it != d.end() && it->is_object()) {
            agent.options = *it;
        }
        if (const auto it = d.find("output"); it != d.end() && it->is_object()) {
            agent.outputContract = VelmicScenarioOutputContract::fromJson(*it);
        }
        return agent;
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraAgent).noquote()
            << "Failed to parse agent from" << source + QStringLiteral(":") << e.what();
        return std::nullopt;
    }
}

}  // namespace velmora
