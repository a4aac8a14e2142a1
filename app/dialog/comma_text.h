#pragma once

// Comma text: the one-line form of a list of texts in which the value histories are stored in the settings file and
// handed between the main dialog and the list editor.

#include <string>
#include <string_view>
#include <vector>

namespace hatsol::app {

// Writes the items in order, separated by ",". An item holding a control character, a blank, a double quote or a
// comma is enclosed in double quotes with its own double quotes doubled. An empty list gives the empty text; a list
// of exactly one empty item gives two double quotes, so that it does not read back as an empty list.
std::string ToCommaText(const std::vector<std::string>& items);

// Reads a comma text. Blanks and control characters around items are skipped, and outside double quotes they
// separate items like a comma. A quoted item runs to its closing quote (two double quotes stand for one; without a
// closing quote it runs to the end). A comma that is the very last character adds one empty item. A NUL character
// ends the text. Never fails: any text gives some list.
std::vector<std::string> FromCommaText(std::string_view text);

}  // namespace hatsol::app
