#include "util/code_page.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace hatsol::util {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

struct Utf8Step {
    char32_t codePoint;  // kReplacement for an invalid sequence
    std::size_t length;  // bytes consumed, at least 1
};

// Decodes one character at pos. An invalid sequence (bad lead byte, missing continuation, overlong form, surrogate,
// beyond U+10FFFF) consumes its longest valid prefix, at least one byte, and yields one U+FFFD.
Utf8Step NextUtf8(std::string_view s, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return {kReplacement, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (pos + k >= s.size()) return {kReplacement, k};
        const auto byte = static_cast<unsigned char>(s[pos + k]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (byte < lo || byte > hi) return {kReplacement, k};
        cp = (cp << 6) | (byte & 0x3Fu);
    }
    return {cp, length};
}

// Plain ASCII is the same bytes in UTF-8 and in the ANSI code pages (CP932 included), and a result is almost all
// ASCII hatch records: skipping the converter for such text saves a quarter of a large run.
bool IsAscii(std::string_view s) {
    unsigned char any = 0;
    for (const char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Well-formed UTF-8 with every invalid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const Utf8Step step = NextUtf8(s, pos);
        AppendUtf8(out, step.codePoint);
        pos += step.length;
    }
    return out;
}

std::string CutAtNul(std::string text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

std::u16string BytesToUnits(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
    }
    return units;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string text = Utf16ToUtf8(BytesToUnits(bytes, bigEndian));
    // An odd last byte is half a character.
    if (bytes.size() % 2 != 0) AppendUtf8(text, kReplacement);
    return text;
}

std::string EncodeUtf16(std::string_view utf8, bool bigEndian) {
    const std::u16string units = Utf8ToUtf16(utf8);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        const auto hi = static_cast<char>(unit >> 8);
        const auto lo = static_cast<char>(unit & 0xFF);
        bytes.push_back(bigEndian ? hi : lo);
        bytes.push_back(bigEndian ? lo : hi);
    }
    return bytes;
}

#ifdef _WIN32

// Appends the UTF-16 form of bytes if every byte belongs to a valid character of the code page.
bool TryDecodeCodePage(UINT codePage, std::string_view bytes, std::wstring& out) {
    const int size = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (needed <= 0) return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data() + start, needed);
    return true;
}

std::string DecodeCodePage(UINT codePage, std::string_view bytes) {
    std::wstring wide;
    if (!bytes.empty() && !TryDecodeCodePage(codePage, bytes, wide)) {
        // Some byte is invalid. Go character by character so that each invalid byte becomes U+FFFD, as on other
        // systems, instead of whatever substitute the system picks.
        wide.clear();
        for (std::size_t pos = 0; pos < bytes.size();) {
            const auto lead = static_cast<unsigned char>(bytes[pos]);
            if (IsDBCSLeadByteEx(codePage, lead) && pos + 1 < bytes.size() &&
                TryDecodeCodePage(codePage, bytes.substr(pos, 2), wide)) {
                pos += 2;
            } else if (TryDecodeCodePage(codePage, bytes.substr(pos, 1), wide)) {
                ++pos;
            } else {
                wide.push_back(L'\xFFFD');
                ++pos;
            }
        }
    }
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::string DecodeAnsi(std::string_view bytes) { return DecodeCodePage(CP_ACP, bytes); }

// Windows code page 932, whatever the system's ANSI code page is.
std::string DecodeCp932Bytes(std::string_view bytes) { return DecodeCodePage(932, bytes); }

// A character beyond U+FFFF is two UTF-16 units, and the system would write one "?" for each; code pages other
// than UTF-8 and GB18030 hold no such character, so it becomes one "?" here.
std::u16string OneUnitPerCharacter(std::u16string units) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 || codePage == 54936) return units;
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        out.push_back(pair ? u'?' : units[i]);
        if (pair) ++i;
    }
    return out;
}

std::string EncodeAnsi(std::string_view utf8) {
    const std::u16string units = OneUnitPerCharacter(Utf8ToUtf16(utf8));
    if (units.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
    const int size = static_cast<int>(units.size());
    // No best-fit mapping: a character the code page lacks becomes "?" rather than a look-alike with another
    // meaning (a yen sign for a backslash, say).
    const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, "?", nullptr);
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), needed, "?", nullptr);
    return bytes;
}

#else

