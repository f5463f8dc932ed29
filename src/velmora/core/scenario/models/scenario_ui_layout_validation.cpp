#include "velmora/core/scenario/models/scenario_ui_layout_validation.h"

#include <QSet>
#include <algorithm>

#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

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

enum class ScrollAxis { none, horizontal, vertical };

struct LayoutAncestor {
    QString path;
    QString type;
    ScrollAxis axis = ScrollAxis::none;
};

struct LayoutFindings {
    QStringList errors;
    QStringList warnings;
};

const QSet<QString>& heavyContainerTypes() {
    static const QSet<QString> types{
        QStringLiteral("card"),          QStringLiteral("detail"),
        QStringLiteral("document"),      QStringLiteral("form"),
        QStringLiteral("grid"),          QStringLiteral("list"),
        QStringLiteral("panel"),         QStringLiteral("preview"),
        QStringLiteral("region"),        QStringLiteral("screen"),
        QStringLiteral("select"),        QStringLiteral("split"),
        QStringLiteral("stack"),         QStringLiteral("tabs"),
        QStringLiteral("upload"),        QStringLiteral("image-upload"),
        QStringLiteral("image-preview"), QStringLiteral("horizontal"),
        QStringLiteral("vertical"),      QStringLiteral("scrollarea")};
    return types;
}

const QSet<QString>& webStyleKeys() {
    static const QSet<QString> keys{
        QStringLiteral("display"),        QStringLiteral("flex"),      QStringLiteral("flexGrow"),
        QStringLiteral("flexShrink"),     QStringLiteral("overflow"),  QStringLiteral("overflowX"),
        QStringLiteral("overflowY"),      QStringLiteral("gap"),       QStringLiteral("alignItems"),
        QStringLiteral("justifyContent"), QStringLiteral("whiteSpace")};
    return keys;
}

const QSet<QString>& conditionOperators() {
    static const QSet<QString> operators{
        QStringLiteral("rule"),   QStringLiteral("exists"),    QStringLiteral("empty"),
        QStringLiteral("equals"), QStringLiteral("notEquals"), QStringLiteral("not_equals"),
        QStringLiteral("not"),    QStringLiteral("and"),       QStringLiteral("all"),
        QStringLiteral("or"),     QStringLiteral("any")};
    return operators;
}

const QSet<QString>& templateShellTypes() {
    static const QSet<QString> types{
        QStringLiteral("screen"),        QStringLiteral("region"),
        QStringLiteral("pageshell"),     QStringLiteral("page-shell"),
        QStringLiteral("split"),         QStringLiteral("scrollarea"),
        QStringLiteral("section"),       QStringLiteral("surface"),
        QStringLiteral("card"),          QStringLiteral("panel"),
        QStringLiteral("toolbar"),       QStringLiteral("stickyfooter"),
        QStringLiteral("sticky-footer"), QStringLiteral("hero"),
        QStringLiteral("list"),          QStringLiteral("listitem"),
        QStringLiteral("list-item"),     QStringLiteral("horizontal"),
        QStringLiteral("vertical"),      QStringLiteral("grid"),
        QStringLiteral("tabs"),          QStringLiteral("wizard"),
        QStringLiteral("detail"),        QStringLiteral("container"),
        QStringLiteral("group"),         QStringLiteral("stack")};
    return types;
}

bool isPageShellType(const QString& lowerType) {
    return lowerType == QLatin1String("screen") || lowerType == QLatin1String("pageshell") ||
           lowerType == QLatin1String("page-shell") || lowerType == QLatin1String("layout");
}

