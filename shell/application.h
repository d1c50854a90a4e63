// Start-up and the message loop of the converter, shared by both programs.
#pragma once

#include "profiles/profile.h"

#include <QApplication>

#include <string>
#include <vector>

namespace shell {

// Loads Qt's Spanish translations, so that Qt's own dialogs speak Spanish. False when they are missing.
bool installSpanishTranslations(QApplication& app);

// Start-up after the application object exists: the profile's title, the main window created with the
// command line (arguments after the program name, as given), the message loop. Ends when the main
// window has closed; returns the exit code.
int runApplication(QApplication& app, const profiles::Profile& profile, const std::vector<std::string>& arguments);

}  // namespace shell
