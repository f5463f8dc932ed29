#pragma once

#include <QColor>

#include "quintarel/models/memory_sections.h"

namespace quintarel {

// The colour of a memory section's dot and chip, shared by the memory editor and the dashboard's
// note preview: red, blue, green, the main colour and grey in section order.
QColor memorySectionColor(MemorySection section);

}  // namespace quintarel