const Json* valueAt(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

bool isPresent(const Json& map, const char* key) {
    const Json* value = valueAt(map, key);
    return value && !value->is_null();
}

bool isTrue(const Json& map, const char* key) {
    const Json* value = valueAt(map, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString textOf(const Json& map, const char* key) {
    return Registry::_stringOf(valueAt(map, key)).value_or(QString());
}

QString lowerTextOf(const Json& map, const char* key) { return textOf(map, key).toLower(); }

QString keyPath(const QString& path, const std::string& key) {
    return path + QLatin1Char('.') + QString::fromStdString(key);
}

QString indexPath(const QString& path, qsizetype index) {
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

QString ticked(const QString& text) { return QLatin1Char('`') + text + QLatin1Char('`'); }

// The node's type: "type", else "kind", trimmed with its case kept.
QString nodeType(const Json& node) {
    const QString type = textOf(node, "type");
    return type.isEmpty() ? textOf(node, "kind") : type;
}

ScrollAxis layoutScrollAxis(const QString& type, const Json& node) {
    const QString lower = type.toLower();
    if (lower == QLatin1String("horizontal")) return ScrollAxis::horizontal;
    if (lower != QLatin1String("scrollarea")) return ScrollAxis::none;
    QString axis = lowerTextOf(node, "axis");
    if (axis.isEmpty()) axis = lowerTextOf(node, "direction");
    if (axis.isEmpty()) axis = lowerTextOf(node, "orientation");
    if (axis == QLatin1String("horizontal") || axis == QLatin1String("row") ||
        axis == QLatin1String("x"))
        return ScrollAxis::horizontal;
    if (axis == QLatin1String("vertical") || axis == QLatin1String("column") ||
        axis == QLatin1String("y"))
        return ScrollAxis::vertical;
    const Json style = Registry::_mapOf(valueAt(node, "style"));
    const QString overflow = lowerTextOf(style, "overflowX");
    return overflow == QLatin1String("auto") || overflow == QLatin1String("scroll")
               ? ScrollAxis::horizontal
               : ScrollAxis::vertical;
}

bool hasExpansionHint(const Json& node) {
    if (isTrue(node, "expanded") || isTrue(node, "expand") || isTrue(node, "stretch") ||
        isTrue(node, "matchParent"))
        return true;
    if (isPresent(node, "flex") || isPresent(node, "flexGrow") || isPresent(node, "grow"))
        return true;
    const Json style = Registry::_mapOf(valueAt(node, "style"));
    if (isPresent(style, "flex") || isPresent(style, "flexGrow") || isPresent(style, "grow"))
        return true;
    for (const char* key : {"height", "minHeight", "width", "minWidth"}) {
        const Json* size = valueAt(style, key);
        if (size && size->is_string() && size->get<std::string>() == "100%") return true;
    }
    if (lowerTextOf(node, "fit") == QLatin1String("expand")) return true;
    const Json* position = valueAt(node, "position");
    return position && position->is_object() && isTrue(*position, "fill");
}

bool hasExplicitSize(const Json& node) {
    constexpr const char* kSizeKeys[] = {"width",     "height",   "minWidth",
                                         "minHeight", "maxWidth", "maxHeight"};
    for (const char* key : kSizeKeys) {
        if (isPresent(node, key)) return true;
    }
    const Json style = Registry::_mapOf(valueAt(node, "style"));
    for (const char* key : kSizeKeys) {
        if (isPresent(style, key)) return true;
    }
    return false;
}

bool stackChildIsPositioned(const Json& child) {
    const Json* position = valueAt(child, "position");
    if (position && position->is_object()) return true;
    for (const char* key : {"left", "top", "right", "bottom", "width", "height"}) {
        if (child.contains(key)) return true;
    }
    return isTrue(child, "fill");
}

bool stackChildHasFillPosition(const Json& child) {
    const Json* position = valueAt(child, "position");
    if (position && position->is_object()) return isTrue(*position, "fill");
    return isTrue(child, "fill");
}

void validateStackLayout(const Json& node, const QString& path, ScrollAxis nearestAxis,
                         LayoutFindings& findings) {
    const QString fit = lowerTextOf(node, "fit");
    QList<const Json*> children;
    if (const Json* list = valueAt(node, "children"); list && list->is_array()) {
        for (const Json& child : *list) {
            if (child.is_object()) children.append(&child);
        }
    }
    const bool explicitSize = hasExplicitSize(node);
    bool someFill = false;
    bool allPositioned = true;
    int unpositioned = 0;
    for (const Json* child : children) {
        someFill = someFill || stackChildHasFillPosition(*child);
        if (!stackChildIsPositioned(*child)) {
            allPositioned = false;
            ++unpositioned;
        }
    }
    if (fit == QLatin1String("expand")) {
        findings.errors.append(
            path + QStringLiteral(" 使用 ") + kStackExpand +
            QStringLiteral("，这会在滚动预览里放大无界约束问题，当前已阻止渲染。"));
    }
    if (someFill && allPositioned && !explicitSize) {
        findings.errors.append(path + QStringLiteral(" 的 Stack 只有 ") + kFillChild +
                               QStringLiteral(" / 定位子节点且没有明确尺寸，容易生成 zero-size ") +
                               kStackRender + QStringLiteral("。"));
    }
    if (nearestAxis != ScrollAxis::none && someFill && !explicitSize &&
        fit != QLatin1String("loose")) {
        findings.errors.append(
            path + QStringLiteral(" 位于滚动上下文中并使用 fill 定位子节点，但没有明确尺寸，"
                                  "这类结构通常会直接触发布局失败。"));
    }
    if (children.size() > 1 && allPositioned && !explicitSize) {
        findings.warnings.append(
            path +
            QStringLiteral(
                " 的 Stack 没有非定位子节点和明确尺寸，建议至少提供一个撑开尺寸的主内容节点。"));
    }
    if (unpositioned > 1 && !explicitSize) {
        findings.errors.append(
            path + QStringLiteral(" 的 Stack 包含多个非定位子节点但没有明确尺寸。Stack "
                                  "不会按纵向/横向排列子节点，容易生成重叠或无尺寸命中区域；请改为 "
                                  "vertical/horizontal/split，或为 Stack 提供明确尺寸和定位。"));
    }
}

void validateConditionExpression(const Json& value, const QString& path, LayoutFindings& findings) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            validateConditionExpression(value[i], indexPath(path, qsizetype(i)), findings);
        return;
    }
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (conditionOperators().contains(key)) {
            validateConditionExpression(it.value(), keyPath(path, it.key()), findings);
        } else {
            findings.warnings.append(
                path + QStringLiteral(" 使用了当前 Runtime 不识别的条件操作符 ") + ticked(key) +
                QStringLiteral("，该条件可能会被错误地当成 true。"));
        }
    }
}

void validateRuntimeCompatibility(const Json& node, const QString& path, LayoutFindings& findings) {
    const Json style = Registry::_mapOf(valueAt(node, "style"));
    QStringList webKeys;
    for (auto it = style.begin(); it != style.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (webStyleKeys().contains(key)) webKeys.append(key);
    }
    if (!webKeys.isEmpty()) {
        findings.warnings.append(
            path + QStringLiteral(".style 使用了偏 Web/CSS 的布局字段：") +
            webKeys.join(QStringLiteral(", ")) + QStringLiteral("。当前 ") + kToolkit +
            QStringLiteral(" SDUI Runtime 只会执行其中一部分语义，建议改成组件 "
                           "type、direction、axis、width/height 或 Runtime 支持的字段。"));
    }
    if (node.contains("dataSource")) {
        findings.warnings.append(path +
                                 QStringLiteral(" 使用 dataSource。当前 Runtime 更推荐使用 "
                                                "items/bind/value/content 绑定列表数据；dataSource "
                                                "可能无法按预期驱动列表项。"));
    }
    if (node.contains("viewport")) {
        const QString viewport = lowerTextOf(node, "viewport");
        static const QSet<QString> known{QStringLiteral("scroll"), QStringLiteral("fixed"),
                                         QStringLiteral("locked"), QStringLiteral("stationary")};
        if (!viewport.isEmpty() && !known.contains(viewport)) {
            findings.warnings.append(path + QStringLiteral(".viewport 使用了未知值 ") +
                                     ticked(viewport) + QStringLiteral("。当前 Runtime 只识别 ") +
                                     ticked(QStringLiteral("scroll")) + QStringLiteral(" 和 ") +
                                     ticked(QStringLiteral("fixed")) +
                                     QStringLiteral("，未知值会回退为 ") +
                                     ticked(QStringLiteral("scroll")) + QStringLiteral("。"));
        }
    }
    if (const Json* condition = valueAt(node, "showIf"))
        validateConditionExpression(*condition, path + QStringLiteral(".showIf"), findings);
    if (const Json* condition = valueAt(node, "enabledIf"))
        validateConditionExpression(*condition, path + QStringLiteral(".enabledIf"), findings);
}

void validateLayoutValue(const Json& value, const QList<LayoutAncestor>& ancestors,
                         const QString& path, LayoutFindings& findings) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            validateLayoutValue(value[i], ancestors, indexPath(path, qsizetype(i)), findings);
        return;
    }
    if (!value.is_object()) return;
    const QString type = nodeType(value);
    const ScrollAxis ownAxis = layoutScrollAxis(type, value);
    validateRuntimeCompatibility(value, path, findings);

    ScrollAxis nearestAxis = ScrollAxis::none;
    QString nearestContext;
    for (auto it = ancestors.crbegin(); it != ancestors.crend(); ++it) {
        if (it->axis != ScrollAxis::none) {
            nearestAxis = it->axis;
            nearestContext = it->path;
            break;
        }
    }
    if (hasExpansionHint(value) && nearestAxis != ScrollAxis::none) {
        findings.errors.append(path + QStringLiteral(" 在滚动上下文 ") + nearestContext +
                               QStringLiteral(" 内声明了 expand/fill 语义，这会触发 ") + kToolkit +
                               QStringLiteral(" 的零尺寸或 flex 布局错误。"));
    }
    if (type == QLatin1String("stack")) validateStackLayout(value, path, nearestAxis, findings);
    if (type == QLatin1String("split") && nearestAxis == ScrollAxis::horizontal &&
        lowerTextOf(value, "direction") != QLatin1String("vertical")) {
        findings.errors.append(path +
                               QStringLiteral(" 使用横向 split，但它位于横向滚动上下文中。split "
                                              "的内部会使用 ") +
                               kExpanded + QStringLiteral("，当前组合容易导致布局失败。"));
    }
    if (heavyContainerTypes().contains(type.toLower()) && nearestAxis == ScrollAxis::horizontal) {
        findings.errors.append(path + QStringLiteral(" 是 ") + type +
                               QStringLiteral("，且位于横向滚动上下文中。该组合通常会触发 width/") +
                               kExpanded + QStringLiteral(" 约束问题，当前已阻止渲染。"));
    }

    QList<LayoutAncestor> inner = ancestors;
    inner.append({path, type, ownAxis});
    for (const char* key : {"layout", "screen", "screens", "regions", "children", "components",
                            "fields", "actions", "items"}) {
        const Json* child = valueAt(value, key);
        if (!child) continue;
        const QString childPath = keyPath(path, key);
        if (child->is_object()) {
            validateLayoutValue(*child, inner, childPath, findings);
        } else if (child->is_array()) {
            for (std::size_t j = 0; j < child->size(); ++j)
                validateLayoutValue((*child)[j], inner, indexPath(childPath, qsizetype(j)),
                                    findings);
        }
    }
}

