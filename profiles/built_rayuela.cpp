// The profile of the programs built for Rayuela.
#include "profiles/profile.h"

namespace profiles {

const Profile& builtProfile()
{
    return rayuela();
}

}  // namespace profiles
