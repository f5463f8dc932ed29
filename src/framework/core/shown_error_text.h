#pragma once

#include <QString>

namespace framework {

// `text` as a person reads it: every "Exception: " that the text form of a plain error puts
// before its message, and every named one ("VFSException: ", …), taken out where it starts the
// text or follows a space or a colon; the rest stays as it is. Any thread.
QString withoutExceptionPrefixes(const QString& text);

}  // namespace framework
