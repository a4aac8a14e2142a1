/*
 * Builds the dialogs' fixed texts. List items come from fixed name tables joined with numbered
 * runs from AppendNumbered, so each item's index follows from the table sizes. Messages are
 * assembled from fixed Japanese pieces: range bounds are written by the util text-number
 * functions, and write errors are looked up in a table. No function keeps state; each call builds
 * a fresh string or vector.
 */
#include "app/dialog/dialog_items.h"

#include <array>

#include "app/run/hatch_settings.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

// Appends prefix followed by each number from first to last inclusive; ("線色", 1, 8) gives "線色1" to
// "線色8". Nothing is added when first exceeds last.
void AppendNumbered(std::vector<std::string>& items, std::string_view prefix, int first, int last) {
    for (int n = first; n <= last; ++n) {
        items.push_back(std::string(prefix) + std::to_string(n));
    }
}

constexpr std::array<std::string_view, 16> kNamedSxfColors = {
    "SXF/黒色",   "SXF/赤色", "SXF/緑色", "SXF/青色",   "SXF/黄色",   "SXF/紫色",   "SXF/水色",   "SXF/白色",
    "SXF/濃紫色", "SXF/茶色", "SXF/橙色", "SXF/明緑色", "SXF/明青色", "SXF/薄紫色", "SXF/明灰色", "SXF/暗灰色",
};

constexpr std::array<std::string_view, 9> kStandardLtypes = {
    "実線", "点線1", "点線2", "点線3", "一点鎖線1", "一点鎖線2", "二点鎖線1", "二点鎖線2", "補助線種",
};

constexpr std::array<std::string_view, 16> kNamedSxfLtypes = {
    "SXF/実線",         "SXF/破線",       "SXF/跳び破線",     "SXF/一点長鎖線", "SXF/二点長鎖線",   "SXF/三点長鎖線",
    "SXF/点線",         "SXF/一点鎖線",   "SXF/二点鎖線",     "SXF/一点短鎖線", "SXF/一点二短鎖線", "SXF/二点短鎖線",
    "SXF/二点二短鎖線", "SXF/三点短鎖線", "SXF/三点二短鎖線", "SXF/(予約)",
};

constexpr std::array<std::string_view, 79> kHelpLines = {
    "選択したソリッド図形",
    "（三角形・四角形・円形の",
    "　ソリッド図形、",
    "　線形・円周を除く）を",
    "ハッチング線に変換します。",
    "　",
    "線や円弧等を選択した場合",
    "線幅が「標準幅(0)」から",
    "その特定の線幅値に変更",
    "されてしまいますので",
    "ソリッド図形だけを",
    "属性選択するように",
    "して下さい。",
    "　",
    "ハッチング間隔を図寸mm",
    "で指定して下さい。",
    "（入力範囲：0.01～100）",
    "ソリッド図形に対して",
    "大きすぎる値を指定すると",
    "線は作図されなくなります。",
    "小さすぎる値を指定すると",
    "処理速度が遅くなります",
    "ので御注意下さい。",
    "　",
    "ハッチング角度を[°]単位",
    "で指定して下さい。",
    "度分秒入力等はありません。",
    "　",
    "任意色のソリッド図形は",
    "指定した線色のハッチング",
    "線に変換します。",
    "　",
    "線色1～9のソリッド図形は",
    "特に指定しない限り、同じ",
    "線色1～9のハッチング線に",
    "変換します。",
    "また、",
    "SXF線色のソリッド図形も",
    "特に指定しない限り、同じ",
    "SXF線色のハッチング線に",
    "変換します。",
    "（指定した線色に変換する",
    "　場合は",
    "□線色1～8のソリッド図形",
    "　も上記線色でハッチする",
    "□SXF線色のソリッド図形",
    "　も上記線色でハッチする",
    "　にチェックして下さい）",
    "※線色9（補助線色）の",
    "　ソリッド図形はそのまま",
    "　線色9のハッチング線",
    "　となります。",
    "　",
    "◆現在のレイヤグループ",
    "　・レイヤに作図します",
    "◆線幅に-1を指定すると",
    "　現在の線幅指示",
    "　0～30000まで指示可能",
    "　但し外部変形では",
    "　最大5000の様子です",
    "　1/100mm単位入力",
    "　",
    "◆ソリッドのエッジ付近の",
    "　細かい部分でハッチング",
    "　線が作図されない場合が",
    "　有り得ますので注意",
    "◆ソリッド図形が多い程",
    "　速度が遅くなりますので",
    "　注意して下さい。",
    "　",
    "◆ブロック図形内のもの",
    "　は処理出来ませんので",
    "　御注意下さい。",
    "　ブロック編集内で行う",
    "　場合には、本ソフトを",
    "　Jw_cadのインストール・",
    "　フォルダに配置して",
    "　実行を行う必要がある",
    "　場合があります。",
};

constexpr std::string_view kWriteFailedOpening = "結果を書き込めませんでした（";
constexpr std::string_view kWriteFailedClosing = "）。図面は変更されていません。";

struct WriteFailureReason {
    util::WriteError error;
    std::string_view reason;
};

