/*
 * Loads the notes when constructed, maps them to the "globalNotes" text list in exchange, and
 * writes them from save, which the destructor calls when saveOnExit is set.
 */
#include "files/GlobalNotes.h"

GlobalNotes::GlobalNotes(std::string path, bool saveOnExit) : path_(std::move(path)), saveOnExit_(saveOnExit) {
    if (!loadSettingsFile(*this, kTag, path_, damaged)) notes.clear();
}

GlobalNotes::~GlobalNotes() {
    if (saveOnExit_) save();
}

void GlobalNotes::exchange() { textList("globalNotes", notes); }

bool GlobalNotes::save() {
    if (path_.empty() || damaged.leftInPlace) return false;
    const bool saved = saveToFile(*this, kTag, path_);
    lines.clear();
    return saved;
}
