#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A table of texts; numbers in a table arrive as texts. (kind "TABLE")
struct TableComponent final : PageComponentBase {
    QList<QString> tableHeaders;
    QList<QList<QString>> tableRows;

    TableComponent() : PageComponentBase("TABLE") {}
    static TableComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const TableComponent&) const = default;
};

}  // namespace models
