#pragma once

#include <stdexcept>
#include <string>

namespace agent_benches {

// Any refusal of the form codec; callers catch this one type.
class CreativeSpecDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The document's shape is wrong (a structural rule); carries no message, except the parser's
// for text that is no JSON.
class CreativeSpecFormatError : public CreativeSpecDecodeError {
public:
    CreativeSpecFormatError() : CreativeSpecDecodeError(std::string()) {}
    explicit CreativeSpecFormatError(const std::string& parserMessage)
        : CreativeSpecDecodeError(parserMessage) {}
};

// A member holds another JSON type than the one expected; names the member.
class CreativeSpecTypeError : public CreativeSpecDecodeError {
public:
    explicit CreativeSpecTypeError(const std::string& member) : CreativeSpecDecodeError(member) {}
};

}  // namespace agent_benches
