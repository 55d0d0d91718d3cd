// The host session: forms, controls, targets, and the order of the lines it writes.
#include "host/session.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "host/protocol/commands.h"
#include "host/protocol/line_io.h"
#include "host/protocol/request.h"
#include "platform/ui/targets.h"
#include "host/value_json.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/shared_library.h"
#include "platform/container/form_file.h"
#include "platform/container/json_text.h"
#include "platform/container/page_frame/property_page_frame.h"
#include "platform/container/typed_json.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {
namespace {

std::string error_answer(int32_t number, const Text& description)
{
    return json_text({{"error", {{"number", number}, {"description", to_utf8(description)}}}});
}

std::string default_module_path()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "libtaviform.so";
    const auto folder = program.parent_path();
    for (const char* relative : {"libtaviform.so", "../server/libtaviform.so", "../lib/libtaviform.so"})
        if (std::filesystem::exists(folder / relative, error))
            return (folder / relative).lexically_normal().string();
    return "libtaviform.so";
}

// Loads a module and runs its self-registration; the result of DllRegisterServer.
com::HRESULT register_module(const std::string& path)
{
    const com::SharedLibrary module(path);
    if (!module.is_loaded())
        return com::CO_E_DLLNOTFOUND;
    const auto entry = module.entry_point<com::HRESULT (*)()>("DllRegisterServer");
    return entry == nullptr ? com::CO_E_ERRORINDLL : entry();
}

std::optional<com::CLSID> clsid_of(const std::string& progid)
{
    com::CLSID clsid{};
    const Text name = to_text(progid);
    if (com::FAILED(CLSIDFromProgID(name.c_str(), &clsid)))
        return std::nullopt;
    return clsid;
}

}  // namespace

Session::Session(Application& app, LineWriter& out, HostOptions options)
    : m_app(app), m_out(out), m_options(std::move(options))
{
    if (m_options.module_path.empty())
        m_options.module_path = default_module_path();
}

Session::~Session()
{
    // The frame and the controls go before their forms, and every form before the application.
    m_page_frame.reset();
    m_forms.clear();
}

int Session::run(CommandSource& in)
{
    m_in = &in;
    try {
        while (auto command = next_command())
            execute(std::move(*command));
    } catch (const InputEnded&) {
        flush_pending();
    }
    m_in = nullptr;
    return 0;
}

void Session::execute(CommandInput command)
{
    Frame frame;
    m_frames.push_back(&frame);
    struct Pop {
        std::vector<Frame*>& frames;
        ~Pop() { frames.pop_back(); }
    };
    std::string answer;
    {
        Pop pop{m_frames};
        if (m_frames.size() == 1 && !m_is_pump_queued)
            queue_pump();
        // With the system clock, the timers that fell due while the host waited for this line
        // fire first: the user-interface thread does nothing else while it reads.
        m_app.run_due_work();
        answer = run_command(std::move(command));
        m_app.run_due_work();
    }
    finish(frame, std::move(answer));
}

std::string Session::run_command(CommandInput input)
{
    try {
        nlohmann::ordered_json command = std::holds_alternative<std::string>(input)
                                             ? read_json_text<nlohmann::ordered_json>(std::get<std::string>(input))
                                             : std::get<nlohmann::ordered_json>(std::move(input));
        if (!command.is_object() || !command.contains("cmd") || !command.at("cmd").is_string())
            raise_host_error(host_error::BadField, "a command is an object with a string field \"cmd\"");
        const std::string name = command.at("cmd").get<std::string>();
        const Command* found = find_command(name);
        if (found == nullptr)
            raise_host_error(host_error::UnknownCommand, "unknown command \"" + name + "\"");
        return found->handler(*this, Request(std::move(command)));
    } catch (const JsonTextError& e) {
        return error_answer(host_error::MalformedJson, to_text(std::string("malformed JSON: ") + e.what()));
    } catch (const AutomationError& e) {
        return error_answer(e.number(), e.shown_description());
    } catch (const FormFileError& e) {
        return error_answer(host_error::FileFailed, to_text(e.what()));
    } catch (const EmbeddingError& e) {
        return error_answer(host_error::CreationFailed, to_text(e.what()));
    } catch (const JsonShapeError& e) {
        return error_answer(host_error::BadField, to_text(e.what()));
    } catch (const std::invalid_argument& e) {
        // A field's value the action cannot take (a click's point outside its target).
        return error_answer(host_error::BadField, to_text(e.what()));
    } catch (const std::logic_error& e) {
        // The toolkit refuses an action that makes no sense now (no box open to answer).
        return error_answer(host_error::NotPossibleNow, to_text(e.what()));
    }
}

