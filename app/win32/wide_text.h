#pragma once

// UTF-8 inside the program, UTF-16 at the Windows API: the two conversions, used only by the window code.

#include <string>
#include <string_view>

namespace hatsol::win32 {

// Invalid UTF-8 sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string WideToUtf8(std::wstring_view wide);

}  // namespace hatsol::win32
