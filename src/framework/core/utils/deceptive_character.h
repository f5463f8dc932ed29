#pragma once

#include <QChar>

namespace framework {

// A character that makes a name read one way and be stored another: bidirectional overrides,
// isolates and marks reorder what the user reads, lookalike slashes fake a folder. Names from
// outside that hold one are refused. Pure.
bool isDeceptiveCharacter(QChar c);

}  // namespace framework
