#include "ui/MessageBoxes.h"

PromptAnswer MessageBoxes::answerFor(PromptButtons buttons, int index) {
    switch (buttons) {
        case PromptButtons::ok: return PromptAnswer::ok;  // Esc on a report still only acknowledges it
        case PromptButtons::okCancel: return index == 0 ? PromptAnswer::ok : PromptAnswer::cancel;
        case PromptButtons::yesNo:
            // Esc on a yes/no question is the safe "No".
            return index == 0 ? PromptAnswer::yes : PromptAnswer::no;
        case PromptButtons::yesNoCancel:
            return index == 0 ? PromptAnswer::yes : index == 1 ? PromptAnswer::no : PromptAnswer::cancel;
    }
    return PromptAnswer::cancel;
}

PromptAnswer MessageBoxes::ask(const Prompt& prompt) {
    // A question asked while the box is open (a report from inside a flow
    // that is itself waiting on it) cannot share the window: the safe answer.
    if (box_.visible()) {
        return prompt.buttons == PromptButtons::ok      ? PromptAnswer::ok
               : prompt.buttons == PromptButtons::yesNo ? PromptAnswer::no
                                                        : PromptAnswer::cancel;
    }
    if (theme) box_.setTheme(theme());
    const bool yesNo = prompt.buttons == PromptButtons::yesNo || prompt.buttons == PromptButtons::yesNoCancel;
    const bool withCancel = prompt.buttons == PromptButtons::okCancel || prompt.buttons == PromptButtons::yesNoCancel;
    return answerFor(prompt.buttons, box_.messageBox(prompt.lines, prompt.title, withCancel, yesNo));
}
