#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"

namespace models {

// One configuration element of the library, kept as the raw map it came in and read on demand,
// leniently: nothing here throws.
class LibraryRawVo {
public:
    explicit LibraryRawVo(framework::Json raw = framework::Json::object()) : _raw(std::move(raw)) {}

    const framework::Json& raw() const { return _raw; }
    std::optional<qint64> id() const;
    std::optional<QString> name() const;

private:
    framework::Json _raw;
};

// A configuration resource with its language, minutes, intro, picture and sub-name.
class LibraryConfigVo : public LibraryRawVo {
public:
    using LibraryRawVo::LibraryRawVo;

    std::optional<qint64> language() const;
    std::optional<qint64> minutes() const;
    std::optional<QString> intro() const;
    std::optional<QString> img() const;
    std::optional<QString> subName() const;
};

// A questionnaire of the library.
class QuizConfig : public LibraryConfigVo {
public:
    using LibraryConfigVo::LibraryConfigVo;
    static QuizConfig fromJson(const framework::Json& j) { return QuizConfig(j); }
};

// A tool of the library.
class ToolsConfig : public LibraryConfigVo {
public:
    using LibraryConfigVo::LibraryConfigVo;
    static ToolsConfig fromJson(const framework::Json& j) { return ToolsConfig(j); }
};

// A reply's list: a value that is no list gives none, elements that are no objects are skipped.
template <class T>
QList<T> libraryVoList(const framework::Json& data) {
    QList<T> out;
    if (!data.is_array()) return out;
    for (const framework::Json& element : data) {
        if (element.is_object()) out.append(T::fromJson(element));
    }
    return out;
}

}  // namespace models
