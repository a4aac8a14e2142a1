/*
 * Builds the window's two fonts once, in the constructor, at the given density. It then hands out
 * the font a control asks for. Both handles live as long as the object.
 */
#include "app/win32/window_fonts.h"

#include "app/win32/dpi_scaling.h"

namespace hatsol::win32 {

namespace {

constexpr const wchar_t* kWindowFontFace = L"Tahoma";
constexpr int kWindowFontHeight = 13;
constexpr const wchar_t* kEditButtonFontFace = L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF";
constexpr int kEditButtonFontHeight = 12;

// Weight is normal and every other choice is left to the font mapper; only the face, the height
// and the character set differ between the two fonts.
FontHandle MakeFont(const wchar_t* face, int pixelHeight, BYTE charSet) {
    // A negative height asks for the character height rather than the cell height.
    return FontHandle(CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

}  // namespace

WindowFonts::WindowFonts(int dpi)
    : dpi_(dpi),
      window_(MakeFont(kWindowFontFace, Scaled(kWindowFontHeight, dpi), DEFAULT_CHARSET)),
      editButton_(MakeFont(kEditButtonFontFace, Scaled(kEditButtonFontHeight, dpi), SHIFTJIS_CHARSET)) {}

HFONT WindowFonts::For(ControlFont font) const {
    // Every control kind other than EditButton gets the window's font.
    return font == ControlFont::EditButton ? editButton_.get() : window_.get();
}

}  // namespace hatsol::win32
