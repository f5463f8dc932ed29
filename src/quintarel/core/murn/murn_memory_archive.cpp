#include "quintarel/core/murn/murn_memory_archive.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace quintarel {

namespace {

constexpr qsizetype kArchiveThreshold = 100;
constexpr qsizetype kArchiveKeep = 30;

const QString kEntrySeparator = QStringLiteral("\n---\n");

QString withoutTrailingSpace(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

std::optional<MemoryArchivePlan> planBySeparator(const QString& text) {
    const QStringList parts = text.split(kEntrySeparator);
    const qsizetype entries = parts.size() - 1;
    if (entries <= kArchiveThreshold) return std::nullopt;
    const qsizetype keep = std::clamp<qsizetype>(kArchiveKeep, 1, entries);
    const QStringList archived = parts.mid(1, entries - keep);
    const QStringList kept = parts.mid(parts.size() - keep);
    return MemoryArchivePlan{MemoryArchivePlan::Kind::separator, archived.size(),
                             archived.join(kEntrySeparator),
                             parts.first() + kEntrySeparator + kept.join(kEntrySeparator)};
}

std::optional<MemoryArchivePlan> planByDatedSections(const QString& text) {
    static const QRegularExpression heading(QStringLiteral("^##\\s+\\d{4}-\\d{2}-\\d{2}\\b"),
                                            QRegularExpression::MultilineOption);
    QList<qsizetype> starts;
    for (auto it = heading.globalMatch(text); it.hasNext();)
        starts.append(it.next().capturedStart());
    if (starts.size() <= kArchiveThreshold) return std::nullopt;

    const QString preamble = withoutTrailingSpace(text.left(starts.first()));
    QStringList sections;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const QString section = withoutTrailingSpace(text.mid(starts[i], end - starts[i]));
        if (!section.isEmpty()) sections.append(section);
    }
    if (sections.size() <= kArchiveThreshold) return std::nullopt;

    const qsizetype keep = std::clamp<qsizetype>(kArchiveKeep, 1, sections.size());
    const QStringList archived = sections.first(sections.size() - keep);
    const QString kept = withoutTrailingSpace(sections.last(keep).join(QStringLiteral("\n\n")));
    return MemoryArchivePlan{MemoryArchivePlan::Kind::datedSections, archived.size(),
                             archived.join(QStringLiteral("\n\n")),
                             preamble.isEmpty() ? kept : preamble + QStringLiteral("\n\n") + kept};
}

}  // namespace

std::optional<MemoryArchivePlan> planMemoryArchive(const QString& text) {
    if (text.contains(kEntrySeparator)) return planBySeparator(text);
    return planByDatedSections(text);
}

}  // namespace quintarel
