/*
 * Builds two tables once, on first call, and returns them by reference for the rest of the
 * program. The first maps a key and a Ctrl rule to a command, with letters given as uppercase
 * character codes. The second pairs help text with a key label for the hot key list.
 */
#include "app/HotKeys.h"

const std::vector<HotKey>& hotKeyMap() {
    using C = CommandId;
    using K = CtrlRule;
    // Several keys appear more than once. N, O and C act differently with and without Ctrl, and
    // Del with any Ctrl state is listed for both DeleteChords and DeleteArrangementPoint.
    static const std::vector<HotKey> map = {
        {HotKeyCode::escape, K::Any, C::Quit},
        {HotKeyCode::space, K::Any, C::PlayOrStop},
        {HotKeyCode::enter, K::Any, C::LoopStartOrStop},
        {HotKeyCode::home, K::Any, C::StartOrStop},
        {HotKeyCode::plus, K::Any, C::TempoUp},
        {HotKeyCode::numpadAdd, K::Any, C::TempoUp},
        {HotKeyCode::minus, K::Any, C::TempoDown},
        {HotKeyCode::numpadSubtract, K::Any, C::TempoDown},
        {HotKeyCode::up, K::Any, C::KeyShiftUp},
        {HotKeyCode::down, K::Any, C::KeyShiftDown},
        {'R', K::Any, C::CycleRepeatMode},
        {'L', K::Without, C::ToggleLoop},
        {'C', K::Without, C::ClearLoop},
        {'O', K::Without, C::PresetProgressions},
        {'P', K::Any, C::CyclePrecountMode},
        {'M', K::Any, C::Mixer},
        {'N', K::Without, C::SessionNotes},
        {'T', K::Any, C::ReferenceTones},
        {'U', K::Any, C::Mute},
        {'H', K::Any, C::History},
        {'N', K::With, C::NewSession},
        {'O', K::With, C::OpenSession},
        {'S', K::With, C::SaveSession},
        {'Z', K::With, C::Undo},
        {'Y', K::With, C::Redo},
        {'X', K::With, C::CutChords},
        {'C', K::With, C::CopyChords},
        {'V', K::With, C::PasteChords},
        {'W', K::With, C::PasteReplacingPage},
        {'A', K::With, C::SelectAllChords},
        {'E', K::With, C::StyleProgrammer},
        {HotKeyCode::del, K::Any, C::DeleteChords},
        {HotKeyCode::del, K::Any, C::DeleteArrangementPoint},
    };
    return map;
}

const std::vector<HotKeyHelp>& hotKeyHelp() {
    // The entries are shown in this order. Space appears twice because PlayOrStop both starts and
    // stops, and Esc maps to Quit.
    static const std::vector<HotKeyHelp> help = {
        {"Play from actual page", "Space"},
        {"Play from start", "Home"},
        {"Play from loop start", "Enter"},
        {"Stop", "Space"},
        {"Tempo +/-", "+/-"},
        {"Key shift +/-", "Up/Down arrows"},
        {"Select repeat mode", "R"},
        {"Activate/deactivate loop", "L"},
        {"Clear loop", "C"},
        {"Select precount mode", "P"},
        {"Show mixer", "M"},
        {"Show session notes", "N"},
        {"Show/hide reference tones", "T"},
        {"Mute", "U"},
        {"Undo", "Ctrl+Z"},
        {"Redo", "Ctrl+Y"},
        {"History", "H"},
        {"Cut chords", "Ctrl+X"},
        {"Copy chords", "Ctrl+C"},
        {"Paste chords", "Ctrl+V"},
        {"Select all chords on page", "Ctrl+A"},
        {"Delete selected chords", "Del"},
        {"Preset chord progressions", "O"},
        {"New session", "Ctrl+N"},
        {"Open session", "Ctrl+O"},
        {"Save session", "Ctrl+S"},
        {"Style Programmer", "Ctrl+E"},
        {"Close active window", "Esc"},
    };
    return help;
}
