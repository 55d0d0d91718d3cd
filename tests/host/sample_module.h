// The identifiers of the sample control module that the host tests embed.
#pragma once

#include "platform/com/guid.h"

namespace taviform::com::sample {

inline constexpr GUID libid = make_guid("3C5A7E20-91B4-4D6A-8F02-6B1D2C3E4F50");
inline constexpr GUID iid_sample = make_guid("3C5A7E21-91B4-4D6A-8F02-6B1D2C3E4F50");
inline constexpr GUID clsid_sample = make_guid("3C5A7E22-91B4-4D6A-8F02-6B1D2C3E4F50");
inline constexpr GUID iid_sample_events = make_guid("3C5A7E23-91B4-4D6A-8F02-6B1D2C3E4F50");
inline constexpr const char* progid = "Sample.Control";

}  // namespace taviform::com::sample
