// Stand-in for the school-days step until it lands: creates its three tables empty. Delete at merge.
#include "inbound/inbound_steps.h"

namespace inbound {

void InboundRun::ImportSchoolDays()
{
    tables_.recreate(tables::schema::diashorast());
    tables_.recreate(tables::schema::diashorast2());
    tables_.create(tables::schema::periodos());
}

}  // namespace inbound
