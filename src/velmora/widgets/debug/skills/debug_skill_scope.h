#pragma once

namespace velmora {

// Which skills the debug dialog lists: the active Murn's, the active language's system skills,
// or every namespace's.
enum class DebugSkillScope { murn, system, all };

}  // namespace velmora
