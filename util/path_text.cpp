/*
 * Text-only path work: FolderOf cuts after the last separator ("a/b.txt" gives "a/"), and the
 * converters pass the UTF-8 bytes through char8_t strings, so std::filesystem reads them as UTF-8.
 */
#include "util/path_text.h"

namespace hatsol::util {

std::string FolderOf(std::string_view path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::filesystem::path PathFromUtf8(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace hatsol::util
