/*
 * Creates a folder, or narrows an existing one, so that only its owner has access. It creates
 * missing parents, makes the folder and then checks and changes its mode through one open
 * descriptor.
 */
#include "platform/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/unique_fd.h"

namespace velmo::platform {
namespace {

constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr mode_t kOthers = S_IRWXG | S_IRWXO;

std::string failure(const std::filesystem::path& folder, int errno_value) {
    return folder.string() + ": " + describe_os_error(os_error(errno_value));
}

}  // namespace

std::optional<std::string> make_private_folder(const std::filesystem::path& folder) {
    if (folder.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(folder.parent_path(), error);
        // The parents are created with the umask's usual mode; only the last component is made
        // private.
        if (error) return failure(folder.parent_path(), error.value());
    }
    const bool created = mkdir(folder.c_str(), kOwnerOnly) == 0;
    // An existing folder (EEXIST) is not an error: it is opened and narrowed below.
    if (!created && errno != EEXIST) return failure(folder, errno);

    // Through a descriptor, so that the folder checked is the folder changed.
    const UniqueFd opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened) return failure(folder, errno);
    struct stat status {};
    if (fstat(opened.get(), &status) != 0) return failure(folder, errno);
    const mode_t permissions = status.st_mode & 07777;
    // A new folder gets exactly 0700, whatever the umask took away.
    const mode_t wanted = created ? kOwnerOnly : (permissions & ~kOthers);
    // fchmod is skipped when the mode already matches, so an already private folder is not written
    // to.
    if (wanted != permissions && fchmod(opened.get(), wanted) != 0) return failure(folder, errno);
    return std::nullopt;
}

}  // namespace velmo::platform
