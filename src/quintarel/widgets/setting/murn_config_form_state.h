#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "framework/constants/res_icons.h"
#include "framework/core/json/json.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_server_records.h"

namespace quintarel {

// A personality the configuration form offers: its name and the prompt it stands for.
struct PersonalityPreset {
    QString name;
    QString prompt;
};

// The three presets, in the order the form lists them.
const QList<PersonalityPreset>& personalityPresets();
// The personality whose prompt is the text of the system prompt editor.
inline const QString kCustomPersonality = QStringLiteral("自定义");
inline const QString kCustomWorkMode = QStringLiteral("custom");

// The five record sources of a work mode.
struct CaptureFlags {
    bool homeConversations = true;
    bool patientConversations = true;
    bool dailyReports = true;
    bool roundsReminders = true;
    bool agentResults = true;

    bool operator==(const CaptureFlags&) const = default;
};

// The work-mode presets in order ("clinical", "research", "teaching", "custom"); "custom" carries
// `current`, so selecting it changes nothing.
QList<std::pair<QString, CaptureFlags>> workModeDefaults(const CaptureFlags& current);

// What the configuration page and the settings panel edit of one Murn: the profile values, the
// server configuration document's values and the screen's flags. Pure value; UI thread.
struct MurnConfigFormState {
    QString name;
    QString description;
    QString systemPrompt;
    std::optional<QString> personality;
    framework::ResIcons::Entry icon = framework::ResIcons::person;
    bool autoExtract = true;
    bool updateAfterSession = true;
    std::optional<QString> workMode;
    CaptureFlags capture;
    models::PrivacyLevel privacyLevel = models::PrivacyLevel::standard;
    bool organizationalKnowledge = true;
    bool globalKnowledge = true;
    bool saving = false;
    bool loading = true;
    bool workspacesLoading = true;
    // The server record the next save updates.
    qint64 cloudConfigId = 0;
    qint64 cloudConfigVersion = 0;
    // The server document could not be read; a save then asks before it writes.
    bool cloudLoadFailed = false;

    // The state of a screen that opens on `murn` (none: the initial values).
    static MurnConfigFormState seeded(const std::optional<models::MurnProfile>& murn);

    // Selects the preset's work mode and its five flags; false (nothing changed) for an unknown
    // key.
    bool selectWorkMode(const QString& key);
    // The preset's prompt for a preset personality, else the trimmed editor text.
    QString resolvedPrompt() const;

    // Whether `other` holds the same values the user edits (the screen's flags and the server
    // record's id and version aside).
    bool sameValues(const MurnConfigFormState& other) const;

    bool operator==(const MurnConfigFormState&) const = default;
};

// The values a stored configuration document sets, decoded and checked as a whole.
struct MurnConfigDocumentValues {
    QString systemPrompt;
    std::optional<QString> privacyLevel;
    std::optional<bool> autoExtract;
    std::optional<bool> updateAfterSession;
    std::optional<bool> homeConversations;
    std::optional<bool> patientConversations;
    std::optional<bool> dailyReports;
    std::optional<bool> roundsReminders;
    std::optional<bool> agentResults;
    std::optional<bool> organizationalKnowledge;
    std::optional<bool> globalKnowledge;

    // Throws framework::JsonDecodeError for text that is no JSON object or a value of another
    // type than the document's keys take ("read_scopes" may be a list of scope names or an
    // object of two booleans).
    static MurnConfigDocumentValues decode(const QString& configJson);
};

// Applies a server record to the state: its id and version, then, when its configJson is not
// empty, every value of the document in one step. Throws framework::JsonDecodeError and leaves
// the state unchanged when the document does not decode.
void applyCloudConfig(MurnConfigFormState& state, const models::MurnConfigEntity& record);

// The document a save writes: every key of `stored` in its order, then "privacy_level",
// "preferred_model", "system_prompt_prefix", "memory_policy" (the stored object's keys first),
// "data_sources" and "read_scopes" (the list of scope names the configuration reader knows).
// Throws framework::JsonTypeError when `stored` is no object or its "memory_policy" is present
// and no object.
framework::Json mergeConfigDocument(const framework::Json& stored, const MurnConfigFormState& state,
                                    const std::optional<QString>& preferredModel);

// The profile a save stores: name (the old one when blank), icon, description (the old one when
// blank) and the configuration summary with the old preferred model.
models::MurnProfile updatedProfile(const models::MurnProfile& profile,
                                   const MurnConfigFormState& state);

}  // namespace quintarel
