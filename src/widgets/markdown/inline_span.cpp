#include "widgets/markdown/inline_span.h"

namespace widgets {

bool InlineSpan::operator==(const InlineSpan&) const = default;

}  // namespace widgets
