#include "models/harness/suite_import_diff.h"

#include <algorithm>

namespace models {

qsizetype SuiteImportDiff::countOf(SuiteImportAction action) const {
    return std::count_if(items.begin(), items.end(),
                         [action](const SuiteImportDiffItem& i) { return i.action == action; });
}

QList<SuiteImportDiffItem> SuiteImportDiff::ofKind(QStringView kind) const {
    QList<SuiteImportDiffItem> out;
    for (const SuiteImportDiffItem& i : items) {
        if (i.kind == kind) out.append(i);
    }
    return out;
}

}  // namespace models
