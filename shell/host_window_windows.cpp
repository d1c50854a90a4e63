// Whether an HWND names a window. Handles are 32 bits wide even in 64-bit processes, so the number
// Horvane passes converts without loss.
#include "shell/embedding.h"

#include <windows.h>

#include <cstdint>

namespace shell {

bool hostWindowExists(std::uint32_t handle)
{
    if (handle == 0)
        return false;
    return IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle))) != 0;
}

}  // namespace shell