std::optional<QString> scanTemplateShellDepth(const Json& value, const QString& path,
                                              const QStringList& chain) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto error = scanTemplateShellDepth(value[i], indexPath(path, qsizetype(i)), chain))
                return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    const QString type = lowerTextOf(value, "type");
    const bool shell = templateShellTypes().contains(type);
    // A page shell counts as nested only below another page shell: the split templates'
    // panes are page shells directly under the split root.
    const bool underPageShell = std::any_of(chain.cbegin(), chain.cend(), isPageShellType);
    if (shell && underPageShell && isPageShellType(type)) {
        return path + QStringLiteral(" 出现了嵌套的模板壳 ") + ticked(type) +
               QStringLiteral(
                   "。当前 layoutPreset 是冻结模板壳，页面内容只能放在模板槽位里，不能在 "
                   "tab/content/body/section 里再包一层 pageShell、screen 或 layout。");
    }
    const QStringList next = shell ? chain + QStringList{type} : QStringList{};
    if (shell && next.size() >= 6) {
        return path + QStringLiteral(" 的模板实例化壳链过深：") +
               next.join(QStringLiteral(" -> ")) +
               QStringLiteral(
                   "。当前模板应保持冻结壳，只在既有槽位内填充内容，不要再继续叠加 "
                   "pageShell、card、panel、container、surface 等外层包装。");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateShellDepth(it.value(), keyPath(path, it.key()), next))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> scanTemplateSlotContentShells(const Json& value, const QString& path) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto error = scanTemplateSlotContentShells(value[i], indexPath(path, qsizetype(i))))
                return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    const QString type = lowerTextOf(value, "type");
    if (isPageShellType(type)) {
        return path + QStringLiteral(" 出现了不允许的嵌套模板壳 ") + ticked(type) +
               QStringLiteral(
                   "。tab content 必须直接承载页面内容，不能再包 pageShell、screen 或 "
                   "layout。");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateSlotContentShells(it.value(), keyPath(path, it.key())))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> scanTemplateSlotContents(const Json& value, const QString& path) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_object()) continue;
            if (auto error = scanTemplateSlotContents(value[i], indexPath(path, qsizetype(i))))
                return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    if (lowerTextOf(value, "type") == QLatin1String("tabs")) {
        const Json* tabs = valueAt(value, "items");
        if (!tabs || !tabs->is_array() || tabs->empty()) {
            tabs = valueAt(value, "children");
            if (tabs && !tabs->is_array()) tabs = nullptr;
        }
        for (std::size_t i = 0; tabs && i < tabs->size(); ++i) {
            const Json& tab = (*tabs)[i];
            if (!tab.is_object()) continue;
            const Json* content = nullptr;
            for (const char* key : {"content", "child", "component", "value", "layout"}) {
                content = valueAt(tab, key);
                if (content && !content->is_null()) break;
                content = nullptr;
            }
            if (!content) continue;
            const QString contentPath = indexPath(path + QStringLiteral(".items"), qsizetype(i)) +
                                        QStringLiteral(".content");
            if (auto error = scanTemplateSlotContentShells(*content, contentPath)) return error;
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateSlotContents(it.value(), keyPath(path, it.key())))
            return error;
    }
    return std::nullopt;
}

