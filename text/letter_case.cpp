// The case pairs of the Latin, Greek and Cyrillic blocks that Windows code pages draw from, written
// out so that folding does not depend on which locales a machine has installed.
#include "text/detail/letter_case.h"

namespace text::detail {
namespace {

bool within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

char32_t lowerLatinExtendedA(char32_t c)
{
    switch (c) {
    case 0x130: return U'i';  // capital I with dot above
    case 0x131: case 0x138: case 0x149: case 0x17F: return c;  // dotless i, kra, 'n, long s
    case 0x178: return 0xFF;  // capital Y with diaeresis
    default: break;
    }
    // Two runs pair an odd capital with the even small letter after it; everywhere else the capital is even.
    if (within(c, 0x139, 0x148) || within(c, 0x179, 0x17E))
        return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
}

}  // namespace

char32_t lowerLetter(char32_t c)
{
    if (within(c, U'A', U'Z'))
        return c + 0x20;
    if (within(c, 0xC0, 0xDE) && c != 0xD7)
        return c + 0x20;
    if (within(c, 0x100, 0x17F))
        return lowerLatinExtendedA(c);
    if (c == 0x1A0 || c == 0x1AF)  // Vietnamese O and U with horn
        return c + 1;
    if (c == 0x386)
        return 0x3AC;
    if (within(c, 0x388, 0x38A))
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (within(c, 0x38E, 0x38F))
        return c + 0x3F;
    if (within(c, 0x391, 0x3A1) || within(c, 0x3A3, 0x3AB))
        return c + 0x20;
    if (within(c, 0x400, 0x40F))
        return c + 0x50;
    if (within(c, 0x410, 0x42F))
        return c + 0x20;
    if (c == 0x490)  // Ukrainian ghe with upturn
        return 0x491;
    return c;
}

}  // namespace text::detail
