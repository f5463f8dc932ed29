#pragma once

#include <QString>

namespace quintarel {

// The path of a URI with its "." and ".." segments removed (RFC 3986, 5.2.4); percent-escapes
// are left as written, so an encoded "%2E%2E" stays a plain segment.
QString removeDotSegments(const QString& path);

}  // namespace quintarel
