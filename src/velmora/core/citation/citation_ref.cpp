#include "velmora/core/citation/citation_ref.h"

namespace velmora {

QString CitationRef::fileName() const { return sourcePath.section(u'/', -1); }

framework::Json CitationRef::toJson() const {
    return {{"index", index},
            {"sourcePath", sourcePath},
            {"lineRange", lineRange ? lineRange->toJson() : framework::Json(nullptr)},
            {"excerpt", excerpt}};
}

}  // namespace velmora
