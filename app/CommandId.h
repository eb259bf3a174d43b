#pragma once

/// Every action a user can take on the main window. Menus, hot keys, the
/// display's buttons and selector panels all end in one of these.
// clang-format off
enum class CommandId {
    // Session and windows
    NewSession, OpenSession, OpenSamples, RecentFiles, OpenRecent, SaveSession, SaveAs, ExportMidi,
    ExportChordText, SessionNotes, SessionLinks, OpenSessionLink, GlobalNotes, Quit, Mixer, ReferenceTones, History,
    PresetProgressions,
    // Undo and chords
    Undo, Redo, CutChords, CopyChords, PasteChords, PasteReplacingPage, SelectAllChords, DeleteChords,
    DeleteArrangementPoint, AddChord, InsertChord, SplitChord, ChangeChord, TransposeAll, TransposeSelected,
    EditChord, ResizeChord, MoveChords, CopyChordsTo, PasteOnLeft, PasteOnRight, PasteAtEnd,
    // Pages and sequence
    ClearPage, ToggleBars, AddPageToSequence, InsertPageIntoSequence, DeletePageFromSequence, ChangePageSlot,
    CutPageContent, CopyPageContent, PastePageContent, EditSequenceText, ClearSequence, SelectSlot, ChangePage,
    // Music settings
    SetStyle, SelectTempo, TempoUp, TempoDown, AdjustTempo, ResetTempo, SetKeyShift, FlatNotes, SharpNotes,
    KeyShiftUp, KeyShiftDown, ResetKeyShift, AdjustVolume, MasterVolume, Mute, ResetVolumeLevels,
    CycleRepeatMode, RepeatAll, RepeatPage, RepeatOff, CyclePrecountMode, SetTransposingInstrument,
    // Transport and loop
    PlayOrStop, PlayFromActualPage, StartOrStop, PlayFromStart, LoopStartOrStop, PlayFromLoopStart, Stop,
    ToggleLoop, ClearLoop, LoopFromThisBar, LoopToThisBar, SetLoopRegion, LoopHelp,
    // Arrangement points
    AddArrangementPoint, EditArrangementPoint, CutArrangementPoint, CopyArrangementPoint, PasteArrangementPoint,
    ArrangementPreset, OpenArrangementPoint, MoveArrangementPoint, CopyArrangementPointTo, ArrangementPointHelp,
    StyleSelectorHelp,
    // Dialogs of the Play and Options menus
    FadeOut, Accompaniment, ChordVoicing, Precount, VisualTranspose, ChordAudition, ChordSymbols, Output,
    NoteVisualizer, VisualizerFullPiano, VisualizerCompact, VisualizerSplitKeyboard, VisualizerSplitNotes,
    VisualizerMatrix, VisualizerOptions, ShowChordNotesInSelector, ShowActualTotalTime, ShowBarNumbers, MoreOptions, StyleProgrammer,
    // Help
    Help, HotKeys, SoundTest, OutOfTune, About, WebsiteHeading, WebsiteHome, WebsiteVideos, WebsiteSupport,
    CheckForUpdates,
    Count
};
// clang-format on

/// What a command acts on, where it needs more than the session: a chord or
/// slot index, a bar, a position, a value chosen in a selector.
struct CommandArgs {
    /// Chord index, slot, bar, link or list entry; -1 for "the current one".
    int index = -1;
    /// A second whole number: a page, a style, a key shift, a mode, an edit kind.
    int value = 0;
    /// A fader position 0..1, or a third number.
    double amount = 0.0;

    bool operator==(const CommandArgs&) const = default;
};

/// The edits of the chord selector.
// clang-format off
enum class ChordEdit { SetRoot, SetBass, RaiseBassOctave, LowerBassOctave, SetType, RaiseInversion, LowerInversion,
                       HideBassSelector, ShowBassSelector, SetBassToRoot };
// clang-format on

/// The edits of the arrangement-point panel: `value` of the arguments.
// clang-format off
enum class PointEdit { DrumsMode, BassMode, ChordsMode, Kick, Snare, Hihat, Perc, LayerA, LayerB, LayerC,
                       ArrangeModifier, CymbalModifier, CymbalType, KickChoice, SnareChoice, SnareSoundChoice,
                       HihatChoice, GateChoice };
// clang-format on

/// The faders of the three parts.
enum class MixPart { Drums, Bass, Chords };
