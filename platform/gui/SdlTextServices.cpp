#include "platform/gui/SdlTextServices.h"

#include <SDL.h>

SdlTextServices::SdlTextServices(const DisplayScale& scale) : scale_(scale) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

std::string SdlTextServices::text() {
    if (!SDL_HasClipboardText()) return "";
    char* raw = SDL_GetClipboardText();
    std::string out = raw ? raw : "";
    SDL_free(raw);
    return out;
}

void SdlTextServices::setText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlTextServices::startTextInput(const Rect& caret) {
    // The window shows the image enlarged by the display scale.
    SDL_Rect r{scale_.toScreen(caret.left), scale_.toScreen(caret.top), scale_.toScreen(caret.width()),
               scale_.toScreen(caret.height())};
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlTextServices::stopTextInput() {
    // Keys go on arriving; only the input method's composing stops.
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}
