// The replacement journal: a small text file of the moves, paths relative to the working directory.
#include "tables/replacement_journal.h"

#include "dbf/native_file.h"

#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace tables::journal {
namespace {

constexpr std::string_view kFirstLine = "tessaro replacement journal 1";
constexpr std::string_view kLastLine = "end";
constexpr std::string_view kCommittedLine = "committed";

std::string relativeText(const std::filesystem::path& p, const std::filesystem::path& live)
{
    const std::u8string s = p.lexically_relative(live).generic_u8string();
    return std::string(s.begin(), s.end());
}

// A path read back must stay inside the working directory, whatever the file says.
std::optional<std::filesystem::path> inside(const std::filesystem::path& live, const std::string& text)
{
    const std::filesystem::path rel(std::u8string(text.begin(), text.end()));
    if (text.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return live / rel;
}

bool present(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::optional<std::uint64_t> number(const std::string& text)
{
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<Fingerprint> fingerprintOf(const std::filesystem::path& path)
{
    NativeFile in(path, NativeFile::Mode::Read);
    if (!in.isOpen()) return std::nullopt;
    Fingerprint print;
    print.hash = 14695981039346656037ull;
    std::vector<unsigned char> buffer(1 << 16);
    for (std::size_t got; (got = in.readAt(print.size, buffer.data(), buffer.size())) > 0; print.size += got)
        for (std::size_t i = 0; i < got; ++i) print.hash = (print.hash ^ buffer[i]) * 1099511628211ull;
    return print;
}

std::filesystem::path file(const std::filesystem::path& live) { return live / ".tessaro-replacement.journal"; }

std::filesystem::path partialFile(const std::filesystem::path& live) { return live / ".tessaro-replacement.journal.new"; }

bool write(const ReplacementPlan& plan, bool committed, std::error_code* cause)
{
    const std::filesystem::path& live = plan.liveDirectory;
    std::string text(kFirstLine);
    text += "\naside\t" + relativeText(plan.asideFolder, live) + "\n";
    for (const auto* moves : {&plan.moveAside, &plan.moveIn})
        for (const FileMove& m : *moves) {
            text += "move\t" + relativeText(m.from, live) + "\t" + relativeText(m.to, live);
            if (m.written) text += "\t" + std::to_string(m.written->size) + "\t" + std::to_string(m.written->hash);
            text += "\n";
        }
    if (committed) text += std::string(kCommittedLine) + "\n";
    text += std::string(kLastLine) + "\n";

    // Written under another name and renamed whole: a journal that exists is always complete.
    const std::filesystem::path partial = partialFile(live);
    bool ok;
    {
        NativeFile out(partial, NativeFile::Mode::CreateTruncate);
        ok = out.isOpen() && out.writeAt(0, text.data(), text.size()) && out.sync();
        if (!ok && cause) *cause = out.lastError();
    }
    ok = ok && renamePath(partial, file(live), cause) && syncDirectory(live, cause);
    if (!ok) {
        removeFile(partial);
        // A first journal that may not have reached the disk is withdrawn; a committed one never replaces
        // the journal the undo needs unless its rename went through.
        if (!committed) removeFile(file(live));
    }
    return ok;
}

std::optional<Contents> read(const std::filesystem::path& live)
{
    NativeFile in(file(live), NativeFile::Mode::Read);
    if (!in.isOpen()) return std::nullopt;
    const std::uint64_t size = in.size();
    if (size > (1u << 20)) return std::nullopt;  // a real journal is a few hundred bytes
    std::string text(static_cast<std::size_t>(size), '\0');
    text.resize(in.readAt(0, text.data(), text.size()));

    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kFirstLine) return std::nullopt;
    Contents contents;
    bool ended = false;
    while (std::getline(lines, line)) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(line.substr(start, tab - start));
        parts.push_back(line.substr(start));
        if (parts.size() == 1 && parts[0] == kLastLine) {
            ended = true;
            break;
        }
        if (parts.size() == 1 && parts[0] == kCommittedLine) {
            contents.committed = true;
            continue;
        }
        if (parts.size() == 2 && parts[0] == "aside") {
            const auto aside = inside(live, parts[1]);
            if (!aside) return std::nullopt;
            contents.asideFolder = *aside;
        } else if ((parts.size() == 3 || parts.size() == 5) && parts[0] == "move") {
            const auto from = inside(live, parts[1]);
            const auto to = inside(live, parts[2]);
            if (!from || !to) return std::nullopt;
            FileMove move{*from, *to};
            if (parts.size() == 5) {
                const auto size = number(parts[3]);
                const auto hash = number(parts[4]);
                if (!size || !hash) return std::nullopt;
                move.written = Fingerprint{*size, *hash};
            }
            contents.moves.push_back(std::move(move));
        } else {
            return std::nullopt;
        }
    }
    if (!ended || contents.asideFolder.empty()) return std::nullopt;
    return contents;
}

bool remove(const std::filesystem::path& live)
{
    if (!removeFile(file(live))) return false;
    // Once the name is gone the replacement is final in this run's eyes; the sync only makes it last.
    syncDirectory(live);
    return true;
}

UndoResult undoMoves(const std::vector<FileMove>& moves)
{
    // The moves were carried out in order and are undone newest first, so those carried out and not yet
    // undone are always the first few: up to the last whose file has left its source for its target.
    const auto carriedOut = [](const FileMove& m) { return present(m.to) && !present(m.from); };
    std::size_t count = moves.size();
    while (count > 0 && !carriedOut(moves[count - 1])) --count;

    UndoResult result;
    std::set<std::filesystem::path> touchedFolders;
    std::set<std::filesystem::path> keptInPlace;
    for (std::size_t i = count; i-- > 0;) {
        const FileMove& m = moves[i];
        if (!carriedOut(m)) {
            // Its source name holds a file again: going back would overwrite that file. When that file is
            // one changed since the run, leaving the old one aside is what was meant.
            if (present(m.to) && !keptInPlace.contains(m.from)) result.complete = false;
            continue;
        }
        if (m.written && fingerprintOf(m.to) != m.written) {
            // Another program (Horvane) has changed the table since the run put it there: its work wins.
            result.changedSince.push_back(m.to);
            keptInPlace.insert(m.to);
            continue;
        }
        if (!makeDirectories(m.from.parent_path()) || !renamePath(m.to, m.from)) {
            result.complete = false;
            continue;
        }
        ++result.movedBack;
        touchedFolders.insert(m.from.parent_path());
        touchedFolders.insert(m.to.parent_path());
    }
    // Best effort: the names are back either way, and a later start finds nothing left to undo.
    for (const auto& folder : touchedFolders) syncDirectory(folder);
    return result;
}

}  // namespace tables::journal

namespace tables::journal {

RedoResult redoMoves(const std::vector<FileMove>& moves)
{
    RedoResult result;
    std::set<std::filesystem::path> touchedFolders;
    for (const FileMove& m : moves) {
        if (!present(m.from) || present(m.to)) continue;  // carried out already, or its place is taken
        if (!makeDirectories(m.to.parent_path()) || !renamePath(m.from, m.to)) {
            result.complete = false;
            continue;
        }
        ++result.carriedOut;
        touchedFolders.insert(m.from.parent_path());
        touchedFolders.insert(m.to.parent_path());
    }
    for (const auto& folder : touchedFolders) syncDirectory(folder);
    return result;
}

}  // namespace tables::journal
