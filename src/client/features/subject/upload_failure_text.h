#pragma once

#include <QString>
#include <exception>

namespace client {

// What a failed subject file upload tells the user: `missingFile` when the file cannot be read;
// for a failure of the HTTP layer with a reply (a refused envelope, a bad status), that
// failure's text; for any other transport failure "网络异常-" and the failure's kind; for
// anything else `other`, or the error's own text when `other` is empty.
QString uploadFailureText(const std::exception_ptr& error, const QString& missingFile,
                          const QString& other);

}  // namespace client
