// The profile of the programs built for Yedra.
#include "profiles/profile.h"

namespace profiles {

const Profile& builtProfile()
{
    return yedra();
}

}  // namespace profiles
