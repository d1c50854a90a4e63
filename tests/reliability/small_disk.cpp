// SmallDisk over mount(2) and umount2(2).
#include "small_disk.h"

#include <random>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace reliability {

SmallDisk::SmallDisk(std::size_t bytes) : bytes_(bytes)
{
    // The random number in the folder name keeps disks created at the same time apart.
    path_ = std::filesystem::temp_directory_path() / ("small-disk-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
    const std::string options = "size=" + std::to_string(bytes_) + ",mode=0777";
    // mounted_ is set only when the effective user is root and the mount succeeds; otherwise the
    // folder stays an ordinary directory.
    mounted_ = geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files are still open. The folder is then removed, with any
    // error ignored.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool SmallDisk::makeReadOnly()
{
    const std::string options = "size=" + std::to_string(bytes_);
    return mounted_ && ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options.c_str()) == 0;
}

}  // namespace reliability
