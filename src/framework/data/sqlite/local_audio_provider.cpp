#include "framework/data/sqlite/local_audio_provider.h"

namespace framework {

namespace {

constexpr auto kCreateAudio =
    "CREATE TABLE IF NOT EXISTS audio_v8 ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, clinicalId INTEGER NOT NULL, dataId INTEGER NOT NULL, "
    "path TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, duration INTEGER NOT NULL, "
    "size INTEGER NOT NULL, date INTEGER NOT NULL, status INTEGER NOT NULL)";

}  // namespace

LocalAudioProvider::LocalAudioProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateAudio, std::move(directory)) {}

QCoro::Task<> LocalAudioProvider::open() {
    _db.open();
    co_return;
}

}  // namespace framework
