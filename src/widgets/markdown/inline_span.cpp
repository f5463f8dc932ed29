#include "widgets/markdown/inline_span.h"

namespace widgets {

bool InlineSpan::Details::operator==(const Details& o) const {
    return url == o.url && title == o.title && language == o.language && label == o.label &&
           marker == o.marker && width == o.width && height == o.height && rows == o.rows &&
           alignments == o.alignments;
}

InlineSpan::Details& InlineSpan::ownDetails() {
    if (!_details) _details = new Details;
    return *_details;  // unshares
}

const InlineSpan::Details& InlineSpan::noDetails() {
    static const Details none;
    return none;
}

bool InlineSpan::operator==(const InlineSpan& o) const {
    return kind == o.kind && checked == o.checked && closed == o.closed &&
           inlineFormula == o.inlineFormula && level == o.level && inset == o.inset &&
           text == o.text && style == o.style && children == o.children &&
           (_details == o._details || details() == o.details());
}

}  // namespace widgets