// A command's answer follows the lines it caused. A command run inside a modal loop may close
// the loop; what the code after the loop does is still its doing, so its answer waits for the
// next quiet moment: the next wait inside a modal loop, or the end of the outermost command.
void Session::finish(Frame& frame, std::string answer)
{
    const bool is_outermost = m_frames.empty();
    if (is_outermost) {
        flush_pending();
        if (!frame.is_answered)
            write_answer(answer);
        return;
    }
    if (!frame.is_answered) {
        flush_pending();
        m_pending = std::move(answer);
    }
}

void Session::write_answer(std::string_view answer)
{
    report_forms();
    m_out.write(answer);
}

void Session::flush_pending()
{
    if (m_pending) {
        write_answer(*m_pending);
        m_pending.reset();
    }
}

void Session::queue_pump()
{
    m_is_pump_queued = true;
    // The application may outlive the session with the pump still queued: then it does nothing.
    m_app.script([alive = std::weak_ptr<Session*>(m_self)] {
        if (const auto self = alive.lock()) {
            (*self)->m_is_pump_queued = false;
            (*self)->pump();
        }
    });
}

// Runs when a modal loop waits: the commands that opened it are answered, and the next command
// line runs inside the loop.
void Session::pump()
{
    report_dialogs();
    flush_pending();
    for (Frame* open : m_frames) {
        if (!open->is_answered) {
            write_answer(ok());
            open->is_answered = true;
        }
    }
    std::optional<CommandInput> command = m_in != nullptr ? next_command() : std::nullopt;
    if (!command) {
        // The end of input while a modal window waits: nothing will close it. The loop may not
        // wait on, so a stalled loop fails instead of hanging, and the host unwinds to its end.
        m_app.set_stall_policy(StallPolicy::Fail);
        throw InputEnded("the end of input while a modal window waits");
    }
    queue_pump();
    execute(std::move(*command));
}

// What the commands so far wrote reaches the reader before the host waits for more.
std::optional<CommandInput> Session::next_command()
{
    m_out.flush_before_read();
    return m_in->next_command();
}

void Session::report(std::string_view line)
{
    report_forms();
    m_out.write(line);
}

bool Session::is_host_form(const Form& form) const
{
    if (m_page_frame && &form == m_page_frame.get())
        return true;
    return std::ranges::any_of(m_forms, [&](const auto& host_form) { return host_form->form.get() == &form; });
}

void Session::report_forms()
{
    std::vector<std::string> shown;
    for (const Form* form : m_app.shown_forms())
        if (!is_host_form(*form))
            shown.push_back(form->name());
    for (const std::string& name : m_shown)
        if (std::ranges::find(shown, name) == shown.end())
            m_out.write(json_text({{"closed", name}}));
    for (const std::string& name : shown)
        if (std::ranges::find(m_shown, name) == m_shown.end())
            m_out.write(json_text({{"shown", name}}));
    m_shown = std::move(shown);
}

void Session::report_dialogs()
{
    std::erase_if(m_reported_dialogs, [&](WindowHandle reported) {
        return std::ranges::none_of(m_app.dialogs(), [&](const auto& open) { return open->handle == reported; });
    });
    for (const auto& dialog : m_app.dialogs()) {
        if (std::ranges::find(m_reported_dialogs, dialog->handle) != m_reported_dialogs.end())
            continue;
        m_reported_dialogs.push_back(dialog->handle);
        if (dialog->kind == DialogKind::MessageBox)
            report(json_text({{"dialog", "msgbox"}, {"title", to_utf8(dialog->title)}, {"text", to_utf8(dialog->text)}}));
        else
            report(json_text({{"dialog", "inputbox"}, {"prompt", to_utf8(dialog->text)}, {"title", to_utf8(dialog->title)}}));
    }
}

HostForm& Session::current_form()
{
    if (m_current == nullptr)
        raise_host_error(host_error::NoForm, "there is no form: start one with {\"cmd\":\"form\"}");
    return *m_current;
}

