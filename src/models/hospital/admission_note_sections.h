#pragma once

#include <QString>
#include <optional>

#include "models/hospital/record_section_text.h"

namespace models {

// The texts an admission note is written in, from the diagnosis to the behaviour. The layers
// name some of them differently; this is what their Markdown texts share.
struct AdmissionNoteSections {
    const std::optional<QString>& diagnosis;
    const std::optional<QString>& chiefComplaint;
    const std::optional<QString>& hisPresent;
    const std::optional<QString>& hisPast;
    const std::optional<QString>& hisPersonal;
    const std::optional<QString>& hisMarital;
    const std::optional<QString>& hisMenstrual;
    const std::optional<QString>& hisFamily;
    const std::optional<QString>& exaPhysical;
    const std::optional<QString>& exaAuxiliary;
    const std::optional<QString>& general;
    const std::optional<QString>& cognitive;
    const std::optional<QString>& emotional;
    const std::optional<QString>& behavioral;
};

// Adds the sections in that order under their headings ("诊断" … "意志行为").
void addAdmissionNoteSections(RecordSectionText& text, const AdmissionNoteSections& sections);

}  // namespace models