// Jw_cad writes Japanese text in Windows code page 932; systems without an ANSI code page read it as that.
constexpr const char* kAnsiCodePage = "CP932";

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return IconvHandle();
    return IconvHandle(static_cast<void*>(cd));
}

// Converts as much as iconv accepts and appends it to out; returns the number of input bytes consumed. Stops at the
// first sequence iconv rejects (the caller decides what replaces it) or at the end of the input.
std::size_t ConvertRun(void* cd, std::string_view in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::array<char, 4096> buffer;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(static_cast<iconv_t>(cd), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - inLeft;
}

std::string DecodeAnsi(std::string_view bytes) {
    std::string out;
    const IconvHandle cd = OpenIconv("UTF-8", kAnsiCodePage);
    if (!cd) return SanitizeUtf8(bytes);  // no converter: keep what is readable as UTF-8
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t pos = 0; pos < bytes.size();) {
        pos += ConvertRun(cd.get(), bytes.substr(pos), out);
        if (pos < bytes.size()) {
            // A byte that starts no valid character (or a double-byte character cut off at the end): replace that
            // one byte and go on with the next.
            AppendUtf8(out, kReplacement);
            ++pos;
            iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// The ANSI code page of these systems is CP932 already.
std::string DecodeCp932Bytes(std::string_view bytes) { return DecodeAnsi(bytes); }

std::string EncodeAnsi(std::string_view utf8) {
    const std::string clean = SanitizeUtf8(utf8);
    std::string out;
    const IconvHandle cd = OpenIconv(kAnsiCodePage, "UTF-8");
    if (!cd) {
        for (char c : clean) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    out.reserve(clean.size());
    for (std::size_t pos = 0; pos < clean.size();) {
        pos += ConvertRun(cd.get(), std::string_view(clean).substr(pos), out);
        if (pos < clean.size()) {
            // The code page lacks this character: one "?" for the whole character.
            out.push_back('?');
            pos += NextUtf8(clean, pos).length;
            iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

#endif

}  // namespace

ByteOrderMark DetectByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
    if (bytes.starts_with("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
    return {};
}

std::string DecodeBytes(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return SanitizeUtf8(bytes);
        case TextEncoding::Utf16LE:
            return DecodeUtf16(bytes, false);
        case TextEncoding::Utf16BE:
            return DecodeUtf16(bytes, true);
        case TextEncoding::Ansi:
            break;
    }
    return IsAscii(bytes) ? std::string(bytes) : DecodeAnsi(bytes);
}

std::string DecodeCp932(std::string_view bytes) {
    return IsAscii(bytes) ? std::string(bytes) : DecodeCp932Bytes(bytes);
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Step step = NextUtf8(bytes, pos);
        // An invalid sequence decodes as U+FFFD too; only the character's own three bytes are valid.
        if (step.codePoint == kReplacement && bytes.substr(pos, step.length) != "\xEF\xBF\xBD") return false;
        pos += step.length;
    }
    return true;
}

DecodedText DecodeText(std::string_view bytes) {
    const ByteOrderMark mark = DetectByteOrderMark(bytes);
    bytes.remove_prefix(mark.length);
    if (mark.encoding == TextEncoding::Ansi) {
        // No double-byte character of the code page contains a zero byte, so cutting first is safe.
        bytes = bytes.substr(0, bytes.find('\0'));
    }
    return {CutAtNul(DecodeBytes(bytes, mark.encoding)), mark.encoding};
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '\r' && text[pos] != '\n') continue;
        lines.emplace_back(text.substr(start, pos - start));
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        start = pos + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool EncodesAsItself(std::string_view utf8, TextEncoding encoding) {
    return (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Ansi) && IsAscii(utf8);
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
    if (EncodesAsItself(utf8, encoding)) return std::string(utf8);
    switch (encoding) {
        case TextEncoding::Utf8:
            return SanitizeUtf8(utf8);
        case TextEncoding::Utf16LE:
            return EncodeUtf16(utf8, false);
        case TextEncoding::Utf16BE:
            return EncodeUtf16(utf8, true);
        case TextEncoding::Ansi:
            break;
    }
    return EncodeAnsi(utf8);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Step step = NextUtf8(utf8, pos);
        pos += step.length;
        if (step.codePoint >= 0x10000) {
            const char32_t v = step.codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(step.codePoint));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace hatsol::util
