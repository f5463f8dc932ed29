// A stored grant text laid over the modules a server offers. The input is the module list's
// JSON, a zero byte and the grant text. Each is read or refused with JsonTypeError; an overlaid
// tree has the offered shape and texts, and laying its own encoding over the fresh tree gives it
// back.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/nodes/permission_node_data.h"
#include "widgets/permission/permission_tree.h"

namespace {

using widgets::PermissionTree;

bool sameShape(const PermissionTree::Nodes& a, const PermissionTree::Nodes& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].text != b[i].text ||
            !sameShape(a[i].children, b[i].children)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    if (split < 0) return 0;
    QList<models::PermissionModuleNodeData> modules;
    try {
        const framework::Json list = framework::json::parse(input.left(split));
        if (!list.is_array()) return 0;
        for (const framework::Json& m : list) {
            modules.append(models::PermissionModuleNodeData::fromJson(m));
        }
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    const PermissionTree::Nodes fresh = PermissionTree::fromModules(modules, true);
    PermissionTree::Nodes tree;
    try {
        tree = PermissionTree::overlay(fresh, QString::fromUtf8(input.mid(split + 1)));
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    fuzzing::check(sameShape(tree, fresh), "the tree keeps the offered shape");
    fuzzing::check(PermissionTree::overlay(fresh, PermissionTree::encode(tree)) == tree,
                   "a saved tree opens as it was saved");
    return 0;
}
