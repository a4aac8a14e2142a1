// Polls the keyboard so that long loops can be cut short by the user.
#pragma once

namespace hatsol::util {

// True while the Esc key is held down (Windows); always false on other systems, which have no such console-less
// key state to poll.
bool IsEscapeKeyDown();

}  // namespace hatsol::util
