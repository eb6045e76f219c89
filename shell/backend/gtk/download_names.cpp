#include "shell/backend/gtk/download_names.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmo::shell::gtk {
namespace {

constexpr char kReplacement = '_';

// Characters that would let a name hide its real ending or break a line of
// output: the Unicode direction marks, embeddings, overrides and isolates.
bool is_direction_control(gunichar c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_unsafe(gunichar c) {
    const GUnicodeType type = g_unichar_type(c);
    return c == '/' || c == '\\' || type == G_UNICODE_CONTROL || type == G_UNICODE_LINE_SEPARATOR ||
           type == G_UNICODE_PARAGRAPH_SEPARATOR || is_direction_control(c);
}

std::string valid_utf8(std::string_view text) {
    // Control bytes first, so that a NUL becomes "_" like any other control
    // character rather than a replacement character.
    std::string bytes(text);
    for (char& byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7F) byte = kReplacement;
    }
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

std::string without_unsafe_characters(const std::string& text) {
    std::string result;
    for (const gchar* at = text.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        if (is_unsafe(c)) {
            result += kReplacement;
        } else {
            result.append(at, static_cast<std::size_t>(g_utf8_next_char(at) - at));
        }
    }
    return result;
}

bool is_trimmed_at_start(char c) { return c == '.' || c == ' '; }

std::string trimmed(std::string text) {
    std::size_t start = 0;
    while (start < text.size() && is_trimmed_at_start(text[start])) ++start;
    std::size_t end = text.size();
    while (end > start && (text[end - 1] == '.' || text[end - 1] == ' ')) --end;
    return text.substr(start, end - start);
}

// Where the extension starts ("." included), or npos when there is none
// worth keeping apart.
std::size_t extension_start(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes) {
        return std::string_view::npos;
    }
    return dot;
}

// The longest prefix of `text` of at most `limit` bytes that ends on a
// character boundary.
std::string utf8_prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string shortened(const std::string& name) {
    if (name.size() <= kMaxDownloadNameBytes) return name;
    const std::size_t dot = extension_start(name);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    return utf8_prefix(stem, kMaxDownloadNameBytes - extension.size()) + extension;
}

// A name that ends as WebKit's work files do would be the work file of a
// download of the name before it: its dot becomes "_".
std::string without_work_file_suffix(std::string name) {
    if (name.ends_with(kWorkFileSuffix)) name[name.size() - kWorkFileSuffix.size()] = kReplacement;
    return name;
}

bool exists_without_following(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
    std::string name = trimmed(without_unsafe_characters(valid_utf8(suggested)));
    // After the cut, which could end a name in the suffix.
    name = without_work_file_suffix(trimmed(shortened(name)));
    if (name.empty()) return std::string(kFallbackDownloadName);
    return name;
}

std::string numbered_download_name(std::string_view name, unsigned number) {
    if (number == 0) return std::string(name);
    const std::size_t dot = extension_start(name);
    const std::string suffix = " (" + std::to_string(number) + ")";
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    // The number goes in whole; the stem gives way so that the name stays
    // within the limit.
    const std::size_t room = kMaxDownloadNameBytes - suffix.size() - extension.size();
    return utf8_prefix(stem, room) + suffix + std::string(extension);
}

std::optional<std::string> reserve_download_name(std::string_view name,
                                                 const std::function<Reservation(const std::string&)>& reserve) {
    for (unsigned number = 0; number <= kMaxDownloadNumber; ++number) {
        std::string candidate = numbered_download_name(name, number);
        switch (reserve(candidate)) {
            case Reservation::taken:
                return candidate;
            case Reservation::in_use:
                continue;
            case Reservation::failed:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

Reservation reserve_in_folder(const std::filesystem::path& folder, const std::string& name, FileIdentity& created) {
    const std::filesystem::path path = folder / name;
    // WebKit writes the data to "<name>.wkdownload" (keeping a "~" backup of
    // one that was there) and deletes it on failure: neither may be a file of
    // the user's.
    const std::string work_file = path.string() + std::string(kWorkFileSuffix);
    if (exists_without_following(work_file) || exists_without_following(work_file + "~")) {
        return Reservation::in_use;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? Reservation::in_use : Reservation::failed;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known) {
        ::unlink(path.c_str());
        return Reservation::failed;
    }
    created = FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    return Reservation::taken;
}

std::optional<FileIdentity> empty_file_identity(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

bool remove_if_same_file(const std::filesystem::path& path, const FileIdentity& created) {
    // The file made for a download stays empty (WebKit writes beside it);
    // the size also tells it from a newer file that reuses its inode number.
    if (empty_file_identity(path) != created) return false;
    return ::unlink(path.c_str()) == 0;
}

bool remove_download_data(const std::filesystem::path& path, std::optional<std::uint64_t> size) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (size && static_cast<std::uint64_t>(info.st_size) != *size) return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace velmo::shell::gtk
