#pragma once

#include <QString>
#include <exception>

namespace client {

// What the bench's unavailable screen says about a failed launch.
struct CreativeBenchLaunchDiagnosis {
    QString code;
    QString title;
    QString detail;
    QString action;

    // The first row of the bench's ordered table whose text the error's stable code contains.
    // Any error, or none at all.
    static CreativeBenchLaunchDiagnosis from(const std::exception_ptr& error);
    // The leftmost "creative_bench" or "zareve.research" in the error's text, with the letters,
    // digits, "_", "." and "-" that follow it; else "creative_bench.unknown".
    static QString _stableCode(const std::exception_ptr& error);
};

}  // namespace client
