// ControlSite: what a container offers a control placed in it, and a recording site for tests.
#pragma once

#include <optional>
#include <vector>

#include "common/text.h"
#include "platform/ui/types.h"

namespace taviform {

// The container's side of a sited control. The host implements it (the Automation layer adapts it
// to its interfaces); a control without a site behaves as in run mode with the default font, no
// data field and notifications dropped.
class ControlSite {
public:
    virtual ~ControlSite() = default;
    // Ambient UserMode: true at run time, false in a form designer.
    virtual bool ambient_user_mode() const = 0;
    virtual Font ambient_font() const = 0;
    // The extender's DataField; nullopt when the container offers no such setting at all.
    virtual std::optional<Text> extender_data_field() const = 0;
    // The property-changed notification, carrying the property's name and dispatch identifier.
    virtual void property_changed(TextView name, int32_t dispid) = 0;
};

// A site whose ambient settings are plain fields and which records every notification in order.
class RecordingSite : public ControlSite {
public:
    bool user_mode = true;
    Font font;
    std::optional<Text> data_field;
    std::vector<Text> changes;

    bool ambient_user_mode() const override { return user_mode; }
    Font ambient_font() const override { return font; }
    std::optional<Text> extender_data_field() const override { return data_field; }
    void property_changed(TextView name, int32_t) override { changes.emplace_back(name); }
};

}  // namespace taviform
