#pragma once

#include <QtGlobal>

namespace fuzzing {

// A message handler that drops Qt's log lines: the decoders warn on every bad input, which
// would drown libFuzzer's own output.
inline void ignoreMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace fuzzing
