#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace models {

// The shape of the history sections and the mental-state examination: the section text, the
// schema name as the agent sent it (stored unchanged, never compared with the record's class)
// and the suggested texts. Every section is a class of its own over this base, so the result
// cards tell them apart by class.
struct ClinicalSection {
    QString content;
    QString schemaName;
    std::optional<QList<QString>> advices;  // null when absent

    framework::Json toJson() const;
    bool operator==(const ClinicalSection&) const = default;

protected:
    // "content" and "schemaName" are required texts; fails with JsonTypeError naming the key.
    static void readInto(const framework::Json& j, std::string_view record, ClinicalSection& into);
};

template <class Section>
struct ClinicalSectionOf : ClinicalSection {
    static Section fromJson(const framework::Json& j) {
        Section section;
        readInto(j, Section::kRecordName, section);
        return section;
    }
};

}  // namespace models
