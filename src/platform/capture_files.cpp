/*
 * Turns a path into a source of bytes that can also be read as a zip archive. The path is checked
 * first, and a failed check ends in a source that carries the reason. Otherwise the source gets
 * two functions: one reads the open descriptor, the other opens the archive by path when a member
 * is first asked for and returns that member with a reading function of its own. The handles sit
 * in shared objects captured by these functions, so each is released with its last user.
 */
#include "platform/capture_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace acbus {
namespace {

// The functions of the zip library, loaded at the first session file.
struct ZipLibrary {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_fopen) fopen = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_file_get_error) file_get_error = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
};

template <class Function>
bool load(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The library, or none where it cannot be loaded.
const ZipLibrary* zip_library() {
    // Runs once, at the first call, and the outcome is kept: after a failed load later calls get
    // null without another try. The handle stays open, which keeps the function pointers valid.
    static const std::optional<ZipLibrary> library = []() -> std::optional<ZipLibrary> {
        void* handle = nullptr;
        for (const char* name : {ACBUS_LIBZIP, "libzip.so.4", "libzip.so"})
            if (!handle) handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return std::nullopt;
        ZipLibrary zip;
        if (load(handle, "zip_open", zip.open) && load(handle, "zip_fopen", zip.fopen) &&
            load(handle, "zip_fread", zip.fread) && load(handle, "zip_fclose", zip.fclose) &&
            load(handle, "zip_discard", zip.discard) &&
            load(handle, "zip_file_get_error", zip.file_get_error) &&
            load(handle, "zip_error_strerror", zip.error_strerror) &&
            load(handle, "zip_error_init_with_code", zip.error_init_with_code) &&
            load(handle, "zip_error_fini", zip.error_fini))
            return zip;
        return std::nullopt;
    }();
    return library ? &*library : nullptr;
}

CaptureSource refused(std::string reason) {
    CaptureSource source;
    source.failure = std::move(reason);
    return source;
}

// Null means a regular file, so a caller can test and fetch the reason in one condition.
const char* not_regular(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "is a directory, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    return "is not a regular file";
}

// The descriptor is shared by the copies of the reading function and closed
// with the last of them.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) close(fd);
    }
};

struct OpenArchive {
    zip_t* archive = nullptr;
    ~OpenArchive() {
        if (archive) zip_library()->discard(archive);
    }
};

struct OpenMember {
    std::shared_ptr<OpenArchive> archive;  // held while the member is read
    zip_file_t* file = nullptr;
    // The body runs before the `archive` field is released, so the member is closed while its
    // archive still exists.
    ~OpenMember() {
        if (file) zip_library()->fclose(file);
    }
};

std::string zip_error_text(int code) {
    const ZipLibrary& zip = *zip_library();
    zip_error_t error;
    zip.error_init_with_code(&error, code);
    // The text belongs to `error`, so it is copied before `error_fini` releases it.
    std::string text = zip.error_strerror(&error);
    zip.error_fini(&error);
    return text;
}

ZipMember member_of(const std::string& path, std::shared_ptr<OpenArchive>& archive,
                    const std::string& name) {
    ZipMember member;
    const ZipLibrary* zip = zip_library();
    if (!zip) {
        member.failure = "a session file needs the zip library (libzip), which is not installed";
        return member;
    }
    // The caller's slot is filled by the first successful open and reused for later members; a
    // failed open leaves it empty, so the next request tries again.
    if (!archive) {
        int code = 0;
        zip_t* opened = zip->open(path.c_str(), ZIP_RDONLY, &code);
        if (!opened) {
            member.failure = "not a zip archive (" + zip_error_text(code) + ")";
            return member;
        }
        archive = std::make_shared<OpenArchive>();
        archive->archive = opened;
    }
    zip_file_t* file = zip->fopen(archive->archive, name.c_str(), 0);
    if (!file) {
        member.failure = "no member " + name;
        return member;
    }
    auto open = std::make_shared<OpenMember>();
    open->archive = archive;
    open->file = file;
    member.found = true;
    member.read = [open](char* buffer, std::size_t size) {
        const ZipLibrary& library = *zip_library();
        const zip_int64_t got = library.fread(open->file, buffer, size);
        if (got < 0)
            return StreamPiece{0, library.error_strerror(library.file_get_error(open->file))};
        return StreamPiece{static_cast<std::size_t>(got), {}};
    };
    return member;
}

}  // namespace

CaptureSource open_capture_file(const std::string& path) {
    struct stat status {};
    // Checked before opening, so that a FIFO or a device is refused without being opened at all.
    if (stat(path.c_str(), &status) != 0) return refused(std::strerror(errno));
    if (const char* reason = not_regular(status.st_mode)) return refused(reason);
    auto file = std::make_shared<OpenFile>();
    // Should a FIFO take the file's place after the check, O_NONBLOCK keeps the open from waiting
    // for a writer; O_NOCTTY keeps a terminal from becoming the controlling one.
    file->fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file->fd < 0) return refused(std::strerror(errno));
    // Asks the descriptor itself, since the path may have come to name something else between
    // `stat` and `open`.
    if (fstat(file->fd, &status) != 0) return refused(std::strerror(errno));
    if (const char* reason = not_regular(status.st_mode)) return refused(reason);
    CaptureSource source;
    source.opened = true;
    source.read = [file](char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t n = read(file->fd, buffer, size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return StreamPiece{0, std::strerror(errno)};
            // At the end of the file `n` is 0: an empty piece without an error text, unlike a
            // failed read.
            return StreamPiece{static_cast<std::size_t>(n), {}};
        }
    };
    // A shared slot, empty at first: copies of `open_member` all see the archive that one of them
    // opened.
    auto archive = std::make_shared<std::shared_ptr<OpenArchive>>();
    source.open_member = [path, archive](const std::string& name) {
        return member_of(path, *archive, name);
    };
    return source;
}

}  // namespace acbus
