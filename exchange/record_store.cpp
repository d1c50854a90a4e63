// RecordStore: appending groups, records and dato texts as the document is read.
#include "exchange/record_store.h"

namespace exchange::detail {

void RecordStore::beginGroup(std::optional<std::string> seq)
{
    const auto records = static_cast<std::uint32_t>(recordStarts_.size());
    groups_.push_back(Group{std::move(seq), records, records});
}

void RecordStore::endGroup()
{
    groups_.back().endRecord = static_cast<std::uint32_t>(recordStarts_.size());
}

void RecordStore::beginRecord()
{
    recordStarts_.push_back(static_cast<std::uint32_t>(datoEnds_.size()));
}

void RecordStore::shrinkToFit()
{
    arena_.shrink_to_fit();
    datoEnds_.shrink_to_fit();
    recordStarts_.shrink_to_fit();
    groups_.shrink_to_fit();
}

}  // namespace exchange::detail