// The Japanese counterparts of util::WriteErrorText, which stays in English for the command line.
constexpr std::array<WriteFailureReason, 12> kWriteFailureReasons = {{
    {util::WriteError::NoPath, "ファイル名がありません"},
    {util::WriteError::NotAFile, "同じ名前のフォルダがあります"},
    {util::WriteError::NotRegularFile, "書き込み先がデバイスやパイプなどで、通常のファイルではありません"},
    {util::WriteError::BrokenLink, "リンク先のファイルがありません"},
    {util::WriteError::TargetReadOnly, "ファイルが読み取り専用です"},
    {util::WriteError::TargetInUse, "ファイルが他のプログラムで使用中です"},
    {util::WriteError::FolderMissing, "フォルダがありません"},
    {util::WriteError::FolderReadOnly, "フォルダが読み取り専用です"},
    {util::WriteError::CannotCreate, "フォルダにファイルを作成できません"},
    {util::WriteError::WriteFailed, "ディスクの空きが足りないか、書き込みに失敗しました"},
    {util::WriteError::TargetChanged, "書き込み中にファイルがリンクに変わったか、リンク先が変わりました"},
    {util::WriteError::RenameFailed, "ファイルを置き換えられません"},
}};

// Only for an error missing from the table above.
constexpr std::string_view kUnknownWriteFailure = "原因不明";

// "<what>は <min>～<max> の範囲で指定して下さい".
std::string RangeMessage(std::string_view what, std::string_view min, std::string_view max) {
    std::string message(what);
    message.append("は ").append(min).append("～").append(max).append(" の範囲で指定して下さい");
    return message;
}

}  // namespace

std::string RefusalMessage(ConfirmOutcome outcome) {
    switch (outcome) {
        case ConfirmOutcome::SpacingRejected:
            // The real bounds go through RealToText and the width bounds through IntToText, so the
            // width range is written as whole numbers.
            return RangeMessage("間隔", util::RealToText(kMinSpacing), util::RealToText(kMaxSpacing));
        case ConfirmOutcome::GapRejected:
            return RangeMessage("線間隔", util::RealToText(kMinGap), util::RealToText(kMaxGap));
        case ConfirmOutcome::GroupsOverlap:
            return std::string(kGroupsOverlapMessage);
        case ConfirmOutcome::WidthRejected:
            return RangeMessage("線幅", util::IntToText(kMinHatchWidth), util::IntToText(kMaxHatchWidth));
        // Passed, and every outcome without a range or text of its own here, gives the empty
        // string.
        default:
            return {};
    }
}

std::string WriteFailureMessage(util::WriteError error) {
    std::string_view reason = kUnknownWriteFailure;
    // Scans the whole table without stopping. An error absent from it keeps the unknown reason, so
    // the message still has its opening and closing parts.
    for (const WriteFailureReason& entry : kWriteFailureReasons) {
        if (entry.error == error) reason = entry.reason;
    }
    std::string message(kWriteFailedOpening);
    message.append(reason).append(kWriteFailedClosing);
    return message;
}

std::string ReadRefusalMessage(const jww::TJGdata& JG) {
    const std::string line = std::to_string(JG.TempFileReadErrorLine());
    switch (JG.TempFileReadError()) {
        case jww::ReadError::TooLarge:
            return std::string(kDrawingTooLargeMessage);
        case jww::ReadError::NulCharacter:
            return "選択図形を読み込めません（" + line + "行目にNUL文字があります）";
        case jww::ReadError::LineTooLong:
            return "選択図形を読み込めません（" + line + "行目が長すぎます）";
        case jww::ReadError::None:
        case jww::ReadError::Unreadable:
        case jww::ReadError::Cancelled:  // the dialog never cancels a read
            break;
    }
    // None, Unreadable and Cancelled break out of the switch to this empty text.
    return {};
}

std::vector<std::string> ColorItems() {
    // Index 0 is the current colour, pen colour n sits at index n for n = 1 to 8, and the
    // auxiliary colour is at 9. SXF colour n then sits at index n + 9 for n from 1 to 256: the
    // first named SXF colour is at 10 and "SXF-17" at 26.
    std::vector<std::string> items = {"現在線色"};
    AppendNumbered(items, "線色", 1, 8);
    items.emplace_back("補助線色");
    items.insert(items.end(), kNamedSxfColors.begin(), kNamedSxfColors.end());
    AppendNumbered(items, "SXF-", 17, 256);
    return items;
}

std::vector<std::string> LtypeItems() {
    // Index 0 is the current type, the standard types take 1 to 9, random types 10 to 14 and
    // double-length types 15 to 18. SXF type n then sits at index n + 18 for n from 1 to 32, so
    // "SXF-17" is at 35.
    std::vector<std::string> items = {"現在線種"};
    items.insert(items.end(), kStandardLtypes.begin(), kStandardLtypes.end());
    AppendNumbered(items, "ランダム線", 1, 5);
    AppendNumbered(items, "倍長線種", 1, 4);
    items.insert(items.end(), kNamedSxfLtypes.begin(), kNamedSxfLtypes.end());
    AppendNumbered(items, "SXF-", 17, 32);
    return items;
}

std::vector<std::string> LinesItems() {
    std::vector<std::string> items;
    // Counts from kMinLinesPerGroup to kMaxLinesPerGroup inclusive, so item i stands for
    // kMinLinesPerGroup + i lines.
    for (int32_t lines = kMinLinesPerGroup; lines <= kMaxLinesPerGroup; ++lines) {
        items.push_back(std::to_string(lines) + "線");
    }
    return items;
}

// Copies the table into owned strings on each call.
std::vector<std::string> HelpLines() { return {kHelpLines.begin(), kHelpLines.end()}; }

}  // namespace hatsol::app
