// A group set's groups as the band reads them from the set's configuration file: their captions
// and what each is ordered by, its own ordering or, where it says "default", the set's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tsemu {

enum class GroupOrder { Configuration, LastUse, Starts };

struct SetGroup {
  std::u16string caption;
  GroupOrder order;
};

// The groups of the set's file in the band's folder, or of default.xml while the set has none of
// its own, read by the band's own loader. None when neither file is there or neither reads.
std::vector<SetGroup> ReadSetGroups(std::u16string_view set);

}  // namespace tsemu
