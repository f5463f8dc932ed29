#include "velmora/core/scenario/models/scenario_ui_layout_validation.h"

#include <QSet>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;
using Registry = ScenarioLayoutTemplateRegistry;

namespace {

// The names of the toolkit parts that the findings mention.
const QString kToolkit = QStringLiteral("Qt");
const QString kExpanded = QStringLiteral("QSizePolicy::Expanding");
const QString kStackExpand = QStringLiteral("QStackedLayout::StackAll");
const QString kFillChild = QStringLiteral("QSizePolicy::Expanding");
const QString kStackRender = QStringLiteral("QStackedLayout");

using Words = std::unordered_set<std::string_view>;

const Words kHeavyContainerTypes{
    "card",    "detail",       "document",      "form",       "grid",     "list",      "panel",
    "preview", "region",       "screen",        "select",     "split",    "stack",     "tabs",
    "upload",  "image-upload", "image-preview", "horizontal", "vertical", "scrollarea"};
const Words kWebStyleKeys{"display",    "flex",           "flexGrow",  "flexShrink",
                          "overflow",   "overflowX",      "overflowY", "gap",
                          "alignItems", "justifyContent", "whiteSpace"};
const Words kKnownViewports{"scroll", "fixed", "locked", "stationary"};
const Words kConditionOperators{"rule", "exists", "empty", "equals", "notEquals", "not_equals",
                                "not",  "and",    "all",   "or",     "any"};
const Words kTemplateShellTypes{
    "screen",  "region",   "pageshell", "page-shell", "split",        "scrollarea",    "section",
    "surface", "card",     "panel",     "toolbar",    "stickyfooter", "sticky-footer", "hero",
    "list",    "listitem", "list-item", "horizontal", "vertical",     "grid",          "tabs",
    "wizard",  "detail",   "container", "group",      "stack"};
const Words kPageShellTypes{"screen", "pageshell", "page-shell", "layout"};

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The trimmed text form of a value as the readers see it, empty when absent, null or blank.
// Pure ASCII strings, nearly every type and key, skip the round trip through QString.
std::string wordOf(const Json* value) {
    if (!value || value->is_null()) return {};
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (isAscii(text)) {
            const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
            std::size_t begin = 0;
            std::size_t end = text.size();
            while (begin < end && isBlank(text[begin])) ++begin;
            while (end > begin && isBlank(text[end - 1])) --end;
            return text.substr(begin, end - begin);
        }
        return framework::json::utf8Text(text).trimmed().toStdString();
    }
    return framework::json::textForm(*value).trimmed().toStdString();
}

std::string lowered(std::string word) {
    if (!isAscii(word)) return framework::json::utf8Text(word).toLower().toStdString();
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return word;
}

// The map under `key`, else an empty map.
const Json& mapAt(const Json& map, const char* key) {
    static const Json empty = Json::object();
    const Json* value = firstPresent(map, {key});
    return value && value->is_object() ? *value : empty;
}

std::string wordAt(const Json& map, const char* key) { return wordOf(firstPresent(map, {key})); }
std::string lowerWordAt(const Json& map, const char* key) { return lowered(wordAt(map, key)); }

bool isPresent(const Json& map, const char* key) { return firstPresent(map, {key}) != nullptr; }

bool isTrue(const Json& map, const char* key) { return tolerantBoolean(firstPresent(map, {key})); }

QString qtext(const std::string& word) { return framework::json::utf8Text(word); }
QString ticked(const QString& text) { return QLatin1Char('`') + text + QLatin1Char('`'); }

// A JSON path kept as a chain of segments on the walk's stack and written out only for a
// finding: a root text, then "." and a key or "[" and an index per segment.
struct JsonPath {
    const JsonPath* parent = nullptr;
    const QString* root = nullptr;
    const std::string* key = nullptr;
    std::size_t index = 0;

    JsonPath child(const std::string& childKey) const { return {this, nullptr, &childKey, 0}; }
    JsonPath at(std::size_t childIndex) const { return {this, nullptr, nullptr, childIndex}; }

