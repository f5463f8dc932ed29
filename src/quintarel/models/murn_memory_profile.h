#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace quintarel {

// The domain and role context of one Murn for its memory: built afresh for every memory update
// and stored into the memory entries.
struct MurnMemoryProfile {
    QString murnId;
    QString dirName;
    QString murnName;
    qint64 productLine = 0;
    QString productLineName;
    qint64 languageType = 0;
    QString languageCode;
    QString languageLabel;
    QList<QString> domains;
    std::optional<QString> description;
    std::optional<QString> rolePrompt;
    std::optional<QString> selectedAgentId;
    std::optional<QString> selectedAgentName;
    QList<QString> availableAgentIds;
    QList<QString> availableSkillNames;
    QList<QString> usedSkillNames;
    QList<QString> usedToolNames;
    std::optional<QString> conversationType;

    // The "# 当前 Murn 领域与角色上下文" block of the model's memory prompt.
    QString toPromptBlock() const;

    bool operator==(const MurnMemoryProfile&) const = default;
};

}  // namespace quintarel
