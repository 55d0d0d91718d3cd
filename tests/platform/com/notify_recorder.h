// A property-notify sink that records the DISPIDs it hears, in order.
#pragma once

#include <vector>

#include "platform/com/connection_points.h"

namespace taviform::com::testing {

class NotifyRecorder final : public ComObject<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    HRESULT OnChanged(DISPID id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
};

}  // namespace taviform::com::testing
