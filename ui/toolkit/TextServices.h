#pragma once

#include "ui/toolkit/Clipboard.h"
#include "ui/toolkit/Rect.h"

/// What text editors need from the desktop: its clipboard, and its input
/// method, which composes text (accents, Asian scripts) near the caret.
class TextServices {
public:
    virtual ~TextServices() = default;
    virtual Clipboard& clipboard() = 0;
    /// An editor took the keyboard: the input method composes for it, its
    /// candidate list placed by `caret` (window image coordinates).
    virtual void startTextInput(const Rect& caret) = 0;
    virtual void stopTextInput() = 0;
};

/// Text services of the program's own, for tests and runs without a desktop.
class LocalTextServices final : public TextServices {
public:
    Clipboard& clipboard() override { return clipboard_; }
    void startTextInput(const Rect& caretArea) override {
        active = true;
        caret = caretArea;
    }
    void stopTextInput() override { active = false; }

    bool active = false;
    Rect caret = Rect::none();

private:
    LocalClipboard clipboard_;
};
