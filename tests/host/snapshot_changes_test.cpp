// The screen as changes since a version: what a reader that drew one version is sent next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/protocol/snapshot_changes.h"

namespace taviform {
namespace {

using Json = nlohmann::json;

Json widget(const std::string& path, const std::string& text, Json children = Json::array())
{
    return {{"path", path}, {"kind", "TextBox"}, {"text", text}, {"widgets", std::move(children)}};
}

Json screen(Json forms, const char* focus = nullptr)
{
    return {{"screen", {{"width", 800}}}, {"active_form", "Form1"}, {"active_window", "Form1"},
            {"focus", focus ? Json(focus) : Json(nullptr)}, {"dialogs", Json::array()}, {"menu", nullptr},
            {"forms", std::move(forms)}};
}

Json one_form(const std::string& first, const std::string& second)
{
    return Json::array({widget("Form1", "", {widget("Form1.A", first), widget("Form1.B", second)})});
}

std::vector<std::string> changed_paths(const nlohmann::ordered_json& changes)
{
    std::vector<std::string> paths;
    for (const auto& fields : changes["changed"]) {
        EXPECT_FALSE(fields.contains("widgets"));
        paths.push_back(fields["path"]);
    }
    return paths;
}

TEST(SnapshotVersions, AReaderWithoutAVersionOfThisRunGetsEverything)
{
    SnapshotVersions versions;
    const auto first = versions.changes(screen(one_form("a", "b")), 0);
    EXPECT_EQ(first["version"], 1u);
    EXPECT_EQ(first["tree"].dump(),
              R"([{"path":"Form1","widgets":[{"path":"Form1.A","widgets":[]},{"path":"Form1.B","widgets":[]}]}])");
    EXPECT_EQ(changed_paths(first), (std::vector<std::string>{"Form1", "Form1.A", "Form1.B"}));
    EXPECT_EQ(first["changed"][1]["text"], "a");
    EXPECT_EQ(first["screen"]["width"], 800);
    // A version from an earlier run of the server lies beyond this one's.
    const auto stranger = versions.changes(screen(one_form("a", "b")), 7);
    EXPECT_EQ(stranger["version"], 1u);
    EXPECT_TRUE(stranger.contains("tree"));
    EXPECT_EQ(changed_paths(stranger).size(), 3u);
}

TEST(SnapshotVersions, OnlyTheWidgetsChangedAfterTheReadersVersionAreSent)
{
    SnapshotVersions versions;
    const uint64_t v1 = versions.changes(screen(one_form("a", "b")), 0)["version"];
    const auto typed = versions.changes(screen(one_form("ab", "b"), "Form1.A"), v1);
    const uint64_t v2 = typed["version"];
    EXPECT_GT(v2, v1);
    EXPECT_FALSE(typed.contains("tree"));
    EXPECT_EQ(changed_paths(typed), std::vector<std::string>{"Form1.A"});
    EXPECT_EQ(typed["changed"][0]["text"], "ab");
    EXPECT_EQ(typed["focus"], "Form1.A");

    // Nothing changed: the same version, nothing sent but the screen's own fields.
    const auto quiet = versions.changes(screen(one_form("ab", "b")), v2);
    EXPECT_EQ(quiet["version"], v2);
    EXPECT_TRUE(quiet["changed"].empty());
    EXPECT_TRUE(quiet.contains("focus"));

    // A reader that missed a version gets the changes of both.
    versions.changes(screen(one_form("ab", "c")), v2);
    EXPECT_EQ(changed_paths(versions.changes(screen(one_form("ab", "c")), v1)),
              (std::vector<std::string>{"Form1.A", "Form1.B"}));
}

TEST(SnapshotVersions, TheTreeFollowsWidgetsAddedRemovedAndReordered)
{
    SnapshotVersions versions;
    const uint64_t v1 = versions.changes(screen(one_form("a", "b")), 0)["version"];
    Json forms = one_form("a", "b");
    forms.push_back(widget("PopUp", "", {widget("PopUp.List", "x")}));
    const auto shown = versions.changes(screen(forms), v1);
    ASSERT_TRUE(shown.contains("tree"));
    EXPECT_EQ(shown["tree"].size(), 2u);
    EXPECT_EQ(changed_paths(shown), (std::vector<std::string>{"PopUp", "PopUp.List"}));

    const uint64_t v2 = shown["version"];
    const auto closed = versions.changes(screen(one_form("a", "b")), v2);
    ASSERT_TRUE(closed.contains("tree"));
    EXPECT_EQ(closed["tree"].size(), 1u);
    EXPECT_TRUE(closed["changed"].empty());

    // A widget that comes back is sent again, though its fields are those it had.
    const uint64_t v3 = closed["version"];
    EXPECT_EQ(changed_paths(versions.changes(screen(forms), v3)), (std::vector<std::string>{"PopUp", "PopUp.List"}));

    const uint64_t v4 = versions.version();
    const Json swapped = Json::array({widget("Form1", "", {widget("Form1.B", "b"), widget("Form1.A", "a")})});
    const auto reordered = versions.changes(screen(swapped), v4);
    ASSERT_TRUE(reordered.contains("tree"));
    EXPECT_EQ(reordered["tree"][0]["widgets"][0]["path"], "Form1.B");
    EXPECT_TRUE(reordered["changed"].empty());
}

}  // namespace
}  // namespace taviform
