/*
 * Checks the comma text the dialog uses for its lists, in two tables. The first holds fixed pairs:
 * each list must write to exactly its text and read back unchanged. The second holds hand-written
 * texts that only have to read to the expected items. SCOPED_TRACE prints each row's name, so a
 * failure names its case.
 */
#include "app/dialog/comma_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hatsol::app {
namespace {

using Items = std::vector<std::string>;

// Lists whose comma text is fixed and which read back unchanged.
struct RoundTripCase {
    const char* name;
    Items items;
    std::string text;
};

// An empty list writes as empty text, so a list holding one empty item needs two quotes to stay
// distinct from it. An empty item next to others needs nothing, as in "a," and ",".
const RoundTripCase kRoundTripCases[] = {
    {"Empty", {}, ""},
    {"OneEmptyItemIsTwoQuotes", {""}, "\"\""},
    {"PlainItemsWithoutBlanks", {"0.3", "0.5", "1", "10"}, "0.3,0.5,1,10"},
    {"CommaIsQuoted", {"1,5", "2"}, "\"1,5\",2"},
    {"QuoteIsQuotedAndDoubled", {"a\"b"}, "\"a\"\"b\""},
    {"BlankIsQuoted", {"1 0"}, "\"1 0\""},
    {"ControlCharacterIsQuoted", {"a\tb"}, "\"a\tb\""},
    {"JapaneseAndFullWidthUnquoted", {"間隔", "１０", "　"}, "間隔,１０,　"},
    {"EmptyLastItem", {"a", ""}, "a,"},
    {"EmptyFirstItem", {"", "a"}, ",a"},
    {"TwoEmptyItems", {"", ""}, ","},
    {"EmptyItemInside", {"a", "", "b"}, "a,,b"},
};

TEST(CommaText, WritesAndReadsBack) {
    for (const RoundTripCase& c : kRoundTripCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToCommaText(c.items), c.text);
        EXPECT_EQ(FromCommaText(c.text), c.items);
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    Items items;
};

// The reader accepts forms the writer never makes. The NUL case gives its length of 6 explicitly,
// since a plain literal would stop the string at the NUL before the reader ever saw it.
const ReadCase kReadCases[] = {
    {"OnlyBlanks", " \t ", {}},
    {"BlanksAroundItemsAndCommas", "  a , b  ", {"a", "b"}},
    {"BlankSeparatesLikeComma", "a b", {"a", "b"}},
    {"CommaFollowedByBlanksAddsNothing", "a, ", {"a"}},
    {"UnclosedQuoteRunsToEnd", "\"a,b", {"a,b"}},
    {"TextAfterClosingQuoteIsNextItem", "\"a\"b", {"a", "b"}},
    {"DoubledQuoteAlone", "\"\"\"\"", {"\""}},
    {"NulEndsText", std::string("a,b\0,c", 6), {"a", "b"}},
};

TEST(CommaText, ReadsHandWrittenForms) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromCommaText(c.text), c.items);
    }
}

}  // namespace
}  // namespace hatsol::app
