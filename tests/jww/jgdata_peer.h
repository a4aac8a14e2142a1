// Test access to the private attribute state of TJGdata and to the reader's line step. Shared by
// every test program that needs it, so the class has exactly one definition.
#pragma once

#include <cstdint>
#include <string>

#include "jww/jgdata.h"

namespace hatsol::jww {

// Gives tests access to TJGdata's private state through static pairs of accessors, one pair per
// private field. In each pair, the non-const overload returns a writable reference, so a test can
// put state in place before parsing. The const overload lets a test read that state from a const
// object. The class only compiles if TJGdata grants it access to these members.
class TJGdataPeer {
public:
    // Applies one line of an exchange file, as the reader does for each line of the file.
    static void ParseLine(TJGdata& jg, const std::string& line) {
        // A fresh scratch object on every call, so no fields cut from an earlier line can be seen
        // by this one.
        TJGdata::LineFields cut;
        // Goes straight to the per-line step with the given text, so tests can drive records one
        // at a time without writing a file or passing through any file-level checks.
        jg.ParseLine(line, cut);
    }
    // The flag pairs are read back by tests to see which attribute values a record or DataInit has
    // set.
    static bool& w_FlgLGrp(TJGdata& jg) { return jg.w_FlgLGrp; }
    static const bool& w_FlgLGrp(const TJGdata& jg) { return jg.w_FlgLGrp; }
    static bool& w_FlgLay(TJGdata& jg) { return jg.w_FlgLay; }
    static const bool& w_FlgLay(const TJGdata& jg) { return jg.w_FlgLay; }
    static bool& w_FlgCol(TJGdata& jg) { return jg.w_FlgCol; }
    static const bool& w_FlgCol(const TJGdata& jg) { return jg.w_FlgCol; }
    static bool& w_FlgLtp(TJGdata& jg) { return jg.w_FlgLtp; }
    static const bool& w_FlgLtp(const TJGdata& jg) { return jg.w_FlgLtp; }
    static bool& w_FlgWid(TJGdata& jg) { return jg.w_FlgWid; }
    static const bool& w_FlgWid(const TJGdata& jg) { return jg.w_FlgWid; }
    static bool& w_FlgMjs(TJGdata& jg) { return jg.w_FlgMjs; }
    static const bool& w_FlgMjs(const TJGdata& jg) { return jg.w_FlgMjs; }
    static bool& w_FlgMbs(TJGdata& jg) { return jg.w_FlgMbs; }
    static const bool& w_FlgMbs(const TJGdata& jg) { return jg.w_FlgMbs; }
    static bool& w_FlgFont(TJGdata& jg) { return jg.w_FlgFont; }
    static const bool& w_FlgFont(const TJGdata& jg) { return jg.w_FlgFont; }
    static bool& w_FlgPCol(TJGdata& jg) { return jg.w_FlgPCol; }
    static const bool& w_FlgPCol(const TJGdata& jg) { return jg.w_FlgPCol; }
    static bool& w_FlgSCol(TJGdata& jg) { return jg.w_FlgSCol; }
    static const bool& w_FlgSCol(const TJGdata& jg) { return jg.w_FlgSCol; }
    // Pending picking-point number; the reader tests expect it back at 0 once an entity has been
    // stored.
    static int32_t& w_IPNo(TJGdata& jg) { return jg.w_IPNo; }
    static const int32_t& w_IPNo(const TJGdata& jg) { return jg.w_IPNo; }
    // Writable so a test can force a group outside 0..15 and check that name and state records for
    // it are dropped.
    static int32_t& w_LGrp(TJGdata& jg) { return jg.w_LGrp; }
    static const int32_t& w_LGrp(const TJGdata& jg) { return jg.w_LGrp; }
    // Writable for the same reason as the group: a layer of -4 must not index the layer tables.
    static int32_t& w_Lay(TJGdata& jg) { return jg.w_Lay; }
    static const int32_t& w_Lay(const TJGdata& jg) { return jg.w_Lay; }
    static int32_t& w_Col(TJGdata& jg) { return jg.w_Col; }
    static const int32_t& w_Col(const TJGdata& jg) { return jg.w_Col; }
    static int32_t& w_Ltp(TJGdata& jg) { return jg.w_Ltp; }
    static const int32_t& w_Ltp(const TJGdata& jg) { return jg.w_Ltp; }
    static int32_t& w_Wid(TJGdata& jg) { return jg.w_Wid; }
    static const int32_t& w_Wid(const TJGdata& jg) { return jg.w_Wid; }
    static int32_t& w_Mjs(TJGdata& jg) { return jg.w_Mjs; }
    static const int32_t& w_Mjs(const TJGdata& jg) { return jg.w_Mjs; }
    // The three double fields and w_MjsC hold the values of a "cn0" record with all four values
    // present.
    static double& w_MjsW(TJGdata& jg) { return jg.w_MjsW; }
    static const double& w_MjsW(const TJGdata& jg) { return jg.w_MjsW; }
    static double& w_MjsH(TJGdata& jg) { return jg.w_MjsH; }
    static const double& w_MjsH(const TJGdata& jg) { return jg.w_MjsH; }
    static double& w_MjsD(TJGdata& jg) { return jg.w_MjsD; }
    static const double& w_MjsD(const TJGdata& jg) { return jg.w_MjsD; }
    static int32_t& w_MjsC(TJGdata& jg) { return jg.w_MjsC; }
    static const int32_t& w_MjsC(const TJGdata& jg) { return jg.w_MjsC; }
    static int32_t& w_Mbs(TJGdata& jg) { return jg.w_Mbs; }
    static const int32_t& w_Mbs(const TJGdata& jg) { return jg.w_Mbs; }
    // Returned as a reference to the stored string, so comparing it needs no copy.
    static std::string& w_Font(TJGdata& jg) { return jg.w_Font; }
    static const std::string& w_Font(const TJGdata& jg) { return jg.w_Font; }
    static int32_t& w_Attr(TJGdata& jg) { return jg.w_Attr; }
    static const int32_t& w_Attr(const TJGdata& jg) { return jg.w_Attr; }
    static int32_t& w_CrvNo(TJGdata& jg) { return jg.w_CrvNo; }
    static const int32_t& w_CrvNo(const TJGdata& jg) { return jg.w_CrvNo; }
    // Open-curve and pending-dimension flags; the reader tests expect that setting one clears the
    // other.
    static bool& w_CrvFl(TJGdata& jg) { return jg.w_CrvFl; }
    static const bool& w_CrvFl(const TJGdata& jg) { return jg.w_CrvFl; }
    static bool& w_DimFl(TJGdata& jg) { return jg.w_DimFl; }
    static const bool& w_DimFl(const TJGdata& jg) { return jg.w_DimFl; }
    // Set by "pn" records; points take their colour from here, not from w_Col.
    static int32_t& w_PtCol(TJGdata& jg) { return jg.w_PtCol; }
    static const int32_t& w_PtCol(const TJGdata& jg) { return jg.w_PtCol; }
    // Second value of an "lc" record, kept when a later "lc" has no second value.
    static int32_t& w_SlCol(TJGdata& jg) { return jg.w_SlCol; }
    static const int32_t& w_SlCol(const TJGdata& jg) { return jg.w_SlCol; }
};

}  // namespace hatsol::jww
