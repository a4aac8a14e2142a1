#include "util/esc_key.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace hatsol::util {

bool IsEscapeKeyDown() {
#ifdef _WIN32
    // The high bit of the answer is the key's state right now.
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
#else
    return false;
#endif
}

}  // namespace hatsol::util
