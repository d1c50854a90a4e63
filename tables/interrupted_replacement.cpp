// Recovery at start-up: a replacement whose journal is still there did not become final and is undone;
// staging folders of runs that ended without cleaning up are removed.
#include "tables/working_tables.h"

#include "text/conversion_error.h"
#include "dbf/native_file.h"
#include "tables/replacement_journal.h"
#include "tables/table_backups.h"
#include "text/path_text.h"

#include <system_error>
#include <vector>

namespace tables {
namespace {

bool present(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::string undoJournaledReplacement(const std::filesystem::path& live)
{
    const auto contents = journal::read(live);
    if (!contents) {
        // A journal is renamed into place only once written whole, so this one was damaged on the disk
        // and its moves are unknown. The old tables of that run, if any, are in its dated folder.
        if (!journal::remove(live)) throw text::ConversionError("No se puede escribir en la carpeta " + text::utf8Path(live));
        return "Una conversión anterior no terminó y su registro está dañado; revise las tablas de trabajo (las "
               "anteriores a ella pueden estar en la carpeta "
            + text::utf8Path(backups::root(live)) + ")";
    }
    if (contents->committed) {
        // Every move had been made: the replacement is completed, never undone, so that what Horvane
        // has done with the new tables since is kept.
        const journal::RedoResult redo = journal::redoMoves(contents->moves);
        if (!redo.complete || !journal::remove(live))
            throw text::ConversionError("No se puede escribir en la carpeta " + text::utf8Path(live));
        std::error_code ec;
        if (std::filesystem::is_directory(contents->asideFolder, ec) && !std::filesystem::is_empty(contents->asideFolder, ec))
            backups::recordAsNewest(contents->asideFolder);
        else
            removeFile(contents->asideFolder);
        return {};
    }
    const journal::UndoResult undo = journal::undoMoves(contents->moves);
    if (!undo.complete)
        throw text::ConversionError(
            "Una conversión anterior se interrumpió mientras reemplazaba las tablas de trabajo y no se han podido "
            "devolver todas a su sitio; las tablas anteriores están en la carpeta "
            + text::utf8Path(contents->asideFolder));
    if (!journal::remove(live)) throw text::ConversionError("No se puede escribir en la carpeta " + text::utf8Path(live));
    removeFile(contents->asideFolder);  // when empty
    if (!undo.changedSince.empty()) {
        std::string names;
        for (const auto& file : undo.changedSince) names += (names.empty() ? "" : ", ") + text::utf8Path(file.filename());
        return "Una conversión anterior se interrumpió mientras reemplazaba las tablas de trabajo; se han devuelto "
               "a su sitio las tablas que había antes de ella, salvo " + names
            + ", que otro programa ha cambiado después y se ha dejado como está (la anterior está en la carpeta "
            + text::utf8Path(contents->asideFolder) + ")";
    }
    if (undo.movedBack == 0) return {};
    return "Una conversión anterior se interrumpió mientras reemplazaba las tablas de trabajo; se han devuelto a "
           "su sitio las tablas que había antes de ella";
}

}  // namespace

std::string recoverInterruptedReplacement(const RunLock& lock)
{
    const std::filesystem::path& live = lock.directory();
    std::error_code ec;
    if (!std::filesystem::is_directory(live, ec)) return {};
    // Moving tables into a linked folder, or pruning it, would reach whatever it points to.
    if (std::filesystem::is_symlink(backups::root(live), ec))
        throw text::ConversionError("La carpeta " + text::utf8Path(backups::root(live))
                                        + " es un enlace y no se sigue; cámbiela por una carpeta y vuelva a intentarlo");

    // Never renamed into place, so no move had begun.
    removeFile(journal::partialFile(live));
    std::string note;
    if (present(journal::file(live))) note = undoJournaledReplacement(live);

    // With the lock held no other run is alive here, so every staging folder is a leftover.
    std::vector<std::filesystem::path> leftovers;
    for (std::filesystem::directory_iterator it(live, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(".tessaro-staging-")) leftovers.push_back(it->path());
    for (const auto& folder : leftovers) removeTree(folder);
    // Folders made for the old tables of a run that then moved none there.
    std::vector<std::filesystem::path> runFolders;
    for (std::filesystem::directory_iterator it(backups::root(live), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && std::filesystem::is_empty(it->path(), ec)) runFolders.push_back(it->path());
    for (const auto& folder : runFolders) removeFile(folder);
    backups::removeRootIfEmpty(live);
    return note;
}

std::string recoverInterruptedReplacement(const std::filesystem::path& directory)
{
    const std::optional<RunLock> lock = RunLock::tryAcquire(directory);
    if (!lock) return {};
    return recoverInterruptedReplacement(*lock);
}

}  // namespace tables
