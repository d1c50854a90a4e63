// The inbound run's request as a front end's request and the fixed places make it: shared by the run and
// the changes preview, which stages the same run. Internal to app.
#pragma once

#include "app/conversions.h"
#include "app/places.h"
#include "inbound/inbound_conversion.h"
#include "profiles/profile.h"

namespace app::detail {

inbound::InboundRequest inboundRequestFor(const profiles::Profile& profile, const Places& places,
                                          const ConversionRequest& request);

}  // namespace app::detail
