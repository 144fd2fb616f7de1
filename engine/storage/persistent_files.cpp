/*
 * Implements whole-file access on POSIX descriptors, so that partial writes, interrupted calls and
 * flushing to disk are handled explicitly. WriteAllText fills and flushes a temporary file, closes
 * it, renames it and then flushes the folder, and the order of these steps is what protects the
 * old contents. The data path and the count of simulated crashes are process-wide statics.
 * EnsureWritable hands its reason to the caller, while failed reads, writes and deletes go to the
 * log.
 */
#include "engine/storage/persistent_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// An empty string means that no path has been chosen yet; dataPath then fills in the default.
std::string& CurrentDataPath() {
    static std::string path;
    return path;
}

std::atomic<int>& StopBeforeRename() {
    static std::atomic<int> stop{0};
    return stop;
}

// Takes one of the writes the test hook stops; false when none is left.
bool TakeStoppedWrite() {
    int left = StopBeforeRename().load();
    // A failed exchange reloads left with the current count, so concurrent writers each take a
    // different stop and the count never drops below zero. From 2, two calls return true and the
    // third returns false.
    while (left > 0)
        if (StopBeforeRename().compare_exchange_weak(left, left - 1)) return true;
    return false;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

void ReportWrite(const std::string& path, const std::string& reason) {
    Log::Error("Cannot write file '" + path + "': " + reason);
}

// Closes the descriptor when the scope ends, whatever path it takes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over so that the caller can check the result of close. The destructor
    // then sees -1 and does not close the same number again, which might by then belong to another
    // open file.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

bool WriteFully(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    // One write may accept fewer bytes than asked: if 4 of 10 are taken, the next pass sends the
    // remaining 6. An interrupted call is repeated, and empty text succeeds without a write.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

std::string ParentFolder(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.json" has no parent part, so the current folder stands in for it.
    return parent.empty() ? std::string(".") : parent;
}

}  // namespace

const std::string& PersistentData::dataPath() {
    std::string& path = CurrentDataPath();
    // The default is stored on first use, so later changes to the environment have no effect until
    // the path is set to empty again. Callers get a reference to the shared string and see later
    // changes to it.
    if (path.empty()) path = DefaultDataPath();
    return path;
}

void PersistentData::SetDataPath(std::string path) {
    CurrentDataPath() = std::move(path);
}

std::string PersistentData::DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, because its meaning would change with the working
    // directory.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tovarin";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/tovarin";
    return "tovarin-data";
}

bool PersistentData::EnsureWritable(const std::string& folder, std::string& reason) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    std::error_code probe;
    // This test decides, not the creation error, so a folder that already existed passes. The
    // creation error only supplies the reason when there is one.
    if (!std::filesystem::is_directory(folder, probe)) {
        reason = made ? made.message() : std::string("it is not a folder");
        return false;
    }
    const std::string check = folder + "/.write-check";
    FileDescriptor fd(::open(check.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        reason = "cannot create a file there: " + ErrnoText(errno);
        return false;
    }
    bool written = WriteFully(fd.get(), "check") && ::fsync(fd.get()) == 0;
    // Saved at once because the close and unlink below may overwrite errno.
    int error = errno;
    // Close can report a delayed write error. It counts only if the earlier steps succeeded, so
    // that the first cause is the one reported.
    if (::close(fd.Release()) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(check.c_str());
        reason = "cannot write a file there: " + ErrnoText(error);
        return false;
    }
    if (::unlink(check.c_str()) != 0) {
        reason = "cannot remove a file there: " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool File::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> File::ReadAllText(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        Log::Error("Cannot read file '" + path + "': " + ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder for reading succeeds, so this is where it is turned away. Checking the
    // descriptor rather than the path tests the very file that will be read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Error("Cannot read file '" + path + "': not a regular file");
        return std::nullopt;
    }
    std::string text;
    // The size is only a hint for the allocation; the loop reads until the end, even if the file
    // has grown since.
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot read file '" + path + "': " + ErrnoText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

bool File::WriteAllText(const std::string& path, std::string_view text) {
    // Staying in the same folder normally keeps both names on one file system, which rename
    // requires.
    const std::string temporary = path + ".tmp";
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        ReportWrite(path, ErrnoText(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (!WriteFully(fd.get(), text) || ::fsync(fd.get()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        ReportWrite(path, ErrnoText(error));
        return false;
    }
    // A late error from close is caught while the old file is still in place.
    if (::close(fd.Release()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        ReportWrite(path, ErrnoText(error));
        return false;
    }
    if (TakeStoppedWrite()) return false;  // simulated crash: the temporary file stays
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        ReportWrite(path, ErrnoText(error));
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the write.
    FileDescriptor folder(::open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
}

bool File::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("Cannot delete file '" + path + "': " + ErrnoText(errno));
    return false;
}

void File::StopNextWriteBeforeRename(int writes) {
    // Replaces the count rather than adding to it, so 0 cancels any stops still pending.
    StopBeforeRename() = writes;
}

bool Directory::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool Directory::CreateDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code probe;
    // As in EnsureWritable, the state afterwards counts: an existing folder gives true, and a
    // regular file at the path gives false.
    if (std::filesystem::is_directory(path, probe)) return true;
    Log::Error("Cannot create directory '" + path +
               "': " + (ec ? ec.message() : std::string("not a directory")));
    return false;
}

}  // namespace engine
