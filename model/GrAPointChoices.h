#pragma once

#include <string>

#include "common/Llist.h"

/// The item texts of the arrangement-point menus. A text that begins with "-"
/// starts a new group (the menu draws a separator above it); "style's" keeps
/// the style's own part.
class GrAPointChoices {
public:
    GrAPointChoices();

    Llist<std::string> drumModes;
    Llist<std::string> kickChoices;
    Llist<std::string> snareChoices;
    Llist<std::string> snareSoundChoices;
    Llist<std::string> hihatChoices;
    Llist<std::string> bassModes;
    Llist<std::string> chordModes;
    Llist<std::string> gateChoices;
    Llist<std::string> cymbalTypes;
};
