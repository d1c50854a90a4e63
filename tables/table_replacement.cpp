// The final step of an all-or-nothing run: the staged tables take the place of the live ones.
#include "tables/table_replacement.h"

#include "text/conversion_error.h"
#include "dbf/file_names.h"
#include "dbf/native_file.h"
#include "tables/replacement_journal.h"
#include "dbf/table_errors.h"
#include "text/path_text.h"
#include "text/ascii_case.h"

#include <algorithm>
#include <system_error>

namespace tables {
namespace {

bool contains(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return text::equalIgnoringAsciiCase(n, name); });
}

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

ReplacementPlan planReplacement(const std::filesystem::path& live, const std::filesystem::path& staging,
                                const std::filesystem::path& asideFolder, const std::vector<std::string>& tables,
                                const std::vector<std::string>& alsoDelete, const std::vector<std::string>& keepLiveIndex)
{
    ReplacementPlan plan;
    plan.liveDirectory = live;
    plan.asideFolder = asideFolder;
    auto moveAside = [&](const std::filesystem::path& file) {
        plan.moveAside.push_back({file, asideFolder / file.filename()});
    };
    for (const std::string& table : tables) {
        const std::string name = upper(table);
        const auto stagedDbf = findIgnoringCase(staging / (name + ".DBF"));
        if (!stagedDbf) throw text::ConversionError("No se ha preparado la tabla " + name + ".DBF");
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

void refuseHeldTables(const ReplacementPlan& plan)
{
    for (const auto& dbf : plan.mustBeFree) {
        NativeFile probe(dbf, NativeFile::Mode::Read);
        if (probe.error() == NativeFile::Error::InUse || (probe.isOpen() && !probe.tryLock(true)))
            throw errors::tableInUse(errors::displayName(dbf));
    }
}

namespace {

text::ConversionError failedReplacement(const ReplacementPlan& plan, const std::string& reason, bool restored)
{
    return text::ConversionError(
        "No se han podido reemplazar las tablas de trabajo (" + reason + "); "
        + (restored ? std::string("las tablas anteriores siguen en su sitio")
                    : "algunas tablas anteriores han quedado en la carpeta " + text::utf8Path(plan.asideFolder)
                          + " y volverán a su sitio la próxima vez que se abra el programa"));
}

std::string cannotWriteFolderOf(const ReplacementPlan& plan)
{
    return "No se puede escribir en la carpeta " + text::utf8Path(plan.liveDirectory);
}

}  // namespace

void rehearseReplacement(const ReplacementPlan& plan)
{
    refuseHeldTables(plan);
    if (plan.moveAside.empty()) return;  // no folder is made for the old files then
    std::error_code cause;
    const std::filesystem::path parent = plan.asideFolder.parent_path();
    const bool parentWasThere = std::filesystem::exists(parent, cause);
    const bool made = makeDirectories(plan.asideFolder, &cause);
    removeFile(plan.asideFolder);
    if (!parentWasThere) removeFile(parent);
    if (!made) throw failedReplacement(plan, errors::withCause(cannotWriteFolderOf(plan), cause), true);
}

void executeReplacement(const ReplacementPlan& plan)
{
    const std::filesystem::path& live = plan.liveDirectory;
    const auto failed = [&](const std::string& reason, bool restored) { return failedReplacement(plan, reason, restored); };

    // 1. Nothing moves while another program holds one of the live tables.
    refuseHeldTables(plan);
    // 2. The new tables reach the disk before any name changes, so that a power cut after the
    //    replacement cannot leave a new name over an empty file.
    //    Their fingerprints go into the journal, so that recovery knows a table changed since.
    ReplacementPlan journaled = plan;
    for (FileMove& m : journaled.moveIn) {
        {
            NativeFile staged(m.from, NativeFile::Mode::ReadWrite);
            if (!staged.isOpen() || !staged.sync())
                throw failed(errors::cannotWrite(errors::displayName(m.from), staged.lastError()).what(), true);
        }
        m.written = journal::fingerprintOf(m.from);
        if (!m.written) throw failed(errors::cannotRead(errors::displayName(m.from)).what(), true);
    }
    // 3. A folder for the old files, inside the working directory so that every move is a rename,
    //    and 4. the journal, before the first move.
    const std::string cannotWriteFolder = cannotWriteFolderOf(plan);
    std::error_code cause;
    if (!makeDirectories(plan.asideFolder, &cause)) throw failed(errors::withCause(cannotWriteFolder, cause), true);
    if (!journal::write(journaled, false, &cause)) {
        removeFile(plan.asideFolder);
        throw failed(errors::withCause(cannotWriteFolder, cause), true);
    }

    // 5. Old files aside, staged files in; the commit record is the moment the replacement is final.
    std::vector<FileMove> moves = journaled.moveAside;
    moves.insert(moves.end(), journaled.moveIn.begin(), journaled.moveIn.end());
    try {
        for (const FileMove& m : moves)
            if (!renamePath(m.from, m.to, &cause))
                throw text::ConversionError(errors::withCause(
                    "No se puede mover el archivo " + text::utf8Path(m.from) + " a " + text::utf8Path(m.to.parent_path()), cause));
        // The commit record: from here on a crash is completed at the next start, never undone, so that
        // whatever Horvane does with the new tables in between is kept.
        if (!syncDirectory(plan.asideFolder, &cause) || !syncDirectory(live, &cause))
            throw text::ConversionError(errors::withCause(cannotWriteFolder, cause));
        if (!journal::write(journaled, true, &cause)) {
            // What the disk says decides: a committed journal that reached it is completed at the next start.
            const auto onDisk = journal::read(live);
            if (!onDisk || !onDisk->committed) throw text::ConversionError(errors::withCause(cannotWriteFolder, cause));
        }
    } catch (const text::ConversionError& e) {
        // 6. Undo, newest first; whatever cannot go back stays in the aside folder, never deleted,
        //    and the journal stays so that the next start puts it back.
        const bool restored = journal::undoMoves(moves).complete;
        if (restored && journal::remove(live)) removeFile(plan.asideFolder);
        throw failed(e.what(), restored);
    }
    // Committed: the new tables are in place whether or not the journal goes now; one left behind only
    // tells the next start that there is nothing to undo.
    journal::remove(live);
    if (plan.moveAside.empty()) removeFile(plan.asideFolder);
}

}  // namespace tables
