#pragma once

#include "ui/toolkit/DisplayScale.h"
#include "ui/toolkit/TextServices.h"

/// The desktop's clipboard and input method through SDL.
class SdlTextServices final : public TextServices, private Clipboard {
public:
    /// SDL starts with the input method on; it stays off until an editor has the keyboard,
    /// so that keys typed on the main display are not composed. Needs the video system.
    explicit SdlTextServices(const DisplayScale& scale);
    Clipboard& clipboard() override { return *this; }
    void startTextInput(const Rect& caret) override;
    void stopTextInput() override;

private:
    std::string text() override;
    void setText(const std::string& utf8) override;

    DisplayScale scale_;
};
