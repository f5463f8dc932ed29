#include "models/agent/clinical/chief_complaint.h"

namespace models {

ChiefComplaint ChiefComplaint::fromJson(const framework::Json& j) {
    ChiefComplaint section;
    readInto(j, "ChiefComplaint", section);
    if (!section.advices) section.advices.emplace();
    return section;
}

}  // namespace models
