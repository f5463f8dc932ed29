#include "widgets/permission/permission_tree.h"

#include <QHash>

#include "framework/core/json/json.h"

namespace widgets {

using models::PermissionNodeData;

namespace {

PermissionNodeData itemOf(const QString& text, const QString& code, qint64 funType,
                          const std::optional<QString>& description, bool isModule) {
    PermissionNodeData node;
    node.isModule = isModule;
    node.text = text;
    node.code = code;
    node.funType = funType;
    node.description = description;
    return node;
}

// The stored items of each code, in stored order. A server may offer several items with one
// code; they take the stored items of that code aligned at the end, so that a saved tree reopens
// as saved and a single offered item takes the last stored one.
class StoredByCode {
public:
    StoredByCode(const PermissionTree::Nodes& stored, const PermissionTree::Nodes& fresh) {
        for (const PermissionNodeData& n : stored) _items[n.code].append(&n);
        for (const PermissionNodeData& n : fresh) ++_offered[n.code];
    }
    // The stored counterpart of the next offered item of `code`, if any.
    const PermissionNodeData* next(const QString& code) {
        const auto it = _items.constFind(code);
        if (it == _items.cend()) return nullptr;
        const qsizetype index = it->size() - _offered.value(code) + _taken[code]++;
        return index >= 0 ? it->at(index) : nullptr;
    }

private:
    QHash<QString, QList<const PermissionNodeData*>> _items;
    QHash<QString, qsizetype> _offered;
    QHash<QString, qsizetype> _taken;
};

}  // namespace

PermissionTree::Nodes PermissionTree::fromModules(
    const QList<models::PermissionModuleNodeData>& modules, bool withDescriptions) {
    Nodes roots;
    roots.reserve(modules.size());
    for (const auto& m : modules) {
        PermissionNodeData module = itemOf(m.text, m.code, m.funType,
                                           withDescriptions ? m.description : std::nullopt, true);
        for (const auto& f : m.functions.value_or(QList<models::PermissionFunNodeData>{})) {
            module.children.append(itemOf(f.text, f.code, f.funType,
                                          withDescriptions ? f.description : std::nullopt, false));
        }
        roots.append(std::move(module));
    }
    return roots;
}

PermissionTree::Nodes PermissionTree::overlay(Nodes fresh, const QString& storedGrant) {
    const framework::Json stored =
        framework::json::parse(storedGrant.isEmpty() ? QStringLiteral("[]") : storedGrant);
    if (!stored.is_array()) throw framework::JsonTypeError("permission", "the grant is no list");
    Nodes saved;
    for (const framework::Json& item : stored) saved.append(PermissionNodeData::fromJson(item));
    StoredByCode savedModules(saved, fresh);
    for (PermissionNodeData& module : fresh) {
        const PermissionNodeData* match = savedModules.next(module.code);
        if (!match) continue;
        module.checked = match->checked;
        StoredByCode savedFunctions(match->children, module.children);
        for (PermissionNodeData& function : module.children) {
            if (const PermissionNodeData* f = savedFunctions.next(function.code)) {
                function.checked = f->checked;
            }
        }
    }
    return fresh;
}

QString PermissionTree::encode(const Nodes& roots) {
    framework::Json array = framework::Json::array();
    for (const PermissionNodeData& n : roots) array.push_back(n.toJson());
    return framework::json::dump(array);
}

Qt::CheckState PermissionTree::derivedState(const PermissionNodeData& node) {
    if (node.children.isEmpty()) return node.checked ? Qt::Checked : Qt::Unchecked;
    qsizetype checked = 0;
    for (const PermissionNodeData& child : node.children) {
        const Qt::CheckState s = derivedState(child);
        if (s == Qt::PartiallyChecked) return Qt::PartiallyChecked;
        if (s == Qt::Checked) ++checked;
    }
    if (checked == 0) return Qt::Unchecked;
    return checked == node.children.size() ? Qt::Checked : Qt::PartiallyChecked;
}

void PermissionTree::setCheckedDeep(PermissionNodeData& node, bool checked) {
    node.checked = checked;
    for (PermissionNodeData& child : node.children) setCheckedDeep(child, checked);
}

}  // namespace widgets
