#pragma once

#include <span>

#include "model/ConfirmRequest.h"
#include "model/GrPage.h"

/// Converts every page of a session to 3/4 (`toThreeFour`) or to 4/4. Before
/// going to 3/4 it counts the bars that 3/4 cannot hold; when there are any it
/// asks through `ask` and, on OK, deletes the second chord (and one point) in
/// each of them. False, with every page unchanged, when the user cancels.
bool convertSessionMeter(std::span<GrPage> pages, bool toThreeFour, const ConfirmRequest& ask);

/// Converts every page without asking (after a preset progression was put on
/// a page of a 3/4 session). Pages already in the target metre keep their
/// beats.
void convertAllPages(std::span<GrPage> pages, bool toThreeFour);
