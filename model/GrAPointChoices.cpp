/*
 * Builds the item texts of the arrangement-point menus once, in the constructor. Each fixed list
 * comes from a literal array through `listOf`, and the gate list is the "style's" entry followed
 * by fourteen generated gate entries, so index 0 of every choice list keeps the style's own part.
 */
#include "model/GrAPointChoices.h"

#include <initializer_list>

namespace {

// Sets the capacity to the item count first, then appends the items in the given order.
Llist<std::string> listOf(std::initializer_list<const char*> items) {
    Llist<std::string> list;
    list.setCapacity(static_cast<int>(items.size()), false);
    for (const char* item : items) list.add(item);
    return list;
}

}  // namespace

GrAPointChoices::GrAPointChoices()
    : drumModes(listOf({"Normal", "Break", "Off"})),
      kickChoices(listOf({"style's", "-bar", "beat", "offbeat", "eights", "-1 + 3", "2 + 4", "1 + 3&", "1 + 2&",
                          "-ballad", "rock", "alt", "alt 2", "alt 3", "-improv 8", "improv 16"})),
      snareChoices(
          listOf({"style's", "-bar",   "beat",   "offbeat",   "eights",    "-1 + 3",    "2 + 4",      "2& + 4",
                  "2 + &4",  "2",      "3",      "4",         "-funky",    "funky 2",   "ghost",      "ghost 2",
                  "sync",    "sync 2", "sync 3", "-improv 8", "improvB 8", "improv 16", "improvB 16", "fill"})),
      snareSoundChoices(listOf({"style's", "-snare", "snare 2", "side stick", "sn + clap", "sn 2 + clap", "clap"})),
      hihatChoices(listOf({"style's", "-bar",   "beat",     "offbeat",  "eights",    "-eights+",   "eights+ 2", "dense",
                           "pairs",   "sparse", "sparse 2", "sparse 3", "-open 3&",  "open 4&",    "open",      "-ride",
                           "bell",    "& ride", "& bell",   "rides",    "two rides", "bell + ride"})),
      bassModes(listOf({"Normal", "Sustain", "Break", "Off"})),
      chordModes(listOf({"Normal", "Sustain", "Break", "Off"})),
      gateChoices(listOf({"style's"})),
      cymbalTypes(listOf({"Mute", "Crash", "Crash 2", "Splash", "Ride", "Ride 2", "Ride Bell", "China"})) {
    // Each string names the gated beats of a bar, in ascending order within groups of one, two and
    // three beats.
    for (const char* gate : {"1", "2", "3", "4", "12", "13", "14", "23", "24", "34", "123", "124", "134", "234"}) {
        const std::string name = gate;
        // A new group starts with each number of gated beats.
        const bool groupStart = name == "1" || name == "12" || name == "123";
        // "1" gives "-gate 1" and "2" gives "gate 2". With "style's" first, the list holds 15
        // entries, so a `gateChoice` indexes 0-14.
        gateChoices.add((groupStart ? "-gate " : "gate ") + name);
    }
}
