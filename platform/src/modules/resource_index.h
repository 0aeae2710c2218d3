// The resources of a module, indexed from its compiled resource data (.res).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>

namespace platform::modules {

// Resource data by (type number, resource number). Spans point into the .res bytes, which stay
// in place as long as the module is loaded. Resources named by text rather than number cannot be
// asked for by number and are left out; of several languages of one resource the first is kept.
using ResourceIndex = std::map<std::pair<uint16_t, uint16_t>, std::span<const uint8_t>>;

// Indexes every well-formed entry; parsing stops at the first entry that does not fit the data.
ResourceIndex IndexResources(std::span<const uint8_t> res);

}  // namespace platform::modules
