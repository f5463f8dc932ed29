#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/core/json/json.h"

namespace models {

// The family of page-layout components. Each kind is a record of its own; `schemaName` holds the
// kind's fixed upper-case name, whatever case the input used.
struct PageComponentBase {
    QString schemaName;

    virtual ~PageComponentBase() = default;
    // The component's own keys, not "schemaName" (the divider alone writes only that).
    virtual framework::Json toJson() const = 0;
    bool operator==(const PageComponentBase&) const = default;

protected:
    explicit PageComponentBase(QString kind) : schemaName(std::move(kind)) {}
    PageComponentBase(const PageComponentBase&) = default;
    PageComponentBase& operator=(const PageComponentBase&) = default;
};

// Lists share their components: the divider and the empty text component are single instances.
using PageComponents = QList<std::shared_ptr<const PageComponentBase>>;

// Equal when each pair is of one kind and writes the same keys.
bool sameComponents(const PageComponents& a, const PageComponents& b);

}  // namespace models
