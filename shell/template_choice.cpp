// The window's time-template chooser.
#include "shell/template_choice.h"

#include "profiles/conversion_error.h"

namespace shell {
namespace {

// Stands in for the time-template dialog until the program has it: a document with several
// templates ends the run with a clear message and leaves the working tables as they were.
class UnavailableTemplateChooser : public inbound::TemplateChooser {
public:
    std::string chooseTemplate(const std::filesystem::path&) override
    {
        throw profiles::ConversionError("La elección de la plantilla horaria aún no está disponible");
    }
};

}  // namespace

std::unique_ptr<inbound::TemplateChooser> makeTemplateChooser(QWidget*)
{
    return std::make_unique<UnavailableTemplateChooser>();
}

}  // namespace shell
