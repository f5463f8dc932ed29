#pragma once

#include <QString>
#include <optional>

namespace models {
struct MurnProfile;
}

namespace quintarel {

struct ExtendedWorkspace;

// The parts of the system-prompt block that tells a Murn's chat agent whom it works for.
// Pure functions of their arguments.

// The heading, the virtual-path rules and the context lines of the Murn, ending in one line
// break after "- 工作区类型：个人助理专属工作区".
QString murnPromptBaseBlock(const models::MurnProfile& murn);

// The "## 🏥 当前患者工作区" section of the selected client workspace.
QString clientWorkspacePromptSection(const ExtendedWorkspace& workspace);

// The pieces of one block, each optional but the base.
struct MurnPromptParts {
    QString prefix;
    QString base;
    QString memory;
    // The Murn's skill index ("## 可用技能"), empty without skills.
    QString skills;
    QString extendedWorkspaces;
    std::optional<QString> clientSection;
};

// Prefix, base, memory, skills, extended workspaces and client section in that order, each present
// one separated from what precedes it by two line breaks.
QString assembleMurnPrompt(const MurnPromptParts& parts);

}  // namespace quintarel
