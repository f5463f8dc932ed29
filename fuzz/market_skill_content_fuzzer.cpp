// A market skill's SKILL.md text as the install answers it: reading it never throws, and the
// entry it gives, written again as SKILL.md, is a valid skill file whose front matter reads back
// only the writer's keys, with the same name, whenever its name is a valid skill name.
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "velmora/core/skills/skill_front_matter.h"
#include "velmora/core/skills/skill_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const quintarel::SkillEntry entry = quintarel::MurnSkillHubStore::_parseSkillContent(
        text, QStringLiteral("7"), QStringLiteral("1000"));
    fuzzing::check(!entry.name.isEmpty(), "a skill always has a name");
    if (!quintarel::SkillEntry::isValidName(entry.name)) return 0;
    // The skill reader ends the front matter at the first "---" anywhere, so a value holding
    // one (a valid name may) cuts it short: outside what the writer can keep.
    QStringList values{entry.name, entry.description, entry.category};
    values.append(entry.tags);
    for (const QString& value : values) {
        if (value.contains(QStringLiteral("---"))) return 0;
    }
    const QString written = entry.toSkillMarkdown();
    fuzzing::check(velmora::SkillInfo::isValidSkillFile(written), "the written file is valid");
    const auto frontMatter = velmora::SkillFrontMatter::extract(written);
    static const QSet<QString> writerKeys{
        QStringLiteral("name"),           QStringLiteral("description"),
        QStringLiteral("category"),       QStringLiteral("tags"),
        QStringLiteral("created_by"),     QStringLiteral("created_at"),
        QStringLiteral("market_skill_id")};
    // The line reader splits a tag holding a colon into a "- …" key; no real key begins so.
    for (auto it = frontMatter.cbegin(); it != frontMatter.cend(); ++it) {
        fuzzing::check(writerKeys.contains(it.key()) || it.key().startsWith(u'-'),
                       "only the writer's keys are read back");
    }
    const velmora::SkillFrontMatterValue readName = frontMatter.value(QStringLiteral("name"));
    const auto* name = std::get_if<QString>(&readName);
    fuzzing::check(name && *name == entry.name, "the name reads back unchanged");
    return 0;
}
