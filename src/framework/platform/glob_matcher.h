#pragma once

#include <QRegularExpression>
#include <QString>
#include <stdexcept>

namespace framework {

// A pattern that cannot be parsed: an unclosed "[" or "{", or an empty class.
class GlobPatternError : public std::runtime_error {
public:
    explicit GlobPatternError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A glob over a whole relative path with "/" separators, case-sensitive. Every "\" of the
// pattern is read as "/". "*" matches a run of characters other than "/", "?" one character
// other than "/", "**" any run including "/", "[abc]", "[a-z]" and "[!x]" (or "[^x]") one
// character of (not of) a class, "{a,b}" one of the alternatives (they nest). Any thread.
class GlobMatcher {
public:
    // Throws GlobPatternError.
    explicit GlobMatcher(const QString& pattern);

    const QString& pattern() const { return _pattern; }
    bool matches(const QString& relativePath) const;

private:
    QString _pattern;
    QRegularExpression _regex;
};

}  // namespace framework