void collectIdsFromValue(const Json& value, QSet<QString>& ids) {
    if (value.is_array()) {
        for (const Json& element : value) collectIdsFromValue(element, ids);
        return;
    }
    if (!value.is_object()) return;
    QString id = textOf(value, "id");
    if (id.isEmpty()) id = textOf(value, "key");
    if (!id.isEmpty()) ids.insert(id);
    for (const Json& nested : value) collectIdsFromValue(nested, ids);
}

QSet<QString> collectComponentIdsForValidation(const Json& document) {
    QSet<QString> ids;
    if (const Json* layout = valueAt(document, "layout"); layout && layout->is_object())
        collectIdsFromValue(*layout, ids);
    for (const char* key : {"screens", "components"}) {
        if (const Json* list = valueAt(document, key); list && list->is_array())
            collectIdsFromValue(*list, ids);
    }
    return ids;
}

std::optional<QString> scanTemplateComponentRefs(const Json& value, const QString& path,
                                                 const QSet<QString>& ids) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto error =
                    scanTemplateComponentRefs(value[i], indexPath(path, qsizetype(i)), ids))
                return error;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    const QString type = lowerTextOf(value, "type");
    if (type == QLatin1String("componentref") || type == QLatin1String("component-ref")) {
        QString ref;
        for (const char* key : {"ref", "component", "componentId", "target"}) {
            ref = textOf(value, key);
            if (!ref.isEmpty()) break;
        }
        if (ref.isEmpty()) return path + QStringLiteral(" 的 componentRef 缺少 ref。");
        if (!ids.contains(ref)) {
            return path + QStringLiteral(" 引用的 componentRef ") + ticked(ref) +
                   QStringLiteral(" 在文档中不存在。");
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = scanTemplateComponentRefs(it.value(), keyPath(path, it.key()), ids))
            return error;
    }
    return std::nullopt;
}

