#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::shell::gtk {

// The longest name, in bytes, that a download gets, a number included: with
// WebKit's ".wkdownload~" companion it stays well within the 255 bytes that
// Linux file systems allow.
inline constexpr std::size_t kMaxDownloadNameBytes = 200;
// An extension longer than this is kept as part of the name.
inline constexpr std::size_t kMaxExtensionBytes = 16;
// How many numbered names a download tries before it gives up.
inline constexpr unsigned kMaxDownloadNumber = 9999;
// What a download is called when nothing usable is suggested.
inline constexpr std::string_view kFallbackDownloadName = "download";
// What WebKit adds to a download's name for the file it writes while the
// download runs.
inline constexpr std::string_view kWorkFileSuffix = ".wkdownload";

// A file name made from what the server or the page suggested: valid UTF-8
// (invalid bytes become U+FFFD), path separators, control characters, line
// and paragraph separators and direction overrides replaced by "_", no leading dot or space, no trailing
// dot or space, at most kMaxDownloadNameBytes bytes (a short extension is
// kept), never empty, and never ending in kWorkFileSuffix (its dot becomes
// "_"), so that no download is named as another one's work file.
std::string safe_download_name(std::string_view suggested);

// `name` with " (number)" before its extension ("a.txt", 2 gives
// "a (2).txt"); number 0 gives `name` itself. `name` is a safe name (at most
// kMaxDownloadNameBytes); the numbered one is too: its stem is shortened,
// on a character boundary, to make room for the number.
std::string numbered_download_name(std::string_view name, unsigned number);

// Whether one attempt to take a name succeeded.
enum class Reservation {
    taken,      // the name is now ours
    in_use,     // something is already there: try the next number
    failed,     // the folder refuses: give up
};

// Tries `name`, then "name (1)", "name (2)" ... up to kMaxDownloadNumber,
// and returns the first that `reserve` takes; nothing when every attempt was
// in use or one failed.
std::optional<std::string> reserve_download_name(std::string_view name,
                                                 const std::function<Reservation(const std::string&)>& reserve);

// The identity of a file that this process created.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Takes `name` in `folder` for a download: creates it, empty, exclusively
// (never following a link), unless it or one of the companions that WebKit
// writes beside it ("<name>.wkdownload", "<name>.wkdownload~") already exists.
// On success `created` holds the new file's identity.
Reservation reserve_in_folder(const std::filesystem::path& folder, const std::string& name, FileIdentity& created);

// The identity of the file at `path` when it is a regular, empty file, not a
// link; nothing otherwise.
std::optional<FileIdentity> empty_file_identity(const std::filesystem::path& path);

// Removes `path` only when it is still the empty file that `created` names.
bool remove_if_same_file(const std::filesystem::path& path, const FileIdentity& created);

// Removes what WebKit wrote for a download at `path` (the finished file, or
// its unfinished data beside it): only a regular file, never a link, and only
// one of exactly `size` bytes when a size is given.
bool remove_download_data(const std::filesystem::path& path, std::optional<std::uint64_t> size);

}  // namespace velmo::shell::gtk
