// What a conversion asks of the person at the window: the exchange document, a message, the busy cursor.
// The window answers with Qt dialogs; tests answer with a script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// Which conversion the document is chosen for: the inbound one does not offer the result documents
// ("ResultadoHorvan*.xml") that the outbound one writes, though a typed name still reaches them.
enum class DocumentUse { Inbound, Outbound };

class Person {
public:
    virtual ~Person() = default;

    // The file dialog "Archivo XML" (filter "*.xml", default extension "xml", any typed name accepted),
    // opened at previous. The confirmed path, or nothing when the person cancelled.
    virtual std::optional<std::filesystem::path> chooseExchangeDocument(const std::filesystem::path& previous,
                                                                        DocumentUse use) = 0;

    // A plain modal message (UTF-8) with the application title and one "Aceptar" button; details,
    // when not empty, can be unfolded below it.
    virtual void tell(const std::string& text, const std::string& details = {}) = 0;

    // The error dialog of an interrupted operation; text (UTF-8) already ends in its full stop.
    virtual void showError(const std::string& text) = 0;

    // The busy cursor on or off; repeated calls with the same value change nothing.
    virtual void setBusy(bool busy) = 0;
};

// The busy cursor for the lifetime of the scope; back to the default however the scope is left.
class BusyScope {
public:
    explicit BusyScope(Person& person) : person_(person) { person_.setBusy(true); }
    ~BusyScope() { person_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Person& person_;
};

}  // namespace shell
