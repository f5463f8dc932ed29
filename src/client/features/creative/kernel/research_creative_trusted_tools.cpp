#include "client/features/creative/kernel/research_creative_trusted_tools.h"

#include <exception>

#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/spec/creative_bench_validator.h"
#include "agent_benches/creative/spec/creative_spec_wire_codec.h"

namespace client {

using framework::Json;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

namespace {

// The one input schema of the three tools, keys in the order the model is shown.
constexpr char kCreativeSpecInputSchema[] = R"json(
{
  "type": "object",
  "properties": {
    "spec": {
      "type": "object",
      "description": "CreativeSpec。必须使用 cards；禁止 fields、fieldId、label、date、time、rating、textarea。",
      "required": ["version", "title", "scenario", "intent", "cards", "safety"],
      "additionalProperties": false,
      "properties": {
        "version": {"const": "creative-spec/v1"},
        "title": {"type": "string", "minLength": 1, "maxLength": 40},
        "scenario": {"type": "string", "minLength": 1},
        "intent": {"type": "string", "minLength": 1},
        "subtitle": {"type": "string", "maxLength": 80},
        "intro": {"type": "string", "maxLength": 1000},
        "estimatedMinutes": {"type": "integer", "minimum": 1, "maximum": 120},
        "safety": {
          "type": "object",
          "properties": {
            "riskLevel": {"type": "string", "enum": ["LOW", "MEDIUM", "HIGH", "CRISIS"]},
            "requiresReview": {"type": "boolean"},
            "requiresHumanEscalation": {"type": "boolean"}
          },
          "required": ["riskLevel", "requiresReview", "requiresHumanEscalation"],
          "additionalProperties": false
        },
        "cards": {
          "type": "array",
          "minItems": 1,
          "maxItems": 64,
          "items": {
            "type": "object",
            "properties": {
              "cardKey": {"type": "string"},
              "kind": {
                "type": "string",
                "enum": [
                  "TEXT",
                  "SINGLE_SELECT",
                  "MULTI_SELECT",
                  "INPUT",
                  "SLIDER",
                  "DATE_TIME",
                  "IMAGE",
                  "END"
                ]
              },
              "content": {"type": "string"},
              "dataKey": {"type": "string"},
              "clinicalMeaning": {"type": "string"},
              "required": {"type": "boolean"},
              "placeholder": {"type": "string"},
              "options": {
                "type": "array",
                "maxItems": 12,
                "items": {
                  "type": "object",
                  "properties": {
                    "text": {"type": "string", "minLength": 1},
                    "value": {"type": "string"},
                    "action": {"enum": ["common"]}
                  },
                  "required": ["text", "value"],
                  "additionalProperties": false
                }
              },
              "slider": {
                "type": "object",
                "properties": {
                  "min": {"type": "number"},
                  "max": {"type": "number"},
                  "step": {"type": "number"},
                  "value": {"type": "number"},
                  "left": {"type": "string"},
                  "right": {"type": "string"}
                },
                "required": ["min", "max", "step", "value", "left", "right"],
                "additionalProperties": false
              },
              "datePicker": {
                "type": "object",
                "properties": {
                  "dateType": {"type": "integer", "enum": [1, 2, 3]},
                  "showType": {"type": "integer", "enum": [1, 2]}
                },
                "required": ["dateType", "showType"],
                "additionalProperties": false
              },
              "assetRef": {
                "type": "object",
                "properties": {
                  "assetId": {"type": "string", "minLength": 1},
                  "revision": {"type": "string", "minLength": 1},
                  "digest": {"type": "string", "pattern": "^[a-fA-F0-9]{64}$"},
                  "mediaType": {"type": "string", "pattern": "^image/"}
                },
                "required": ["assetId", "revision", "digest", "mediaType"],
                "additionalProperties": false
              },
              "altText": {"type": "string", "minLength": 1, "maxLength": 300},
              "dims": {"type": "array", "items": {"type": "string"}},
              "resourceLocks": {
                "type": "array",
                "items": {
                  "type": "object",
                  "properties": {
                    "source": {"enum": ["asset", "zareve", "local-material"]},
                    "resourceId": {"type": "string", "minLength": 1},
                    "revision": {"type": "string", "minLength": 1},
                    "digest": {"type": "string", "minLength": 1}
                  },
                  "required": ["source", "resourceId", "revision", "digest"],
                  "additionalProperties": false
                }
              }
            },
            "required": ["cardKey", "kind", "content"],
            "allOf": [
              {
                "if": {"properties": {"kind": {"enum": ["SINGLE_SELECT", "MULTI_SELECT"]}}},
                "then": {"required": ["dataKey", "options"]}
              },
              {
                "if": {"properties": {"kind": {"const": "INPUT"}}},
                "then": {"required": ["dataKey"]}
              },
              {
                "if": {"properties": {"kind": {"const": "SLIDER"}}},
                "then": {"required": ["dataKey", "slider"]}
              },
              {
                "if": {"properties": {"kind": {"const": "DATE_TIME"}}},
                "then": {"required": ["dataKey", "datePicker"]}
              },
              {
                "if": {"properties": {"kind": {"const": "IMAGE"}}},
                "then": {"required": ["assetRef", "altText", "resourceLocks"]}
              }
            ],
            "additionalProperties": false
          }
        }
      }
    }
  },
  "required": ["spec"],
  "additionalProperties": false
})json";

QList<QString> issueCodes(const agent_benches::CreativeSpec& spec) {
    QList<QString> codes;
    for (const auto& issue : agent_benches::CreativeBenchValidator().validate(spec)) {
        codes.append(issue.code);
    }
    return codes;
}

Json codesJson(const QList<QString>& codes) {
    Json list = Json::array();
    for (const QString& code : codes) list.push_back(code);
    return list;
}

QString compact(const Json& value) { return QString::fromStdString(value.dump()); }

class AssembleCreativeSpecTool : public CreativeSpecTool {
public:
    QString id() const override { return ResearchCreativeTrustedTools::kAssemble; }
    QString description() const override {
        return QStringLiteral(
            "组装 CreativeSpec。参数必须为 {spec:{version,title,scenario,intent,cards}}；cards "
            "仅支持 "
            "TEXT、SINGLE_SELECT、MULTI_SELECT、INPUT、SLIDER、DATE_TIME、IMAGE、END；IMAGE 只接受 "
            "AssetRef 与严格匹配的 ResourceLock，禁止 URL，禁止 fields、fieldId、date、time、"
            "rating、textarea。");
    }
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext) override {
        const std::optional<agent_benches::CreativeSpec> spec = decode(params);
        co_return ToolExecutionResult(QStringLiteral("表单规格已组装"),
                                      spec ? encodeIssues(*spec) : QString());
    }
};

