#pragma once

#include <QString>
#include <stdexcept>
#include <utility>

namespace agent_benches {

// A failure of the research bench with a stable dotted code and an English message; what() is
// "<class name>(<code>): <message>". Callers branch on the code only.
class ScholarCodedException : public std::runtime_error {
public:
    const QString& code() const { return _code; }
    const QString& message() const { return _message; }

protected:
    ScholarCodedException(const char* className, QString code, QString message);

private:
    QString _code;
    QString _message;
};

// A failure of the project workspace or its lock.
class ScholarWorkspaceException final : public ScholarCodedException {
public:
    ScholarWorkspaceException(QString code, QString message)
        : ScholarCodedException("ScholarWorkspaceException", std::move(code), std::move(message)) {}
};

// A failure of sealing an archive snapshot.
class ScholarArchiveException final : public ScholarCodedException {
public:
    ScholarArchiveException(QString code, QString message)
        : ScholarCodedException("ScholarArchiveException", std::move(code), std::move(message)) {}
};

// A failure of the dataset profile tool; the code is the tool's output text.
class ScholarProfileException final : public ScholarCodedException {
public:
    ScholarProfileException(QString code, QString message)
        : ScholarCodedException("ScholarProfileException", std::move(code), std::move(message)) {}
};

// A document the bench's strict readers refuse (chart descriptions, delivered artifacts);
// what() and code() are the one code of the first failing check.
class ScholarFormatError : public std::runtime_error {
public:
    explicit ScholarFormatError(const char* code) : std::runtime_error(code) {}
    QString code() const { return QString::fromUtf8(what()); }
};

}  // namespace agent_benches
