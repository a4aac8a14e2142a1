// Decoding and encoding of text files. Inside the program text is UTF-8; files carry a byte-order mark for UTF-8
// or UTF-16, or else are in the system's ANSI code page: CP_ACP on Windows, CP932 (Japanese, what Jw_cad writes)
// on other systems.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hatsol::util {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct DecodedText {
    std::string text;  // UTF-8, without the byte-order mark, cut at the first NUL
    TextEncoding encoding = TextEncoding::Ansi;
};

// The byte-order mark (EF BB BF, FF FE, FE FF) selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes are in
// the ANSI code page. A NUL character ends the text. Bytes that do not form a valid character in the chosen
// encoding (a broken UTF-8 sequence, an unpaired surrogate, a stray byte of a double-byte character, an odd last
// byte of UTF-16) each become U+FFFD; decoding never fails.
DecodedText DecodeText(std::string_view bytes);

// The encoding that the byte-order mark at the start of bytes selects (Ansi without one) and the mark's length.
struct ByteOrderMark {
    TextEncoding encoding = TextEncoding::Ansi;
    std::size_t length = 0;
};
ByteOrderMark DetectByteOrderMark(std::string_view bytes);

// Decodes bytes that follow the byte-order mark (or a piece of them that ends at a line break) as DecodeText does,
// but without cutting at a NUL. An odd last byte of UTF-16 becomes U+FFFD, so only the text's last piece may have
// one. Decoding a text piece by piece, each piece cut right after a line break, gives the same as decoding it
// whole: no encoding here lets an invalid sequence swallow a CR or LF.
std::string DecodeBytes(std::string_view bytes, TextEncoding encoding);

// Decodes bytes as Windows code page 932 (Japanese, what Jw_cad and Japanese editors write) on every system, also on
// a Windows whose ANSI code page is another one. Invalid bytes become U+FFFD as in DecodeBytes, and a NUL is kept.
std::string DecodeCp932(std::string_view bytes);

// True when bytes are well-formed UTF-8: no stray continuation byte, no cut or overlong sequence, no surrogate and
// nothing beyond U+10FFFF. The empty text and plain ASCII are.
bool IsValidUtf8(std::string_view bytes);

// Cuts text into lines; CR LF, a lone LF and a lone CR each end a line. A last line without a break is still a line,
// and a break at the very end adds no empty line, so the empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Encodes UTF-8 text into the given encoding without a byte-order mark. A character the ANSI code page cannot
// represent becomes "?" (no look-alike substitutes); invalid UTF-8 in the input becomes U+FFFD in the Unicode
// encodings and "?" in the ANSI code page.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

// True when EncodeText would give back the text unchanged (plain ASCII into UTF-8 or the ANSI code page), so that a
// writer can write the text itself instead of a copy.
bool EncodesAsItself(std::string_view utf8, TextEncoding encoding);

// Plain UTF-8 <-> UTF-16 conversions (no byte-order mark, no NUL handling). Invalid sequences and unpaired
// surrogates become U+FFFD. The Windows front end uses these at its API boundary (wchar_t is 16 bits there).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace hatsol::util
