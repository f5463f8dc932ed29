#pragma once

#include <QList>

namespace scenario_golden {

struct LayoutTemplateGolden {
    const char* id;
    const char* document;    // JSON text
    const char* definition;  // JSON text
};

const QList<LayoutTemplateGolden>& layoutTemplateGoldens();

}  // namespace scenario_golden