    QString text() const {
        if (root) return *root;
        QString prefix = parent->text();
        if (key) return prefix + QLatin1Char('.') + framework::json::utf8Text(*key);
        return prefix + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    }
};

enum class ScrollAxis { none, horizontal, vertical };

struct LayoutAncestor {
    const JsonPath* path;
    ScrollAxis axis;
};

struct LayoutFindings {
    QStringList errors;
    QStringList warnings;
};

// The node's type: "type", else "kind", trimmed with its case kept.
std::string nodeType(const Json& node) {
    std::string type = wordAt(node, "type");
    return type.empty() ? wordAt(node, "kind") : type;
}

ScrollAxis layoutScrollAxis(const std::string& lowerType, const Json& node) {
    if (lowerType == "horizontal") return ScrollAxis::horizontal;
    if (lowerType != "scrollarea") return ScrollAxis::none;
    std::string axis = lowerWordAt(node, "axis");
    if (axis.empty()) axis = lowerWordAt(node, "direction");
    if (axis.empty()) axis = lowerWordAt(node, "orientation");
    if (axis == "horizontal" || axis == "row" || axis == "x") return ScrollAxis::horizontal;
    if (axis == "vertical" || axis == "column" || axis == "y") return ScrollAxis::vertical;
    const std::string overflow = lowerWordAt(mapAt(node, "style"), "overflowX");
    return overflow == "auto" || overflow == "scroll" ? ScrollAxis::horizontal
                                                      : ScrollAxis::vertical;
}

bool hasExpansionHint(const Json& node) {
    if (isTrue(node, "expanded") || isTrue(node, "expand") || isTrue(node, "stretch") ||
        isTrue(node, "matchParent"))
        return true;
    if (isPresent(node, "flex") || isPresent(node, "flexGrow") || isPresent(node, "grow"))
        return true;
    const Json& style = mapAt(node, "style");
    if (isPresent(style, "flex") || isPresent(style, "flexGrow") || isPresent(style, "grow"))
        return true;
    for (const char* key : {"height", "minHeight", "width", "minWidth"}) {
        const Json* size = firstPresent(style, {key});
        if (size && size->is_string() && size->get_ref<const std::string&>() == "100%") return true;
    }
    if (lowerWordAt(node, "fit") == "expand") return true;
    const Json* position = firstPresent(node, {"position"});
    return position && position->is_object() && isTrue(*position, "fill");
}

bool hasExplicitSize(const Json& node) {
    constexpr const char* kSizeKeys[] = {"width",     "height",   "minWidth",
                                         "minHeight", "maxWidth", "maxHeight"};
    const Json& style = mapAt(node, "style");
    for (const char* key : kSizeKeys) {
        if (isPresent(node, key) || isPresent(style, key)) return true;
    }
    return false;
}

bool stackChildIsPositioned(const Json& child) {
    const Json* position = firstPresent(child, {"position"});
    if (position && position->is_object()) return true;
    for (const char* key : {"left", "top", "right", "bottom", "width", "height"}) {
        if (child.contains(key)) return true;
    }
    return isTrue(child, "fill");
}

bool stackChildHasFillPosition(const Json& child) {
    const Json* position = firstPresent(child, {"position"});
    if (position && position->is_object()) return isTrue(*position, "fill");
    return isTrue(child, "fill");
}

