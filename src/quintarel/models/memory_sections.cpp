#include "quintarel/models/memory_sections.h"

#include <QStringList>
#include <optional>
#include <utility>

namespace quintarel {

namespace {

std::optional<MemorySection> matchSectionHeading(const QString& line) {
    static const std::pair<const char*, MemorySection> keywords[] = {
        {"重点事项", MemorySection::focus},
        {"重点", MemorySection::focus},
        {"患者重点", MemorySection::focus},
        {"患者", MemorySection::focus},
        {"近期任务", MemorySection::recentTasks},
        {"任务", MemorySection::recentTasks},
        {"知识积累", MemorySection::knowledgeAccumulation},
        {"知识", MemorySection::knowledgeAccumulation},
        {"待跟进", MemorySection::followUp},
        {"跟进", MemorySection::followUp},
        {"随访", MemorySection::followUp},
        {"其他", MemorySection::other},
    };
    for (const auto& [keyword, section] : keywords) {
        if (line.contains(QString::fromUtf8(keyword))) return section;
    }
    return std::nullopt;
}

}  // namespace

QString memorySectionLabel(MemorySection section) {
    switch (section) {
        case MemorySection::focus:
            return QStringLiteral("重点事项");
        case MemorySection::recentTasks:
            return QStringLiteral("近期任务");
        case MemorySection::knowledgeAccumulation:
            return QStringLiteral("知识积累");
        case MemorySection::followUp:
            return QStringLiteral("待跟进");
        case MemorySection::other:
            return QStringLiteral("其他");
    }
    return {};
}

QList<MemoryEntry> parseStructuredMemory(const QString& text) {
    QList<MemoryEntry> items;
    if (text.trimmed().isEmpty()) return items;
    std::optional<MemorySection> current;
    QStringList paragraph;
    const auto flush = [&] {
        const QString joined = paragraph.join(u'\n').trimmed();
        paragraph.clear();
        if (!joined.isEmpty()) items.append({joined, current.value_or(MemorySection::other)});
    };
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (const auto section = matchSectionHeading(line)) {
            flush();
            current = section;
            continue;
        }
        if (line.startsWith(u'#')) continue;
        if (line.startsWith(QStringLiteral("- ")) || line.startsWith(QStringLiteral("* "))) {
            flush();
            items.append({line.mid(2).trimmed(), current.value_or(MemorySection::other)});
            continue;
        }
        paragraph.append(line);
    }
    flush();
    return items;
}

}  // namespace quintarel
