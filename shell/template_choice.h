// How the window lets the inbound run ask for the time template.
#pragma once

#include "inbound/inbound_conversion.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace shell {

// Makes the chooser for one inbound run; it should open its dialog only when asked to choose.
using TemplateChooserFactory = std::function<std::unique_ptr<inbound::TemplateChooser>(QWidget* parent)>;

// The window's chooser: the time-template dialog, parented to the main window.
std::unique_ptr<inbound::TemplateChooser> makeTemplateChooser(QWidget* parent);

}  // namespace shell