void validateStackLayout(const Json& node, const JsonPath& path, ScrollAxis nearestAxis,
                         LayoutFindings& findings) {
    const std::string fit = lowerWordAt(node, "fit");
    const bool explicitSize = hasExplicitSize(node);
    qsizetype children = 0;
    qsizetype unpositioned = 0;
    bool someFill = false;
    if (const Json* list = firstPresent(node, {"children"}); list && list->is_array()) {
        for (const Json& child : *list) {
            if (!child.is_object()) continue;
            ++children;
            someFill = someFill || stackChildHasFillPosition(child);
            if (!stackChildIsPositioned(child)) ++unpositioned;
        }
    }
    const bool allPositioned = unpositioned == 0;
    if (fit == "expand") {
        findings.errors.append(
            path.text() + QStringLiteral(" 使用 ") + kStackExpand +
            QStringLiteral("，这会在滚动预览里放大无界约束问题，当前已阻止渲染。"));
    }
    if (someFill && allPositioned && !explicitSize) {
        findings.errors.append(path.text() + QStringLiteral(" 的 Stack 只有 ") + kFillChild +
                               QStringLiteral(" / 定位子节点且没有明确尺寸，容易生成 zero-size ") +
                               kStackRender + QStringLiteral("。"));
    }
    if (nearestAxis != ScrollAxis::none && someFill && !explicitSize && fit != "loose") {
        findings.errors.append(
            path.text() + QStringLiteral(" 位于滚动上下文中并使用 fill 定位子节点，但没有明确尺寸，"
                                         "这类结构通常会直接触发布局失败。"));
    }
    if (children > 1 && allPositioned && !explicitSize) {
        findings.warnings.append(
            path.text() +
            QStringLiteral(
                " 的 Stack 没有非定位子节点和明确尺寸，建议至少提供一个撑开尺寸的主内容节点。"));
    }
    if (unpositioned > 1 && !explicitSize) {
        findings.errors.append(
            path.text() +
            QStringLiteral(" 的 Stack 包含多个非定位子节点但没有明确尺寸。Stack "
                           "不会按纵向/横向排列子节点，容易生成重叠或无尺寸命中区域；请改为 "
                           "vertical/horizontal/split，或为 Stack 提供明确尺寸和定位。"));
    }
}

void validateConditionExpression(const Json& value, const JsonPath& path,
                                 LayoutFindings& findings) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            validateConditionExpression(value[i], path.at(i), findings);
        return;
    }
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (kConditionOperators.contains(it.key())) {
            validateConditionExpression(it.value(), path.child(it.key()), findings);
        } else {
            findings.warnings.append(
                path.text() + QStringLiteral(" 使用了当前 Runtime 不识别的条件操作符 ") +
                ticked(qtext(it.key())) + QStringLiteral("，该条件可能会被错误地当成 true。"));
        }
    }
}

void validateRuntimeCompatibility(const Json& node, const JsonPath& path,
                                  LayoutFindings& findings) {
    QStringList webKeys;
    const Json& style = mapAt(node, "style");
    for (auto it = style.begin(); it != style.end(); ++it) {
        if (kWebStyleKeys.contains(it.key())) webKeys.append(qtext(it.key()));
    }
    if (!webKeys.isEmpty()) {
        findings.warnings.append(
            path.text() + QStringLiteral(".style 使用了偏 Web/CSS 的布局字段：") +
            webKeys.join(QStringLiteral(", ")) + QStringLiteral("。当前 ") + kToolkit +
            QStringLiteral(" SDUI Runtime 只会执行其中一部分语义，建议改成组件 "
                           "type、direction、axis、width/height 或 Runtime 支持的字段。"));
    }
    if (node.contains("dataSource")) {
        findings.warnings.append(path.text() +
                                 QStringLiteral(" 使用 dataSource。当前 Runtime 更推荐使用 "
                                                "items/bind/value/content 绑定列表数据；dataSource "
                                                "可能无法按预期驱动列表项。"));
    }
    if (node.contains("viewport")) {
        const std::string viewport = lowerWordAt(node, "viewport");
        if (!viewport.empty() && !kKnownViewports.contains(viewport)) {
            findings.warnings.append(
                path.text() + QStringLiteral(".viewport 使用了未知值 ") + ticked(qtext(viewport)) +
                QStringLiteral("。当前 Runtime 只识别 ") + ticked(QStringLiteral("scroll")) +
                QStringLiteral(" 和 ") + ticked(QStringLiteral("fixed")) +
                QStringLiteral("，未知值会回退为 ") + ticked(QStringLiteral("scroll")) +
                QStringLiteral("。"));
        }
    }
    static const std::string showIf = "showIf";
    static const std::string enabledIf = "enabledIf";
    for (const std::string* key : {&showIf, &enabledIf}) {
        if (const Json* condition = firstPresent(node, {*key}))
            validateConditionExpression(*condition, path.child(*key), findings);
    }
}

