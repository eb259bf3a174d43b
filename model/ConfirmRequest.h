#pragma once

#include <functional>
#include <string>

#include "common/Llist.h"

/// How the model asks the user a question without showing a window itself:
/// it passes the message lines and whether a Cancel button is offered, and
/// the answer is true for OK. With `withCancel` false the message only
/// informs and the answer is ignored. The window shows a message box; the
/// command line answers on its own. An empty function answers OK.
using ConfirmRequest = std::function<bool(const Llist<std::string>& lines, bool withCancel)>;

/// Asks through `request`, treating an empty function as OK.
inline bool askUser(const ConfirmRequest& request, const Llist<std::string>& lines, bool withCancel) {
    return request ? request(lines, withCancel) : true;
}