QStringList keysOutside(const Json& map, const QStringList& allowed) {
    QStringList outside;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (!allowed.contains(key)) outside.append(key);
    }
    return outside;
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
    if (const Json* layout = valueAt(document, "layout"))
        validateLayoutValue(*layout, {}, QStringLiteral("$.layout"), findings);
    for (const char* key : {"screens", "components"}) {
        const Json* list = valueAt(document, key);
        if (!list || !list->is_array()) continue;
        const QString root = QStringLiteral("$.") + QString::fromLatin1(key);
        for (std::size_t i = 0; i < list->size(); ++i)
            validateLayoutValue((*list)[i], {}, indexPath(root, qsizetype(i)), findings);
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
    const Json* layout = valueAt(document, "layout");
    if (layout && layout->is_object() && !layout->empty()) {
        if (auto error = _validateTemplateRoot(*layout, *constraints)) errors.append(*error);
        targets.append({layout, QStringLiteral("$.layout")});
    }
    const auto eachMap = [&document](const char* key, auto&& visit) {
        const Json* list = valueAt(document, key);
        if (!list || !list->is_array()) return;
        const QString root = QStringLiteral("$.") + QString::fromLatin1(key);
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].is_object()) visit((*list)[i], indexPath(root, qsizetype(i)));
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

    for (const auto& [value, path] : targets) {
        if (auto error = scanTemplateShellDepth(*value, path, {})) return error;
    }
    for (const auto& [value, path] : targets) {
        if (auto error = scanTemplateSlotContents(*value, path)) return error;
    }
    const QSet<QString> ids = collectComponentIdsForValidation(document);
    for (const auto& [value, path] : targets) {
        if (auto error = scanTemplateComponentRefs(*value, path, ids)) return error;
    }
    return std::nullopt;
}

std::optional<QString> ScenarioUiDocument::_validateTemplateRoot(
    const Json& layout, const ScenarioLayoutTemplateConstraints& constraints) {
    const QString type = textOf(layout, "type");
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
    const QString type = lowerTextOf(screen, "type");
    if (type != QLatin1String("screen")) {
        return path + QStringLiteral(" 的 type 必须是 ") + ticked(QStringLiteral("screen")) +
               QStringLiteral("，当前是 ") +
               ticked(type.isEmpty() ? QStringLiteral("null") : type) + QStringLiteral("。");
    }
    const Json regions = Registry::_mapOf(valueAt(screen, "regions"));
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
    const QString type = textOf(component, "type");
    if (type.isEmpty()) return path + QStringLiteral(" 缺少 type，不能作为可复用组件定义。");
    if (constraints.componentRootTypes.contains(type)) return std::nullopt;
    return path + QStringLiteral(" 的组件根类型 ") + ticked(type) +
           QStringLiteral(
               " 不在当前模板白名单中。请使用该 archetype "
               "的推荐语义容器或叶子组件，不要引入页面壳级别的根节点。");
}

}  // namespace velmora
