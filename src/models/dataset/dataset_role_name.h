#pragma once

#include <QString>

namespace models {

// The speaker of a chat sample's message or turn, shared when it is one of the names samples
// use over and over ("system", "user", "assistant", "tool", "function", "observation", "human",
// "gpt"): a sample comes by the million, and each of its names would otherwise be a block of
// its own. Any other name comes back as it is. Any thread.
QString sharedRoleName(QString name);

}  // namespace models
