// Dated backup folders of replaced tables, and keeping only the last few.
#include "tables/table_backups.h"

#include "dbf/native_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace tables::backups {
namespace {

constexpr std::size_t kStampLength = 19;  // 2025-03-14_10-22-05

std::string stampNow(std::time_t offsetSeconds = 0)
{
    const std::time_t now = std::time(nullptr) + offsetSeconds;
    const std::tm* local = std::localtime(&now);
    char text[96] = "0000-00-00_00-00-00";  // room for any int, as the compiler counts
    if (local != nullptr)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", local->tm_year + 1900, local->tm_mon + 1,
                      local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    return text;
}

// The stamp and the number after it (1 when there is none) of a run folder's name.
std::optional<std::pair<std::string, unsigned long>> runFolderKey(const std::string& name)
{
    if (name.size() < kStampLength) return std::nullopt;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = name[i];
        const bool separator = i == 4 || i == 7 || i == 13 || i == 16;
        if (separator ? c != '-' : i == 10 ? c != '_' : (c < '0' || c > '9')) return std::nullopt;
    }
    if (name.size() == kStampLength) return std::pair{name, 1ul};
    const std::string suffix = name.substr(kStampLength);
    if (suffix.size() < 2 || suffix.size() > 6 || suffix[0] != '_'
        || !std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::pair{name.substr(0, kStampLength), std::stoul(suffix.substr(1))};
}

// The creation order of a run folder, in a small file inside it; 0 when it has none (an older folder).
constexpr const char* kOrderFile = ".tessaro-run-order";

// A run a minute for twenty years stays below this; a larger number was not written by a run, and
// believing it would make one copy the newest for ever.
constexpr unsigned long kHighestPlausibleOrder = 10000000ul;

// The recorded order, or 0 when there is none or it cannot be right (not a number, implausibly large).
unsigned long recordedOrder(const std::filesystem::path& runFolder)
{
    NativeFile in(runFolder / kOrderFile, NativeFile::Mode::Read);
    if (!in.isOpen()) return 0;
    char text[24] = {};
    const std::size_t n = in.readAt(0, text, sizeof text - 1);
    std::size_t digits = 0;
    unsigned long order = 0;
    for (; digits < n && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        order = order * 10 + static_cast<unsigned long>(text[digits] - '0');
        if (order > kHighestPlausibleOrder) return 0;
    }
    const bool endsWell = digits == n || text[digits] == '\n' || text[digits] == '\r';
    return digits > 0 && endsWell ? order : 0;
}

// Runs in the order of the date and time in their names, as the person reads them; the recorded order
// only decides between runs of the same second, and the name's number after it. A date after tomorrow
// cannot be right (a clock set ahead, then put right): such folders count as older than every other,
// or they would stay the newest, and every new run's copy would be pruned first.
struct RunFolder {
    bool plausibleDate;
    unsigned long order;
    std::pair<std::string, unsigned long> nameKey;
    std::filesystem::path path;
    bool operator<(const RunFolder& o) const
    {
        return std::tie(plausibleDate, nameKey.first, order, nameKey.second)
             < std::tie(o.plausibleDate, o.nameKey.first, o.order, o.nameKey.second);
    }
};

std::vector<RunFolder> runFolders(const std::filesystem::path& live)
{
    std::vector<RunFolder> runs;
    const std::string tomorrow = stampNow(24 * 60 * 60);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root(live), ec), end; !ec && it != end; it.increment(ec)) {
        // A link is never a run folder of ours: removing it could reach what it points to.
        if (it->is_symlink(ec) || !it->is_directory(ec)) continue;
        if (const auto key = runFolderKey(it->path().filename().string()))
            runs.push_back({key->first <= tomorrow, recordedOrder(it->path()), *key, it->path()});
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

}  // namespace

std::filesystem::path root(const std::filesystem::path& live) { return live / "Tablas anteriores"; }

void removeRootIfEmpty(const std::filesystem::path& live)
{
    std::error_code ec;
    const std::filesystem::path folder = root(live);
    if (!std::filesystem::is_symlink(folder, ec) && std::filesystem::is_directory(folder, ec)) removeFile(folder);
}

std::filesystem::path newFolder(const std::filesystem::path& live)
{
    // Numbered after the highest of the same second, never reusing a pruned name, so names keep the runs' order.
    const std::string stamp = stampNow();
    unsigned long highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root(live), ec), end; !ec && it != end; it.increment(ec)) {
        const auto key = runFolderKey(it->path().filename().string());
        if (key && key->first == stamp) highest = std::max(highest, key->second);
    }
    return root(live) / (highest == 0 ? stamp : stamp + "_" + std::to_string(highest + 1));
}

std::vector<std::filesystem::path> newestFirst(const std::filesystem::path& live)
{
    std::vector<std::filesystem::path> folders;
    const std::vector<RunFolder> runs = runFolders(live);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) folders.push_back(it->path);
    return folders;
}

void recordAsNewest(const std::filesystem::path& runFolder)
{
    unsigned long highest = 0;
    for (const RunFolder& run : runFolders(runFolder.parent_path().parent_path()))
        if (run.path != runFolder) highest = std::max(highest, run.order);
    const std::string text = std::to_string(highest + 1) + "\n";
    NativeFile out(runFolder / kOrderFile, NativeFile::Mode::CreateTruncate, NativeFile::Links::Refuse);
    // Without the record the folder counts as older than the recorded ones; prune keeps it this time.
    if (out.isOpen()) out.writeAt(0, text.data(), text.size());
}

void prune(const std::filesystem::path& live, const std::vector<std::filesystem::path>& alwaysKept, std::size_t keep)
{
    std::vector<RunFolder> runs = runFolders(live);
    const std::size_t before = runs.size();
    std::erase_if(runs, [&](const RunFolder& r) {
        return std::find(alwaysKept.begin(), alwaysKept.end(), r.path) != alwaysKept.end();
    });
    keep -= std::min(keep, before - runs.size());  // the folders always kept are among those kept
    if (runs.size() <= keep) return;
    // Old copies that cannot be removed now go at a later run.
    for (std::size_t i = 0; i + keep < runs.size(); ++i) removeTree(runs[i].path);
}

}  // namespace tables::backups
