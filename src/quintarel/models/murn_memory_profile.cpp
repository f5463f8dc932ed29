#include "quintarel/models/murn_memory_profile.h"

#include <QStringList>

namespace quintarel {

namespace {

bool hasText(const std::optional<QString>& value) { return value && !value->trimmed().isEmpty(); }

QString listText(const QList<QString>& values) {
    return values.isEmpty() ? QStringLiteral("(none)")
                            : QStringList(values).join(QStringLiteral(", "));
}

}  // namespace

QString MurnMemoryProfile::toPromptBlock() const {
    QStringList lines = {
        QStringLiteral("# 当前 Murn 领域与角色上下文"),
        QString(),
        QStringLiteral("- Murn: %1 (%2, %3)").arg(murnName, murnId, dirName),
        QStringLiteral("- Product line: %1 (%2)").arg(productLineName).arg(productLine),
        QStringLiteral("- Language type: %1 (%2 / %3)")
            .arg(languageLabel)
            .arg(languageType)
            .arg(languageCode),
        QStringLiteral("- Domains: ") + listText(domains),
    };
    if (hasText(description)) lines.append(QStringLiteral("- Description: ") + *description);
    if (hasText(rolePrompt)) lines.append(QStringLiteral("- Role prompt: ") + *rolePrompt);
    if (hasText(selectedAgentId) || hasText(selectedAgentName)) {
        QString line = QStringLiteral("- Selected agent: ") +
                       (selectedAgentName ? *selectedAgentName : QStringLiteral("(unknown)"));
        if (hasText(selectedAgentId)) line += QStringLiteral(" (") + *selectedAgentId + u')';
        lines.append(line);
    }
    if (hasText(conversationType))
        lines.append(QStringLiteral("- Conversation type: ") + *conversationType);
    lines.append(QStringLiteral("- Available agents: ") + listText(availableAgentIds));
    lines.append(QStringLiteral("- Available skills: ") + listText(availableSkillNames));
    lines.append(QStringLiteral("- Used skills: ") + listText(usedSkillNames));
    lines.append(QStringLiteral("- Used tools: ") + listText(usedToolNames));
    return lines.join(u'\n');
}

}  // namespace quintarel
