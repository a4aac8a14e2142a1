/*
 * Converts between a list of texts and its one-line comma text. ToCommaText quotes only the items
 * that the reader would otherwise split or trim. CommaTextReader walks the text once with a single
 * position that every step advances, so any input ends. The two round-trip: for example ["a", ""]
 * becomes "a," and reads back through the trailing-comma rule.
 */
#include "app/dialog/comma_text.h"

namespace hatsol::app {

namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

// U+0001 .. U+0020. Every byte of a multi-byte UTF-8 character is 0x80 or above, so testing single bytes is exact.
bool IsBlankOrControl(char c) { return c >= '\x01' && c <= ' '; }

// Blanks and controls must be quoted because the reader treats them as separators: "a b" left
// unquoted reads back as two items.
bool NeedsQuotes(std::string_view item) {
    for (const char c : item) {
        if (IsBlankOrControl(c) || c == kQuote || c == kDelimiter) {
            return true;
        }
    }
    return false;
}

std::string Quoted(std::string_view item) {
    std::string result(1, kQuote);
    for (const char c : item) {
        result += c;
        if (c == kQuote) {
            result += kQuote;
        }
    }
    result += kQuote;
    return result;
}

// Walks a comma text; the position never passes the end, and a NUL counts as the end.
class CommaTextReader {
public:
    // When there is no NUL, find returns npos, and substr(0, npos) keeps the whole text.
    explicit CommaTextReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    std::vector<std::string> ReadAll() {
        std::vector<std::string> items;
        SkipBlanks();
        while (!AtEnd()) {
            items.push_back(Peek() == kQuote ? ReadQuotedItem() : ReadPlainItem());
            SkipBlanks();
            if (!AtEnd() && Peek() == kDelimiter) {
                // Only a comma that ends the text adds an empty item here. In "a,,b" the empty
                // middle item comes from ReadPlainItem reading nothing before the second comma.
                if (pos_ + 1 == text_.size()) {
                    items.emplace_back();
                }
                ++pos_;
                SkipBlanks();
            }
        }
        return items;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlankOrControl(Peek())) {
            ++pos_;
        }
    }

    std::string ReadPlainItem() {
        const size_t start = pos_;
        while (!AtEnd() && !IsBlankOrControl(Peek()) && Peek() != kDelimiter) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    // Starts on the opening quote and consumes the closing one.
    std::string ReadQuotedItem() {
        std::string item;
        // Skips the opening quote. An unclosed item runs to the end because the loop stops only at
        // the end or on a lone quote.
        ++pos_;
        while (!AtEnd()) {
            const char c = Peek();
            ++pos_;
            if (c != kQuote) {
                item += c;
            } else if (!AtEnd() && Peek() == kQuote) {
                item += kQuote;
                ++pos_;
            } else {
                break;
            }
        }
        return item;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::string ToCommaText(const std::vector<std::string>& items) {
    if (items.size() == 1 && items.front().empty()) {
        return std::string(2, kQuote);
    }
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += kDelimiter;
        }
        text += NeedsQuotes(items[i]) ? Quoted(items[i]) : items[i];
    }
    return text;
}

std::vector<std::string> FromCommaText(std::string_view text) { return CommaTextReader(text).ReadAll(); }

}  // namespace hatsol::app
