#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/data/sqlite/local_database.h"

namespace framework {

// "audio.db" (table audio_v8): created at start-up, not otherwise used yet.
class LocalAudioProvider {
public:
    static constexpr auto kFileName = "audio.db";

    explicit LocalAudioProvider(QString directory = {});

    QCoro::Task<> open();

private:
    LocalDatabase _db;
};

}  // namespace framework
