#pragma once

#include <QString>

namespace models {

// The speaker of a chat sample's message or turn, as the program's own text when it is one of
// the names samples use over and over ("system", "user", "assistant", "tool", "function",
// "observation", "human", "gpt"): a sample comes by the million, and each name read would
// otherwise be a block of its own until the import made it its one copy (DatasetTextImport),
// leaving the freed blocks strewn among the rows. Any other name comes back as it is (the import
// still makes the repeated ones one copy). Any thread.
QString sharedRoleName(QString name);

}  // namespace models
