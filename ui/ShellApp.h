#pragma once

#include <string>

#include "common/LoopPass.h"

#include "ui/MenuContents.h"
#include "ui/StartupNotice.h"

class AppCommands;
class Grooveloom;

/// What the main window needs from the application object: the narrow seam
/// between the window shell and the engine that runs headless.
class ShellApp {
public:
    virtual ~ShellApp() = default;

    /// The start-up routine's engine steps (MIDI output, channels, tuning,
    /// style, new session, the session named on the command line). Runs once.
    virtual void startUp() = 0;
    /// The program's loop pass; the main window attaches its input and
    /// drawing to it and runs it.
    virtual LoopPass& loop() = 0;
    virtual void playbackStep() = 0;
    virtual bool transportRunning() const = 0;
    /// Space: play from the actual page, or stop.
    virtual void togglePlay() = 0;
    /// The transport's play commands. Called while stopped they start (after
    /// the precount); called while running they stop, so a menu that wants a
    /// restart stops first with togglePlay. A shell without a song position
    /// (an idle test shell) may keep these defaults.
    virtual void playFromActualPage() { togglePlay(); }
    virtual void playFromStart() {}
    virtual void playFromLoopStart() {}
    /// The save-changes question; true when it is fine to go on (saved, or
    /// changes discarded), false when the user cancelled.
    virtual bool confirmDiscard() = 0;
    virtual bool wideModel() const = 0;
    virtual NoticeSettings noticeSettings() const = 0;
    /// The display text colour as a packed colour.
    virtual int displayTextColour() const = 0;
    /// What the menus show.
    virtual MenuState menuState() const = 0;
    /// A menu item the shell does not handle itself; false when nothing
    /// is wired to it yet.
    virtual bool menuCommand(const MenuEntry& entry) = 0;
    /// The session's name for the caption line, "" for a new session.
    virtual std::string sessionName() const = 0;
    /// The application object whose session the display shows; null for a
    /// shell without one (the display then draws only its frame).
    virtual Grooveloom* engine() { return nullptr; }
    /// The command table every menu item and hot key runs through; null
    /// for shells that only show the window (tests).
    virtual AppCommands* commandTable() { return nullptr; }
    /// The main window's faders changed the session mix: other windows
    /// showing it (the mixer) follow.
    virtual void mixChanged() {}
};