// Child keys of a node, in walk order.
const std::string kLayoutChildKeys[] = {"layout",     "screen", "screens", "regions", "children",
                                        "components", "fields", "actions", "items"};

void validateLayoutValue(const Json& value, std::vector<LayoutAncestor>& ancestors,
                         const JsonPath& path, LayoutFindings& findings) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            validateLayoutValue(value[i], ancestors, path.at(i), findings);
        return;
    }
    if (!value.is_object()) return;
    const std::string type = nodeType(value);
    const std::string lowerType = lowered(type);
    const ScrollAxis ownAxis = layoutScrollAxis(lowerType, value);
    validateRuntimeCompatibility(value, path, findings);

    const LayoutAncestor* nearest = nullptr;
    for (auto it = ancestors.crbegin(); it != ancestors.crend(); ++it) {
        if (it->axis != ScrollAxis::none) {
            nearest = &*it;
            break;
        }
    }
    const ScrollAxis nearestAxis = nearest ? nearest->axis : ScrollAxis::none;
    if (nearest && hasExpansionHint(value)) {
        findings.errors.append(path.text() + QStringLiteral(" 在滚动上下文 ") +
                               nearest->path->text() +
                               QStringLiteral(" 内声明了 expand/fill 语义，这会触发 ") + kToolkit +
                               QStringLiteral(" 的零尺寸或 flex 布局错误。"));
    }
    if (type == "stack") validateStackLayout(value, path, nearestAxis, findings);
    if (type == "split" && nearestAxis == ScrollAxis::horizontal &&
        lowerWordAt(value, "direction") != "vertical") {
        findings.errors.append(path.text() +
                               QStringLiteral(" 使用横向 split，但它位于横向滚动上下文中。split "
                                              "的内部会使用 ") +
                               kExpanded + QStringLiteral("，当前组合容易导致布局失败。"));
    }
    if (nearestAxis == ScrollAxis::horizontal && kHeavyContainerTypes.contains(lowerType)) {
        findings.errors.append(path.text() + QStringLiteral(" 是 ") + qtext(type) +
                               QStringLiteral("，且位于横向滚动上下文中。该组合通常会触发 width/") +
                               kExpanded + QStringLiteral(" 约束问题，当前已阻止渲染。"));
    }

    ancestors.push_back({&path, ownAxis});
    for (const std::string& key : kLayoutChildKeys) {
        const Json* child = firstPresent(value, {key});
        if (!child) continue;
        const JsonPath childPath = path.child(key);
        if (child->is_object()) {
            validateLayoutValue(*child, ancestors, childPath, findings);
        } else if (child->is_array()) {
            for (std::size_t j = 0; j < child->size(); ++j)
                validateLayoutValue((*child)[j], ancestors, childPath.at(j), findings);
        }
    }
    ancestors.pop_back();
}

std::optional<QString> scanTemplateShellDepth(const Json& value, const JsonPath& path,
                                              std::vector<std::string>& chain) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto error = scanTemplateShellDepth(value[i], path.at(i), chain)) return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    std::string type = lowerWordAt(value, "type");
    const bool shell = kTemplateShellTypes.contains(type);
    // A page shell counts as nested only below another page shell: the split templates'
    // panes are page shells directly under the split root.
    bool underPageShell = false;
    for (const std::string& outer : chain)
        underPageShell = underPageShell || kPageShellTypes.contains(outer);
    if (shell && underPageShell && kPageShellTypes.contains(type)) {
        return path.text() + QStringLiteral(" 出现了嵌套的模板壳 ") + ticked(qtext(type)) +
               QStringLiteral(
                   "。当前 layoutPreset 是冻结模板壳，页面内容只能放在模板槽位里，不能在 "
                   "tab/content/body/section 里再包一层 pageShell、screen 或 layout。");
    }
    // Any map that is no shell breaks the chain.
    std::vector<std::string> broken;
    std::vector<std::string>& next = shell ? chain : broken;
    if (shell) next.push_back(std::move(type));
    std::optional<QString> error;
    if (shell && next.size() >= 6) {
        QStringList types;
        for (const std::string& word : next) types.append(qtext(word));
        error = path.text() + QStringLiteral(" 的模板实例化壳链过深：") +
                types.join(QStringLiteral(" -> ")) +
                QStringLiteral(
                    "。当前模板应保持冻结壳，只在既有槽位内填充内容，不要再继续叠加 "
                    "pageShell、card、panel、container、surface 等外层包装。");
    }
    for (auto it = value.begin(); !error && it != value.end(); ++it)
        error = scanTemplateShellDepth(it.value(), path.child(it.key()), next);
    if (shell) next.pop_back();
    return error;
}

