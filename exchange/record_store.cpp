// RecordStore: appending groups, records and dato texts as the document is read.
#include "exchange/detail/record_store.h"

namespace exchange::detail {

// Opens a group at the current record count, so its record range starts empty; a present seq is
// appended to the shared seqs_ text and found later by its offset and size.
void RecordStore::beginGroup(std::optional<std::string_view> seq)
{
    const auto records = static_cast<std::uint32_t>(recordStarts_.size());
    Group group{static_cast<std::uint32_t>(seqs_.size()), kNoSeq, records, records};
    if (seq) {
        seqs_.append(*seq);
        group.seqSize = static_cast<std::uint32_t>(seq->size());
    }
    groups_.push_back(group);
}

void RecordStore::endGroup()
{
    Group& group = groups_.back();
    group.endRecord = static_cast<std::uint32_t>(recordStarts_.size());
    // A group that got no records is dropped and its seq text cut from seqs_, so both return to
    // how beginGroup found them.
    if (group.endRecord == group.firstRecord) {
        seqs_.resize(group.seqBegin);
        groups_.pop_back();
    }
}

void RecordStore::beginRecord()
{
    // A record is known only by its first dato, the dato count at this point; its dato count
    // follows from where the next record starts.
    recordStarts_.push_back(static_cast<std::uint32_t>(datoEnds_.size()));
}

void RecordStore::shrinkToFit()
{
    arena_.shrink_to_fit();
    datoEnds_.shrink_to_fit();
    recordStarts_.shrink_to_fit();
    seqs_.shrink_to_fit();
    groups_.shrink_to_fit();
}

}  // namespace exchange::detail
