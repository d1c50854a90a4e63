// A folder nobody may write into for a while, root included (the immutable flag), for the tests of
// a run that meets one. Linux only.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

// Makes a folder unwritable, also for root (immutable), and gives it back afterwards.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::filesystem::path& folder) : folder_(folder)
    {
        if (geteuid() != 0) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            ok_ = true;
            return;
        }
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ok_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~UnwritableFolder()
    {
        if (fd_ >= 0) {
            int flags = 0;
            if (ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
            close(fd_);
        } else {
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
        }
    }
    bool ok() const { return ok_; }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
    bool ok_ = false;
};