std::optional<QString> scanTemplateSlotContentShells(const Json& value, const JsonPath& path) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto error = scanTemplateSlotContentShells(value[i], path.at(i))) return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    const std::string type = lowerWordAt(value, "type");
    if (kPageShellTypes.contains(type)) {
        return path.text() + QStringLiteral(" 出现了不允许的嵌套模板壳 ") + ticked(qtext(type)) +
               QStringLiteral(
                   "。tab content 必须直接承载页面内容，不能再包 pageShell、screen 或 "
                   "layout。");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateSlotContentShells(it.value(), path.child(it.key())))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> scanTemplateSlotContents(const Json& value, const JsonPath& path) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_object()) continue;
            if (auto error = scanTemplateSlotContents(value[i], path.at(i))) return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    if (lowerWordAt(value, "type") == "tabs") {
        const Json* tabs = firstPresent(value, {"items"});
        if (!tabs || !tabs->is_array() || tabs->empty()) {
            tabs = firstPresent(value, {"children"});
            if (tabs && !tabs->is_array()) tabs = nullptr;
        }
        static const std::string items = "items";
        static const std::string content = "content";
        const JsonPath itemsPath = path.child(items);
        for (std::size_t i = 0; tabs && i < tabs->size(); ++i) {
            const Json& tab = (*tabs)[i];
            const Json* slot =
                firstPresent(tab, {"content", "child", "component", "value", "layout"});
            if (!slot) continue;
            const JsonPath tabPath = itemsPath.at(i);
            if (auto error = scanTemplateSlotContentShells(*slot, tabPath.child(content)))
                return error;
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateSlotContents(it.value(), path.child(it.key()))) return error;
    }
    return std::nullopt;
}

void collectIdsFromValue(const Json& value, QSet<QString>& ids) {
    if (!value.is_structured()) return;
    if (value.is_object()) {
        std::string id = wordAt(value, "id");
        if (id.empty()) id = wordAt(value, "key");
        if (!id.empty()) ids.insert(qtext(id));
    }
    for (const Json& nested : value) collectIdsFromValue(nested, ids);
}

QSet<QString> collectComponentIdsForValidation(const Json& document) {
    QSet<QString> ids;
    if (const Json* layout = firstPresent(document, {"layout"}); layout && layout->is_object())
        collectIdsFromValue(*layout, ids);
    for (const char* key : {"screens", "components"}) {
        if (const Json* list = firstPresent(document, {key}); list && list->is_array())
            collectIdsFromValue(*list, ids);
    }
    return ids;
}

std::optional<QString> scanTemplateComponentRefs(const Json& value, const JsonPath& path,
                                                 const QSet<QString>& ids) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto error = scanTemplateComponentRefs(value[i], path.at(i), ids)) return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    const std::string type = lowerWordAt(value, "type");
    if (type == "componentref" || type == "component-ref") {
        std::string ref;
        for (const char* key : {"ref", "component", "componentId", "target"}) {
            ref = wordAt(value, key);
            if (!ref.empty()) break;
        }
        if (ref.empty()) return path.text() + QStringLiteral(" 的 componentRef 缺少 ref。");
        if (!ids.contains(qtext(ref))) {
            return path.text() + QStringLiteral(" 引用的 componentRef ") + ticked(qtext(ref)) +
                   QStringLiteral(" 在文档中不存在。");
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateComponentRefs(it.value(), path.child(it.key()), ids))
            return error;
    }
    return std::nullopt;
}

