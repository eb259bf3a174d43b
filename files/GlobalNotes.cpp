#include "files/GlobalNotes.h"

GlobalNotes::GlobalNotes(std::string path, bool saveOnExit) : path_(std::move(path)), saveOnExit_(saveOnExit) {
    if (!path_.empty() && !loadFromFile(*this, kTag, path_)) notes.clear();
    lines.clear();
}

GlobalNotes::~GlobalNotes() {
    if (saveOnExit_) save();
}

void GlobalNotes::exchange() { textList("globalNotes", notes); }

bool GlobalNotes::save() {
    if (path_.empty()) return false;
    const bool saved = saveToFile(*this, kTag, path_);
    lines.clear();
    return saved;
}