HostForm& Session::new_form(const std::string& name)
{
    require_no_modal_window("a new form");
    return adopt_form(std::make_unique<HostForm>(name));
}

ControlMaker Session::control_maker()
{
    return {[this](const std::string& progid) { return resolve_progid(progid); },
            [this](const std::string& name) { return reports_for(name); }};
}

// The new form is one of the session's forms before it shows: showing it takes the focus from the
// form before, and what that control's focus exit reports must not count it a pop-up form.
HostForm& Session::adopt_form(std::unique_ptr<HostForm> adopted)
{
    HostForm& added = *m_forms.emplace_back(std::move(adopted));
    added.form->show(ShowMode::Modeless);
    const Text name = to_text(added.form->name());
    std::erase_if(m_forms, [&](const auto& form) {
        if (form.get() == &added || !name_equals(to_text(form->form->name()), name))
            return false;
        // A frame that edits the replaced form's controls goes with them.
        m_page_frame.reset();
        form->clear();
        return true;
    });
    m_current = &added;
    return added;
}

Widget& Session::target(const std::string& name)
{
    Widget* found = resolve_target(m_app, m_current ? m_current->form.get() : nullptr, name);
    if (found == nullptr)
        raise_host_error(host_error::UnknownTarget, "unknown target \"" + name + "\"");
    return *found;
}

void Session::require_no_modal_window(const std::string& command) const
{
    if (m_app.modal_depth() > 0)
        raise_host_error(host_error::NotPossibleNow, command + " cannot run while a modal window is open");
}

HostedControl& Session::control(const std::string& name)
{
    HostedControl* found = current_form().find(name);
    if (found == nullptr)
        raise_host_error(host_error::UnknownTarget, "no control \"" + name + "\" on the current form");
    return *found;
}

PropertyPageFrame& Session::page_frame()
{
    if (!m_page_frame || !m_page_frame->is_open())
        raise_host_error(host_error::NotPossibleNow, "no property-page frame is open");
    return *m_page_frame;
}

void Session::open_page_frame(std::vector<com::ComPtr<com::IUnknown>> controls)
{
    require_no_modal_window("opening the property pages");
    m_page_frame.reset();
    auto frame = std::make_unique<PropertyPageFrame>(std::move(controls));
    frame->open(ShowMode::Modeless);
    m_page_frame = std::move(frame);
}

com::CLSID Session::resolve_progid(const std::string& progid)
{
    if (auto clsid = clsid_of(progid))
        return *clsid;
    if (!m_is_registered) {
        m_is_registered = true;
        register_module(m_options.module_path);
        if (auto clsid = clsid_of(progid))
            return *clsid;
    }
    raise_host_error(host_error::CreationFailed, "the ProgID \"" + progid + "\" is not registered");
}

ControlReports Session::reports_for(const std::string& name)
{
    return {
        [this, name](const Text& event, std::vector<Variant> args) {
            nlohmann::ordered_json values = nlohmann::ordered_json::array();
            for (const Variant& value : args)
                values.push_back(answer_value(value));
            report(json_text({{"event", to_utf8(event)}, {"source", name}, {"args", std::move(values)}}));
        },
        [this, name](const Text& property, const std::optional<Variant>& value) {
            nlohmann::ordered_json line{{"changed", to_utf8(property)}, {"source", name}};
            if (value)
                line["value"] = answer_value(*value);
            report(json_text(line));
        },
    };
}

HostedControl& Session::create_control(HostForm& form, const std::string& progid, const std::string& name,
                                       const Rect& place, const Text& data_field, const PropertyBag* saved)
{
    form.require_free_name(name);
    return form.add_control(resolve_progid(progid), progid, name, place, data_field, saved, reports_for(name));
}

void Session::delete_control(HostForm& form, const std::string& name)
{
    require_no_modal_window("deleting a control");
    if (std::erase_if(form.labels, [&](const auto& label) { return name_equals(to_text(label->name()), to_text(name)); }))
        return;
    if (form.find(name) == nullptr)
        raise_host_error(host_error::UnknownTarget, "no control \"" + name + "\" on the current form");
    // A frame that edits the control goes with it.
    m_page_frame.reset();
    form.remove(name);
}

}  // namespace taviform
