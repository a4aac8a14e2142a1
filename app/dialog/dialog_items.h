#pragma once

// The fixed texts of the two dialogs: window titles, the items of the colour, line type and lines-per-group lists, the
// help text, the messages of the main dialog's message line and the message box of a failed write.

#include <string>
#include <string_view>
#include <vector>

#include "app/run/confirm_check.h"
#include "jww/jgdata.h"
#include "util/atomic_file_writer.h"

namespace hatsol::app {

inline constexpr std::string_view kApplicationTitle = "Hatsol－ソリッド→ハッチ線";
inline constexpr std::string_view kMainDialogCaption = "Hatsol－ソリッド→ハッチ線";

inline constexpr std::string_view kSpacingEditorTitle = "間隔 一覧編集";
inline constexpr std::string_view kAngleEditorTitle = "角度 一覧編集";
inline constexpr std::string_view kWidthEditorTitle = "線幅 一覧編集";

// The preview window's title, and the caption of the main dialog's button that opens and closes it.
inline constexpr std::string_view kPreviewTitle = "Hatsol — プレビュー";
inline constexpr std::string_view kPreviewButtonCaption = "プレビュー (&P)";

// The count line shows this followed by the number of convertible solids.
inline constexpr std::string_view kSolidCountPrefix = "選択ソリッド図形数：";
inline constexpr std::string_view kNothingToConvertMessage = "ソリッド図形が選択されていません";
// Block references would be deleted by the result and cannot be written back, so a selection holding one is refused.
inline constexpr std::string_view kBlocksSelectedMessage = "ブロック図形が選択されています";
// The sweep would need more hatch lines than a run can hold; the user must choose a wider spacing.
inline constexpr std::string_view kTooManyLinesMessage = "間隔が細かすぎます（ハッチ線が多すぎます）";
// A group of lines would reach the next group: (lines - 1) x gap is not below the spacing.
inline constexpr std::string_view kGroupsOverlapMessage = "（線数−1）×線間隔は間隔より小さく指定して下さい";
// The exchange file's drawing would take more memory than allowed, so none of it was read.
inline constexpr std::string_view kDrawingTooLargeMessage = "選択図形が大きすぎて読み込めません";

// The red message for an exchange file that was refused when read, so that a run cannot delete what it did not
// read: too large (kDrawingTooLargeMessage), or a line with a NUL character or too long, named by its number, e.g.
// "選択図形を読み込めません（4行目にNUL文字があります）". Empty when the file was read, and when it was missing or
// unreadable (the count line then shows 0 and OK finds nothing to convert).
std::string ReadRefusalMessage(const jww::TJGdata& JG);

// The red message for a typed value that OK refuses (the refusals of CheckTypedValues), or empty for any other
// outcome. A range is named with its numbers written as everywhere in the dialog:
//   SpacingRejected  "間隔は 0.01～100 の範囲で指定して下さい"    (kMinSpacing ... kMaxSpacing)
//   GapRejected      "線間隔は 0.01～100 の範囲で指定して下さい"  (kMinGap ... kMaxGap)
//   GroupsOverlap    kGroupsOverlapMessage
//   WidthRejected    "線幅は -1～30000 の範囲で指定して下さい"    (kMinHatchWidth ... kMaxHatchWidth)
std::string RefusalMessage(ConfirmOutcome outcome);

// The message box after a run whose result could not be written: what happened, why, and that the drawing is as it
// was, e.g. "結果を書き込めませんでした（ファイルが読み取り専用です）。図面は変更されていません。".
std::string WriteFailureMessage(util::WriteError error);

// The 266 items of the colour list: the current colour, pen colours 1 to 8, the auxiliary colour, the 16 named SXF
// colours and SXF colours 17 to 256.
std::vector<std::string> ColorItems();

// The 51 items of the line type list: the current line type, the nine standard types, five random and four
// double-length types, the 16 named SXF types and SXF types 17 to 32.
std::vector<std::string> LtypeItems();

// The items of the lines-per-group list, "1線" to "3線": item i stands for i + 1 lines.
std::vector<std::string> LinesItems();

// The 79 lines of the main dialog's help text.
std::vector<std::string> HelpLines();

}  // namespace hatsol::app