QStringList keysOutside(const Json& map, const QStringList& allowed) {
    QStringList outside;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString key = qtext(it.key());
        if (!allowed.contains(key)) outside.append(key);
    }
    return outside;
}

// "$." and a top-level key, and "[" and an index for a list element.
QString rootPath(const char* key, std::optional<std::size_t> index = std::nullopt) {
    QString path = QStringLiteral("$.") + QString::fromLatin1(key);
    if (index) path += QLatin1Char('[') + QString::number(*index) + QLatin1Char(']');
    return path;
}

}  // namespace

const ScenarioUiLayoutValidationResult& ScenarioUiLayoutValidationResult::empty() {
    static const ScenarioUiLayoutValidationResult none;
    return none;
}

ScenarioUiLayoutValidationResult ScenarioUiDocument::validateLayoutJson(const Json& document) {
    if (!isAppDocument(document)) return ScenarioUiLayoutValidationResult::empty();
    LayoutFindings findings;
    if (!isModuleBoundDocument(document)) {
        if (auto error = templateBackedDocumentError(document)) findings.errors.append(*error);
        if (auto error = templateBackedStructureError(document)) findings.errors.append(*error);
    }
    std::vector<LayoutAncestor> ancestors;
    if (const Json* layout = firstPresent(document, {"layout"})) {
        const QString root = rootPath("layout");
        validateLayoutValue(*layout, ancestors, JsonPath{nullptr, &root}, findings);
    }
    for (const char* key : {"screens", "components"}) {
        const Json* list = firstPresent(document, {key});
        if (!list || !list->is_array()) continue;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const QString root = rootPath(key, i);
            validateLayoutValue((*list)[i], ancestors, JsonPath{nullptr, &root}, findings);
        }
    }
    return {findings.errors, findings.warnings};
}
std::optional<QString> ScenarioUiDocument::templateBackedDocumentError(const Json& document) {
    if (!isAppDocument(document))
        return QStringLiteral("ui/layout.json 不是当前 Runtime 可执行的 Scenario App 文档。");
    const std::optional<ScenarioModuleBinding> binding = _moduleBindingForDocument(document);
    if (binding && binding->isFixedScenarioModule()) return std::nullopt;
    if (binding) return QStringLiteral("ui/layout.json 的 moduleBinding 缺少有效的 moduleId。");
    const std::optional<QString> preset = Registry::_documentLayoutPreset(document);
    if (!preset) return QStringLiteral("ui/layout.json 缺少 layoutPreset，无法进行模板优先生成。");
    if (!Registry::find(*preset))
        return QStringLiteral("ui/layout.json 的 layoutPreset 不在模板注册表: ") + *preset;
    return std::nullopt;
}

