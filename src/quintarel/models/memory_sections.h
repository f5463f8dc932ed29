#pragma once

#include <QList>
#include <QString>

namespace quintarel {

// The sections the memory editor groups MEMORY.md items into, in this order.
enum class MemorySection { focus, recentTasks, knowledgeAccumulation, followUp, other };

QString memorySectionLabel(MemorySection section);

// One bullet or paragraph of MEMORY.md in the section it stands under.
struct MemoryEntry {
    QString text;
    MemorySection section = MemorySection::other;

    bool operator==(const MemoryEntry&) const = default;
};

// The structured view of a memory text: bullets and paragraphs in file order. A line holding a
// section keyword ("重点", "患者", "任务", "知识", "跟进", "随访", "其他", …) switches the
// section and is no item; other heading lines are skipped; a paragraph joins its lines with
// line feeds.
QList<MemoryEntry> parseStructuredMemory(const QString& text);

}  // namespace quintarel
