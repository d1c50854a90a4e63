// The help contexts the window's controls and dialogs carry, and the page each one opens.
#pragma once

namespace shell {

// Every control of the main window carries this context: the page about the window and its buttons.
constexpr int windowHelpContext = 3;

// The time-template dialog's controls: the page "La plantilla horaria", which describes the dialog.
constexpr int templateHelpContext = 4;

}  // namespace shell
