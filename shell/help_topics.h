// The help contexts the window's controls and dialogs carry, and the page each one opens.
#pragma once

namespace shell {

// Every control of the main window and of the time-template dialog carries this context: the page
// about the window and its buttons.
constexpr int windowHelpContext = 3;

}  // namespace shell
