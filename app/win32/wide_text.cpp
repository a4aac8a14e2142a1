/*
 * Converts between UTF-8 and UTF-16 in two passes of the Windows call. The first pass has no
 * buffer and only measures the converted length. The second fills a string of exactly that length.
 */
#include "app/win32/wide_text.h"

#include <windows.h>

namespace hatsol::win32 {

std::wstring Utf8ToWide(std::string_view utf8) {
    // An empty input returns at once, because a zero length would make the measuring call fail.
    if (utf8.empty()) return {};
    const int length = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    // A failed measurement gives an empty string, not an error.
    if (wideLength <= 0) return {};
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
    return wide;
}

// This mirrors Utf8ToWide; the two null arguments at the end are the default-character settings,
// which UTF-8 does not use.
std::string WideToUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int length = static_cast<int>(wide.size());
    const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0) return {};
    std::string utf8(static_cast<size_t>(utf8Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
    return utf8;
}

}  // namespace hatsol::win32
