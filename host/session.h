// A host session: the forms and controls of the host, the target names, and the order of the
// lines it writes (events, notifications, dialogs and pop-up forms before each command's answer).
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/container/embedding/host_form.h"
#include "host/protocol/line_io.h"
#include "host/protocol/snapshot_changes.h"
#include "platform/com/types.h"
#include "platform/ui/types.h"

namespace taviform {

class Application;
class Form;
class CommandSource;
class LineWriter;
class PropertyPageFrame;
class Widget;

// The end of input reached while a modal window waits for the next command.
class InputEnded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    // The module registered when a ProgID does not resolve; empty: libtaviform.so found beside
    // the program.
    std::string module_path;
};

class Session {
public:
    Session(Application& app, LineWriter& out, HostOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs every command of the input; the host's exit status (0 at the end of input).
    int run(CommandSource& in);
    // Runs one command, a line or an object read already, and writes its lines (for the driving
    // loop and tests).
    void execute(CommandInput command);

    Application& app() { return m_app; }
    const HostOptions& options() const { return m_options; }

    // The current form; the host's NoForm error when there is none.
    HostForm& current_form();
    HostForm* current_form_or_null() const { return m_current; }
    // A new empty form that becomes current, replacing a host form of the same name.
    HostForm& new_form(const std::string& name);
    // What a form opened from a file makes its controls with: the session's ProgIDs and reports.
    ControlMaker control_maker();
    // The form shows and replaces the session's form of the same name (whose controls, and a
    // frame editing them, go) and becomes the current one.
    HostForm& adopt_form(std::unique_ptr<HostForm> form);
    const std::vector<std::unique_ptr<HostForm>>& forms() const { return m_forms; }

    // A widget by target name; the host's UnknownTarget error when none has that name.
    Widget& target(const std::string& name);
    // Commands that destroy controls, forms or the frame may not run while a modal window waits:
    // the code that opened it is still running on them. The host's NotPossibleNow error then.
    void require_no_modal_window(const std::string& command) const;
    // A control of the current form by name; UnknownTarget when there is none.
    HostedControl& control(const std::string& name);
    // Creates a control on a form (initialised as new when `saved` is null).
    HostedControl& create_control(HostForm& form, const std::string& progid, const std::string& name,
                                  const Rect& place, const Text& data_field, const PropertyBag* saved);
    // Where the events and notifications of the control of that name are reported.
    ControlReports reports_for(const std::string& name);
    // Removes a control or a caption label.
    void delete_control(HostForm& form, const std::string& name);

    // The property-page frame opened last on controls of the current form; the host's
    // NotPossibleNow error when none is open.
    PropertyPageFrame& page_frame();
    void open_page_frame(std::vector<com::ComPtr<com::IUnknown>> controls);

    // Writes a line that reports what happened, after the pop-up forms shown or closed so far.
    void report(std::string_view line);

    // The versions of the screen's widgets, for snapshots sent as their changes.
    SnapshotVersions& snapshot_versions() { return m_snapshot_versions; }

private:
    struct Frame {
        bool is_answered = false;
    };

    std::string run_command(CommandInput input);
    void finish(Frame& frame, std::string answer);
    void write_answer(std::string_view answer);
    void flush_pending();
    std::optional<CommandInput> next_command();
    void queue_pump();
    void pump();
    void report_forms();
    void report_dialogs();
    bool is_host_form(const Form& form) const;
    com::CLSID resolve_progid(const std::string& progid);

    Application& m_app;
    LineWriter& m_out;
    HostOptions m_options;
    CommandSource* m_in = nullptr;
    std::vector<std::unique_ptr<HostForm>> m_forms;
    HostForm* m_current = nullptr;
    std::vector<Frame*> m_frames;               // the commands running, outermost first
    std::optional<std::string> m_pending;       // an answer that waits for the next quiet moment
    std::vector<std::string> m_shown;           // pop-up forms reported shown
    std::unique_ptr<PropertyPageFrame> m_page_frame;
    std::vector<WindowHandle> m_reported_dialogs;  // the boxes reported open
    SnapshotVersions m_snapshot_versions;
    bool m_is_registered = false;
    bool m_is_pump_queued = false;
    std::shared_ptr<Session*> m_self = std::make_shared<Session*>(this);
};

}  // namespace taviform