std::optional<QString> ScenarioUiDocument::templateBackedStructureError(const Json& document) {
    if (!isAppDocument(document)) return std::nullopt;
    const std::optional<QString> preset = Registry::_documentLayoutPreset(document);
    const ScenarioLayoutTemplateConstraints* constraints =
        preset ? Registry::constraintsFor(*preset) : nullptr;
    if (!constraints) return std::nullopt;

    QList<std::pair<const Json*, QString>> targets;
    QStringList errors;
    const Json* layout = firstPresent(document, {"layout"});
    if (layout && layout->is_object() && !layout->empty()) {
        if (auto error = _validateTemplateRoot(*layout, *constraints)) errors.append(*error);
        targets.append({layout, QStringLiteral("$.layout")});
    }
    const auto eachMap = [&document](const char* key, auto&& visit) {
        const Json* list = firstPresent(document, {key});
        if (!list || !list->is_array()) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].is_object()) visit((*list)[i], rootPath(key, i));
        }
    };
    eachMap("screens", [&](const Json& screen, const QString& path) {
        if (auto error = _validateTemplateScreen(screen, path, *constraints)) errors.append(*error);
        targets.append({&screen, path});
    });
    eachMap("components", [&](const Json& component, const QString& path) {
        if (auto error = _validateTemplateComponent(component, path, *constraints))
            errors.append(*error);
        targets.append({&component, path});
    });
    if (!errors.isEmpty()) return errors.first();

    for (const auto& [value, root] : targets) {
        std::vector<std::string> chain;
        if (auto error = scanTemplateShellDepth(*value, JsonPath{nullptr, &root}, chain))
            return error;
    }
    for (const auto& [value, root] : targets) {
        if (auto error = scanTemplateSlotContents(*value, JsonPath{nullptr, &root})) return error;
    }
    const QSet<QString> ids = collectComponentIdsForValidation(document);
    for (const auto& [value, root] : targets) {
        if (auto error = scanTemplateComponentRefs(*value, JsonPath{nullptr, &root}, ids))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> ScenarioUiDocument::_validateTemplateRoot(
    const Json& layout, const ScenarioLayoutTemplateConstraints& constraints) {
    const QString type = qtext(wordAt(layout, "type"));
    if (type.isEmpty()) return QStringLiteral("$.layout 缺少 type，无法作为模板实例化根节点。");
    if (constraints.layoutRootTypes.contains(type)) return std::nullopt;
    return QStringLiteral("$.layout 的根布局类型必须是 ") +
           constraints.layoutRootTypes.join(QStringLiteral(" / ")) + QStringLiteral("，但当前是 ") +
           ticked(type) + QStringLiteral("。该 archetype 的模板壳不能被替换成其他根容器。");
}

std::optional<QString> ScenarioUiDocument::_validateTemplateScreen(
    const Json& screen, const QString& path, const ScenarioLayoutTemplateConstraints& constraints) {
    const QStringList foreign = keysOutside(screen, constraints.screenKeys);
    if (!foreign.isEmpty()) {
        return path + QStringLiteral(" 含有不在 screen 白名单里的字段：") +
               foreign.join(QStringLiteral(", ")) +
               QStringLiteral(
                   "。screen 只应承载页面级元数据、viewport、regions/layout/components "
                   "等结构信息。");
    }
    const QString type = qtext(lowerWordAt(screen, "type"));
    if (type != QLatin1String("screen")) {
        return path + QStringLiteral(" 的 type 必须是 ") + ticked(QStringLiteral("screen")) +
               QStringLiteral("，当前是 ") +
               ticked(type.isEmpty() ? QStringLiteral("null") : type) + QStringLiteral("。");
    }
    const Json regions = Registry::_mapOf(firstPresent(screen, {"regions"}));
    const QStringList invented = keysOutside(regions, constraints.regionNames);
    if (!invented.isEmpty()) {
        return path + QStringLiteral(".regions 含有不在当前 archetype 白名单里的区域：") +
               invented.join(QStringLiteral(", ")) +
               QStringLiteral("。请只使用该模板允许的区域名，不要发明新的 screen region。");
    }
    return std::nullopt;
}

std::optional<QString> ScenarioUiDocument::_validateTemplateComponent(
    const Json& component, const QString& path,
    const ScenarioLayoutTemplateConstraints& constraints) {
    const QStringList foreign = keysOutside(component, constraints.componentKeys);
    if (!foreign.isEmpty()) {
        return path + QStringLiteral(" 含有不在 component 白名单里的字段：") +
               foreign.join(QStringLiteral(", ")) +
               QStringLiteral(
                   "。components 只应承载可复用片段的 children/fields/actions/items "
                   "等字段，不要混入 screen/regions/layout 壳字段。");
    }
    const QString type = qtext(wordAt(component, "type"));
    if (type.isEmpty()) return path + QStringLiteral(" 缺少 type，不能作为可复用组件定义。");
    if (constraints.componentRootTypes.contains(type)) return std::nullopt;
    return path + QStringLiteral(" 的组件根类型 ") + ticked(type) +
           QStringLiteral(
               " 不在当前模板白名单中。请使用该 archetype "
               "的推荐语义容器或叶子组件，不要引入页面壳级别的根节点。");
}

}  // namespace velmora
