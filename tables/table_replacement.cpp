// The final step of an all-or-nothing run: the staged tables take the place of the live ones.
#include "tables/table_replacement.h"

#include "profiles/conversion_error.h"
#include "tables/file_names.h"
#include "tables/native_file.h"
#include "tables/table_errors.h"

#include <algorithm>
#include <system_error>

namespace tables {
namespace {

bool contains(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return equalsIgnoringCase(n, name); });
}

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string utf8(const std::filesystem::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

ReplacementPlan planReplacement(const std::filesystem::path& live, const std::filesystem::path& staging,
                                const std::filesystem::path& asideFolder, const std::vector<std::string>& tables,
                                const std::vector<std::string>& alsoDelete, const std::vector<std::string>& keepLiveIndex)
{
    ReplacementPlan plan;
    plan.asideFolder = asideFolder;
    auto moveAside = [&](const std::filesystem::path& file) {
        plan.moveAside.push_back({file, asideFolder / file.filename()});
    };
    for (const std::string& table : tables) {
        const std::string name = upper(table);
        const auto stagedDbf = findIgnoringCase(staging / (name + ".DBF"));
        if (!stagedDbf) throw profiles::ConversionError("No se ha preparado la tabla " + name + ".DBF");
        const auto stagedMdx = findIgnoringCase(staging / (name + ".MDX"));
        for (const auto& dbf : findAllIgnoringCase(live / (name + ".DBF"))) {
            plan.mustBeFree.push_back(dbf);
            moveAside(dbf);
        }
        if (stagedMdx || !contains(keepLiveIndex, name))
            for (const auto& mdx : findAllIgnoringCase(live / (name + ".MDX"))) moveAside(mdx);
        plan.moveIn.push_back({*stagedDbf, live / (name + ".DBF")});
        if (stagedMdx) plan.moveIn.push_back({*stagedMdx, live / (name + ".MDX")});
    }
    for (const std::string& table : alsoDelete) {
        for (const auto& dbf : findAllIgnoringCase(live / (upper(table) + ".DBF"))) {
            plan.mustBeFree.push_back(dbf);
            moveAside(dbf);
        }
    }
    return plan;
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) throw profiles::ConversionError("No se puede mover el archivo " + utf8(from) + " a " + utf8(to.parent_path()));
}

void executeReplacement(const ReplacementPlan& plan, const MoveFileFunction& move)
{
    // 1. Nothing moves while another program holds one of the live tables.
    for (const auto& dbf : plan.mustBeFree) {
        NativeFile probe(dbf, NativeFile::Mode::Read);
        if (probe.isOpen() && !probe.tryLock(true)) throw errors::tableInUse(errors::displayName(dbf));
    }
    // 2. A folder for the old files, inside the working directory so that every move is a rename.
    std::error_code ec;
    std::filesystem::create_directories(plan.asideFolder, ec);
    if (ec) throw profiles::ConversionError("No se puede escribir en la carpeta " + utf8(plan.asideFolder.parent_path()));

    // 3. Old files aside, then 4. staged files in; every finished move is remembered so it can be undone.
    std::vector<const FileMove*> done;
    try {
        for (const FileMove& m : plan.moveAside) {
            move(m.from, m.to);
            done.push_back(&m);
        }
        for (const FileMove& m : plan.moveIn) {
            move(m.from, m.to);
            done.push_back(&m);
        }
    } catch (const profiles::ConversionError& e) {
        // 5. Undo in reverse order; whatever cannot go back stays in the aside folder, never deleted.
        bool restored = true;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            try {
                move((*it)->to, (*it)->from);
            } catch (const profiles::ConversionError&) {
                restored = false;
            }
        }
        if (restored) std::filesystem::remove_all(plan.asideFolder, ec);
        throw profiles::ConversionError(
            std::string("No se han podido reemplazar las tablas de trabajo (") + e.what() + "); "
            + (restored ? "las tablas anteriores siguen en su sitio"
                        : "algunas tablas anteriores han quedado en la carpeta " + utf8(plan.asideFolder)));
    }
    // 6. The old files go only once every new one is in place.
    std::filesystem::remove_all(plan.asideFolder, ec);
}

}  // namespace tables
