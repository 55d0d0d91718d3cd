// SiteAdapter: the container's ControlSite over a host's client site, for a control of the module.
#pragma once

#include <functional>

#include "platform/com/com_object.h"
#include "platform/container/control_site.h"

namespace taviform::server {

// Ambient properties come from the site's IDispatch (UserMode, Font), the extender's DataField
// from its IOleControlSite; what the site does not answer takes the container's defaults (run mode,
// the platform's font, no data field). Property-changed notifications go to `notify` by their DISPID.
class SiteAdapter final : public ControlSite {
public:
    SiteAdapter(com::ComPtr<com::IOleClientSite> site, std::function<void(com::DISPID)> notify)
        : m_site(std::move(site)), m_notify(std::move(notify))
    {
    }

    const com::ComPtr<com::IOleClientSite>& site() const { return m_site; }

    bool ambient_user_mode() const override;
    Font ambient_font() const override;
    std::optional<Text> extender_data_field() const override;
    void property_changed(TextView name, int32_t dispid) override;

private:
    com::ComPtr<com::IOleClientSite> m_site;
    std::function<void(com::DISPID)> m_notify;
};

}  // namespace taviform::server