class ValidateCreativeSpecTool : public CreativeSpecTool {
public:
    QString id() const override { return ResearchCreativeTrustedTools::kValidate; }
    QString description() const override {
        return QStringLiteral("校验表单中间规格；无效或高风险规格不能进入交付。");
    }
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext) override {
        const std::optional<agent_benches::CreativeSpec> spec = decode(params);
        co_return ToolExecutionResult(QStringLiteral("表单规格校验"),
                                      spec ? encodeIssues(*spec) : QString());
    }
};

class RenderCreativeArtifactTool : public CreativeSpecTool {
public:
    explicit RenderCreativeArtifactTool(std::shared_ptr<CreativeDeliveryChannel> channel)
        : _channel(std::move(channel)) {}

    QString id() const override { return ResearchCreativeTrustedTools::kRender; }
    QString description() const override {
        return QStringLiteral("交付已校验的本地表单草稿；不会保存、提交、发布或下发。");
    }
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext) override {
        co_return render(params);
    }

private:
    // Outside the coroutine: g++ refuses braced literal lists inside one.
    ToolExecutionResult render(const Json& params) const {
        const std::optional<agent_benches::CreativeSpec> spec = decode(params);
        const QList<QString> codes = spec ? issueCodes(*spec) : QList<QString>();
        if (!spec || !codes.isEmpty()) {
            return ToolExecutionResult::error(compact(Json{{"issues", codesJson(codes)}}),
                                              QStringLiteral("表单规格不可交付"));
        }
        if (!agent_benches::CreativeBenchCompiler().compile(*spec).graph) {
            return ToolExecutionResult::error(QStringLiteral("creative_bench.compiler_rejected"),
                                              QStringLiteral("表单草稿不可编译"));
        }
        // After disposal nothing may publish, so the model must not be told it was delivered.
        if (!_channel->publish) {
            return ToolExecutionResult::error(QStringLiteral("creative_bench.generation_disposed"),
                                              QStringLiteral("表单草稿不可交付"));
        }
        _channel->publish(*spec);
        return ToolExecutionResult(QStringLiteral("表单草稿已交付"),
                                   compact(Json{{"status", "draft"}}));
    }

    std::shared_ptr<CreativeDeliveryChannel> _channel;
};

}  // namespace

Json CreativeSpecTool::inputSchema() const {
    static const Json schema = framework::json::parse(QByteArray(kCreativeSpecInputSchema));
    return schema;
}

bool CreativeSpecTool::validateParameters(const Json& params) const {
    return decode(params).has_value();
}

std::optional<agent_benches::CreativeSpec> CreativeSpecTool::decode(const Json& params) {
    if (!params.is_object()) return std::nullopt;
    const auto spec = params.find("spec");
    if (spec == params.end() || !spec->is_object()) return std::nullopt;
    try {
        return agent_benches::CreativeSpecWireCodec::decode(Json(*spec));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString CreativeSpecTool::encodeIssues(const agent_benches::CreativeSpec& spec) {
    const QList<QString> codes = issueCodes(spec);
    return compact(Json{{"valid", codes.isEmpty()}, {"issues", codesJson(codes)}});
}

ResearchCreativeTrustedTools::ResearchCreativeTrustedTools(
    std::shared_ptr<CreativeDeliveryChannel> channel)
    : _render(std::make_shared<RenderCreativeArtifactTool>(std::move(channel))) {}

QList<std::shared_ptr<velmora::ToolDefinition>> ResearchCreativeTrustedTools::all() const {
    return {std::make_shared<AssembleCreativeSpecTool>(),
            std::make_shared<ValidateCreativeSpecTool>(), _render};
}

}  // namespace client
