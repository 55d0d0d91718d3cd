// taviform register, unregister and typelib against the real module, with a registry file of the
// test's own; creation by ProgID is checked in processes of their own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "host/register_command.h"
#include "host/typelib_command.h"
#include "platform/com/guid.h"
#include "server/guids.h"

namespace taviform {
namespace {

namespace fs = std::filesystem;

// Drives the register, unregister and typelib commands in two ways. Tests of the command line
// start the built program through the shell and check its exit status and merged output; the
// others call run_registration and run_typelib in this process with string streams, which keeps
// standard output and standard error apart. The ModuleCommands fixture gives every test an empty
// folder and a registry path in it, and that file is what carries a registration from one process
// to the next. Most checks look for fragments of text that must or must not appear.
struct Outcome {
    int status;
    std::string output;  // standard output and error together
};

// Runs a command line through the shell, in a process of its own.
Outcome run(const std::string& command)
{
    // The redirection added at the end belongs to the last command of the line, so the callers
    // pass one simple command. A pipeline such as "a | b" would have only the errors of b merged.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    // No exit status is negative, so -1 cannot be mistaken for a status the tests expect.
    if (pipe == nullptr)
        return {-1, "cannot start " + command};
    std::string output;
    char buffer[512];
    // Reads until fread returns 0, before the pipe is closed, so the process can write all its
    // output without losing its reader. Appending by count keeps zero bytes as well.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS takes the 2 out of it. An end other than a normal exit becomes -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Single quotes keep spaces, "$" and the like in a path from being read by the shell. The path
// must not contain a single quote itself, which would end the quoting early.
std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// A fresh registry file in a folder of the test's own, named by TAVIFORM_REGISTRY for this
// process and the processes it starts.
class ModuleCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process identifier keeps test programs that run at the same time apart. Tests within
        // one process get the same name one after another, which works because TearDown removes
        // the folder each time.
        folder = fs::temp_directory_path() / ("tf-host-module-commands-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Only the path is set here; the file does not exist until a registration or write_file
        // creates it.
        registry = folder / "registry.reg";
        // The old value is copied before setenv replaces it, because the pointer getenv returns
        // may not survive the change.
        if (const char* old = std::getenv("TAVIFORM_REGISTRY"))
            saved = old;
        ::setenv("TAVIFORM_REGISTRY", registry.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty optional means the variable was not set at all, which is different from being
        // set to an empty text, so that case unsets it again.
        if (saved)
            ::setenv("TAVIFORM_REGISTRY", saved->c_str(), 1);
        else
            ::unsetenv("TAVIFORM_REGISTRY");
        fs::remove_all(folder);
    }

    // The arguments go to the shell as they stand, so that one string can hold several words; a
    // path among them has to pass through quoted first.
    Outcome taviform(const std::string& arguments) const
    {
        return run(quoted(TAVIFORM_COMMAND) + " " + arguments);
    }
    // Asks for SelDate besides the ProgID, so that a successful run shows a member of the created
    // object and not just its creation.
    Outcome probe(const std::string& progid) const
    {
        return run(quoted(PROGID_PROBE) + " " + progid + " SelDate");
    }
    fs::path write_file(const std::string& name, const std::string& contents) const
    {
        const fs::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the contents are in the
        // file before the path is returned. A file of the same name is overwritten.
        std::ofstream(path) << contents;
        return path;
    }

    fs::path folder;
    fs::path registry;
    // What TAVIFORM_REGISTRY held before SetUp, for TearDown to put back.
    std::optional<std::string> saved;
};

TEST_F(ModuleCommands, RegisteredTheCalendarIsCreatedByProgIdInAFreshProcessAndUnregisteredNoLonger)
{
    const std::string calendar = com::guid_to_string(server::CLSID_TCalXT);
    const std::string module = quoted(TAVIFORM_MODULE_PATH);
    // Probing first shows that the later success comes from the registration and not from
    // something already in place.
    EXPECT_EQ(probe("Taviform.TCalXT").status, 1) << "nothing is registered yet";

    const Outcome registered = taviform("register " + module);
    EXPECT_EQ(registered.status, 0) << registered.output;
    EXPECT_NE(registered.output.find("DllRegisterServer"), std::string::npos) << registered.output;
    EXPECT_NE(registered.output.find("succeeded"), std::string::npos) << registered.output;
    const Outcome created = probe("Taviform.TCalXT");
    EXPECT_EQ(created.status, 0) << created.output;
    EXPECT_NE(created.output.find(calendar), std::string::npos) << created.output;
    EXPECT_NE(created.output.find("SelDate 0x68030001 vt 7"), std::string::npos) << "a date: " << created.output;

    const Outcome unregistered = taviform("unregister " + module);
    EXPECT_EQ(unregistered.status, 0) << unregistered.output;
    EXPECT_NE(unregistered.output.find("DllUnregisterServer"), std::string::npos) << unregistered.output;
    const Outcome gone = probe("Taviform.TCalXT");
    EXPECT_EQ(gone.status, 1) << gone.output;
    std::stringstream left;
    // If unregistering removed the file altogether, nothing is read, the text stays empty and the
    // check below still holds.
    left << std::ifstream(registry).rdbuf();
    // The identifier's text is 38 characters long with its braces; taking 36 from position 1 drops
    // them, so a leftover is found whether or not it is written in braces.
    EXPECT_EQ(left.str().find(calendar.substr(1, 36)), std::string::npos) << "no key of the calendar is left";
}

// A command line the command cannot take exits with 2 and says what is wrong; help is asked for
// as `taviform help`, `taviform help COMMAND` or --help, and exits with 0.
TEST_F(ModuleCommands, UsageErrorsExitWithTwoAndHelpIsOneCommandAway)
{
    const struct {
        // Split by the shell: "register a.so b.so" reaches the program as three arguments, the
        // last of them one too many.
        const char* arguments;
        int status;
        // A fragment looked for in both output streams together, so a row does not fix which
        // stream the message goes to.
        const char* says;
    } cases[] = {
        {"nothing-such", 2, "nothing-such"},
        {"register", 2, "MODULE is required"},
        {"register a.so b.so", 2, "b.so"},
        {"typelib --no-such-option x.so", 2, "--no-such-option"},
        {"host --clock sundial", 2, "sundial"},
        {"serve --port 99999", 2, "99999"},
        {"help nothing-such", 2, "there is no command \"nothing-such\""},
        {"help", 0, "typelib"},
        {"help register", 0, "register [OPTIONS] MODULE"},
        {"typelib --help", 0, "--header"},
        {"--version", 0, "taviform 2.0.0"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = taviform(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.arguments << ": " << outcome.output;
    }
}

TEST_F(ModuleCommands, RegistrationFailuresSayWhyWithANonZeroStatus)
{
    const fs::path text_file = write_file("notes.txt", "not a module\n");
    struct Case {
        const char* what;
        RegistrationKind kind;
        std::string module;
        std::string registry_contents;  // empty: no registry file yet
        int status;
        std::string message;
    };
    // The rows fail at successive stages: the path is missing or no file, the file does not load,
    // the library loads but lacks the entry point, and last the entry point runs and reports a
    // failure. Only that last one gives registration_refused; the earlier ones give
    // module_not_usable.
    const Case cases[] = {
        {"no such file", RegistrationKind::Register, (folder / "missing.so").string(), "", module_not_usable,
         "cannot find the module"},
        {"a folder", RegistrationKind::Unregister, folder.string(), "", module_not_usable, "is not a file"},
        {"not a module", RegistrationKind::Register, text_file.string(), "", module_not_usable,
         "is not a module that can be loaded"},
        {"no entry point", RegistrationKind::Unregister, PLATFORM_LIBRARY, "", module_not_usable,
         "has no entry point DllUnregisterServer"},
        {"a registry that is no export file", RegistrationKind::Register, TAVIFORM_MODULE_PATH, "garbage\n",
         registration_refused, "DllRegisterServer in \"" + fs::path(TAVIFORM_MODULE_PATH).string() +
                                   "\" failed: 0x80040150 (the registry could not be read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so each row clears away what an earlier one may
        // have left. Removing a file that does not exist is no error.
        fs::remove(registry);
        // The name is the one SetUp chose in the same folder, so this writes the very file
        // TAVIFORM_REGISTRY points to.
        if (!c.registry_contents.empty())
            write_file("registry.reg", c.registry_contents);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_registration({c.kind, c.module}, out, err), c.status);
        // A failure writes to the error stream alone, which can be told here because the command
        // runs in this process with two streams.
        EXPECT_TRUE(out.str().empty()) << out.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        if (!c.registry_contents.empty()) {
            std::stringstream kept;
            kept << std::ifstream(registry).rdbuf();
            EXPECT_EQ(kept.str(), c.registry_contents) << "the file is left for the user to look at";
        }
    }
}

TEST_F(ModuleCommands, ARelativeModulePathIsRegisteredAsTheAbsoluteFile)
{
    const fs::path module(TAVIFORM_MODULE_PATH);
    // The working directory belongs to the whole process, so it is kept here and put back straight
    // after the call, before anything is checked.
    const fs::path before = fs::current_path();
    fs::current_path(module.parent_path());
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_registration({RegistrationKind::Register, module.filename().string()}, out, err);
    fs::current_path(before);
    EXPECT_EQ(status, registration_done) << err.str();
    std::stringstream written;
    written << std::ifstream(registry).rdbuf();
    // In an export file "@" stands for a key's default value. The expected path goes through
    // canonical, so it is absolute and has its symbolic links resolved.
    EXPECT_NE(written.str().find("@=\"" + fs::canonical(module).string() + "\""), std::string::npos)
        << "the in-process server names the file itself, not a name for the loader to search";
}

// The type descriptions of the listing, by the lines that open them: "  <index>  <name>  <kind>".
std::vector<std::string> listed_types(const std::string& listing)
{
    // Exactly two spaces must stand before the index, which leaves out the member lines, indented
    // by six. The line "  0  _TCalXT  dispatch  {" followed by an identifier gives "0 _TCalXT
    // dispatch". The expression is static so that it is built once.
    static const std::regex opening(R"(^  (\d+)  (\S+)  (\S+)  \{)");
    std::vector<std::string> types;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, opening))
            types.push_back(match[1].str() + " " + match[2].str() + " " + match[3].str());
    }
    return types;
}

TEST_F(ModuleCommands, TheListingReadBackFromTheModuleHasTheTenDescriptionsInOrder)
{
    std::ostringstream out;
    std::ostringstream err;
    // An assertion that ends the test, since after a failure every search below would fail too and
    // hide the message in err.
    ASSERT_EQ(run_typelib({TAVIFORM_MODULE_PATH, TypelibForm::Listing}, out, err), typelib_printed) << err.str();
    const std::string listing = out.str();
    // Comparing the whole list checks the number of types, their indexes, kinds and order at once;
    // a type too many fails as surely as one missing.
    EXPECT_EQ(listed_types(listing),
              (std::vector<std::string>{"0 _TCalXT dispatch", "1 TCalXT coclass", "2 _TaviText dispatch",
                                        "3 TaviText coclass", "4 _Behaviour dispatch", "5 Behaviour coclass",
                                        "6 _Validation dispatch", "7 Validation coclass", "8 __TCalXT dispatch",
                                        "9 __TaviText dispatch"}));
    const std::string library_help = "  help \"Quennet Validation Control \"\n";
    // A fragment that ends in a line break also checks that nothing more follows on that line, as
    // for KeyPress, which has no help text. Those that end in two spaces, such as List, leave the
    // help text after them open.
    const std::string lines[] = {
        library_help,
        "library Taviform  " + com::guid_to_string(server::LIBID_Taviform) + "  1.0  lcid 0x0409 [control]\n",
        "1.0 [hidden, dual, nonextensible, oleautomation, dispatchable]\n",
        "      0x68030019  get  Value() VARIANT [bindable, defaultbind]  "
        "\"Returns/Sets the actual value of data in the control\"\n",
        "      0xFFFFFE00  putref  Font([in] Font*)  \"Returns a Font object.\"\n",
        "      0x68030005  put  List([in, out] short* Index, [in] BSTR)  ",
        "      0x60030042  method  AddItem([in, out] VARIANT* Item, [in, out, optional] VARIANT* Index)  ",
        "      implements __TaviText [default, source]\n",
        "      0x00000005  method  KeyPress([in, out] short* KeyAscii)  ",
    };
    for (const std::string& line : lines)
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    EXPECT_EQ(listing.find("put  ListCount"), std::string::npos) << "a read-only member has no put";
}

TEST_F(ModuleCommands, TheInterfaceDefinitionTextDeclaresEveryTypeWithItsAttributes)
{
    const Outcome idl = taviform("typelib --idl " + quoted(TAVIFORM_MODULE_PATH));
    ASSERT_EQ(idl.status, 0) << idl.output;
    const std::string& text = idl.output;
    // Pieces that span several lines fix the order and indentation of neighbouring lines too, so a
    // change in layout fails here even when the declarations stay the same.
    const std::string pieces[] = {
        "  helpstring(\"Quennet Validation Control \"),\n  lcid(0x0409),\n  control\n]\nlibrary Taviform\n{\n",
        "    dispinterface __TaviText;\n",
        "      noncreatable,\n      control\n    ]\n    coclass TaviText {\n"
        "        [default] interface _TaviText;\n        [default, source] dispinterface __TaviText;\n    };\n",
        "    interface _TaviText : IDispatch {\n",
        "        [id(0x68030019), propget, bindable, defaultbind, "
        "helpstring(\"Returns/Sets the actual value of data in the control\")]\n"
        "        HRESULT Value([out, retval] VARIANT* value);\n",
        "        HRESULT List([in, out] short* Index, [in] BSTR value);\n",
        "        [id(0xFFFFFE00), propputref, helpstring(\"Returns a Font object.\")]\n",
        "    dispinterface __TCalXT {\n        properties:\n        methods:\n            [id(0x00000001)]\n"
        "            void Click();\n",
        "            void KeyPress([in, out] short* KeyAscii);\n",
    };
    for (const std::string& piece : pieces)
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    // Equal counts show that no block is left open or closed twice over the whole text; the pieces
    // above look at single places only.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(text.begin(), text.end(), '}'));
    EXPECT_EQ(text.find("propput, helpstring(\"Returns/sets the alignment"), std::string::npos)
        << "Alignment is read-only";
}

TEST_F(ModuleCommands, TheHeaderGivesIdentifiersSlotsAndDispatchIdentifiers)
{
    const Outcome header = taviform("typelib --header " + quoted(TAVIFORM_MODULE_PATH));
    ASSERT_EQ(header.status, 0) << header.output;
    const std::string& text = header.output;
    // The dispatch identifier of Font, 0xFFFFFE00 in the listing, appears here as -512, the same
    // 32 bits read as a signed number. The two leading underscores of __TaviText are kept in its
    // identifier names, which is why DIID___TaviText has three in a row.
    const std::string pieces[] = {
        "#include \"taviform/automation.h\"\n",
        "TAVIFORM_GUID(CLSID_TaviText, 0x25E41C6D, 0x8CF5, 0x43A7, 0xAC, 0x4C, 0xC0, 0x92, 0xFE, 0xC7, 0x51, 0x07);\n",
        "TAVIFORM_GUID(DIID___TaviText, 0xEEC84B78,",
        "TAVIFORM_GUID(IID__TCalXT, 0xA38384A6,",
        "    DISPID__TaviText_Value = 0x68030019,\n",
        "    DISPID__TaviText_Font = -512,\n",
        "    DISPID__TCalXT_SelDate = 0x68030001,\n",
        "    DISPID___TaviText_KeyPress = 5,  /* KeyPress(SHORT* KeyAscii) */\n",
        // A get and its put stand next to each other; "long" is 32 bits; a result comes last.
        "get_Data_Type)(TAVIFORM_THIS_ SHORT* value) TAVIFORM_PURE;\n"
        "    TAVIFORM_METHOD(HRESULT, put_Data_Type)(TAVIFORM_THIS_ SHORT value) TAVIFORM_PURE;\n",
        "TAVIFORM_METHOD(HRESULT, put_MaxLength)(TAVIFORM_THIS_ LONG value) TAVIFORM_PURE;\n",
        "TAVIFORM_METHOD(HRESULT, putref_Font)(TAVIFORM_THIS_ Font* value) TAVIFORM_PURE;\n",
        "TAVIFORM_METHOD(HRESULT, put_List)(TAVIFORM_THIS_ SHORT* Index, BSTR value) TAVIFORM_PURE;\n",
        "TAVIFORM_METHOD(HRESULT, c2asd)(TAVIFORM_THIS_ VARIANT* dte, VARIANT* result) TAVIFORM_PURE;\n",
        "TAVIFORM_METHOD(HRESULT, Format_Display)(TAVIFORM_THIS) TAVIFORM_PURE;\n",
        // C calls each slot, the inherited ones too, by a macro; C++ has the member functions.
        "#ifndef __cplusplus\n#define ITaviText_QueryInterface(This, riid, object) "
        "((This)->lpVtbl->QueryInterface(This, riid, object))\n",
        "#define ITaviText_get_Data_Type(This, value) ((This)->lpVtbl->get_Data_Type(This, value))\n",
        "#define ITaviText_put_List(This, Index, value) ((This)->lpVtbl->put_List(This, Index, value))\n",
        "#define ITCalXT_reset(This, result) ((This)->lpVtbl->reset(This, result))\n",
        // The values the help strings list, with ";" or "," between them.
        "    TaviText_Data_Type_Text = 0,\n",
        "    TaviText_Data_Type_Whole_Number = 2,\n",
        "    TaviText_Data_Type_Date = 8,\n",
        "    TaviText_On_Entry_Text_Highlighted = 2,\n",
        "    TCalXT_NavBar_Left_Date_Button = 1,\n",
        "    TCalXT_NavBar_Date_Button_Only = 3,\n",
        "#define TAVIFORM_SELF __TaviText\nTAVIFORM_INTERFACE(__TaviText, IDispatch){\n"
        "    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS TAVIFORM_IDISPATCH_SLOTS)\nTAVIFORM_END_INTERFACE(__TaviText);\n",
    };
    for (const std::string& piece : pieces)
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(text.find("put_ListCount"), std::string::npos) << "a read-only member has no put slot";
    // The first and the last position are equal only if the name does not occur twice. Longer
    // names that begin with it would count as well.
    EXPECT_EQ(text.find("DISPID__TaviText_Data_Type"), text.rfind("DISPID__TaviText_Data_Type"))
        << "one constant for a get and its put";
    // The pieces above already require this constant to be there, so equal positions mean exactly
    // one.
    EXPECT_EQ(text.find("TaviText_Data_Type_Date"), text.rfind("TaviText_Data_Type_Date"))
        << "one list of values for a get and its put";
    EXPECT_EQ(text.find("TaviText_SQL_Phrase_"), std::string::npos) << "a help string that lists no values";
    // The macros name an interface without its leading underscore: _TaviText gives
    // ITaviText_put_List, so the form with the underscore kept must not turn up.
    EXPECT_EQ(text.find("I_TaviText_"), std::string::npos);
    EXPECT_EQ(text.find("#define ITaviText_Click"), std::string::npos) << "no macros for an event interface";

    // The two options choose different output forms and are refused together. Only a status other
    // than 0 is asked for, not a particular one.
    const Outcome both = taviform("typelib --idl --header " + quoted(TAVIFORM_MODULE_PATH));
    EXPECT_NE(both.status, 0) << both.output;
}

TEST_F(ModuleCommands, TypelibOfAFileWithoutALibraryFails)
{
    struct Case {
        const char* what;
        std::string path;
        int status;
        std::string message;
    };
    // A path that leads nowhere has a status of its own, typelib_missing. A file that exists but
    // yields no library gives typelib_unreadable, be it plain text or a real shared library.
    const Case cases[] = {
        {"no such file", (folder / "missing.so").string(), typelib_missing, "cannot find"},
        {"a text file", write_file("notes.txt", "no library here\n").string(), typelib_unreadable,
         "0x80029C4A (the file holds no type library)"},
        {"a module without a library", PLATFORM_LIBRARY, typelib_unreadable, "cannot read a type library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_typelib({c.path, TypelibForm::Listing}, out, err), c.status);
        // Nothing may be printed before the failure is known, not even the start of a listing.
        EXPECT_TRUE(out.str().empty());
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace taviform
