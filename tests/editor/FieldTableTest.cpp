// The field table as inspectors use it: the read rules of the JSON helpers
// for every row, whatever the object holds; the hooks in row order; the
// write order; the panel's own order, hidden rows and the edit hooks.
#include "engine/scene/GameObject.h"
#include "game/editor/EditorBase.h"
#include "game/json/JsonHelpers.h"
#include "tests/support/HeadlessImGui.h"
#include "tests/support/InspectorJson.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Gauge has one member for each kind of row the table can hold: a float, an int, a bool, an
// XMFLOAT3, a wide string, and a getter/setter pair. Its initial values are exactly the text
// expected for the "{}" case, so a row that reads nothing must leave its member untouched.
class Gauge : public BaseComponent
{
public:
    float Level = 1.0f;
    float Limit = 2.0f; // a key of the same length as "Level"
    int Count = 3;
    bool On = true;
    XMFLOAT3 Offset{1.0f, 2.0f, 3.0f};
    std::wstring Name = L"gauge";

    int GetSteps() const { return m_Steps; }
    // The setter stores ten times its argument. A JSON "Steps": 2 is therefore held as 20, and
    // WrittenSteps hands back that 20 rather than dividing by ten, which is why the repeated-key
    // case expects "Steps":20.
    void SetSteps(int steps) { m_Steps = steps * 10; }

private:
    int m_Steps = 0;
};

// Calls records every hook in the order it runs, so a test can check both which hooks ran and
// their order. ShowCount is read by the Count row's visibility hook, so flipping it between draws
// hides or shows that row.
class GaugeEditor final : public EditorBase<Gauge>
{
public:
    // Every GaugeEditor shares the one static Fields table, passed to the base together with the
    // target it edits.
    GaugeEditor(const std::string& name, Gauge* pTarget) : EditorBase(name, pTarget, Fields) {}

    std::vector<std::string> Calls;
    bool ShowCount = true;

private:
    static const Table Fields;

    // The read value is formatted by std::to_string, so 0.5 gives "level 0.500000". That is why
    // the loop checks only the "level " prefix.
    void ReadLevel() { Calls.push_back("level " + std::to_string(GetTarget()->Level)); }
    void ReadName() { Calls.push_back("name"); }
    void EditedOn() { Calls.push_back("on edited"); }
    bool IsCountShown() const { return ShowCount; }
    // The steps are written as the setter stored them.
    static int WrittenSteps(const Gauge& gauge) { return gauge.GetSteps(); }
};

// The first list is the row order, and the written JSON follows it (Level, Limit, Count, On,
// Offset, the long key, Steps), as do the Then hooks. The second list is the panel's order; Limit
// is not in it, so the panel draws no Limit row. On is drawn under its label "Switched On", which
// is the text the panel test looks up.
const GaugeEditor::Table GaugeEditor::Fields{
    {
        Field::Of<&Gauge::Level>("Level").Then<&GaugeEditor::ReadLevel>(),
        Field::Of<&Gauge::Limit>("Limit"),
        Field::Of<&Gauge::Count>("Count").ShownWhile<&GaugeEditor::IsCountShown>(),
        Field::Of<&Gauge::On>("On").Labelled("Switched On").Changed<&GaugeEditor::EditedOn>(),
        Field::Of<&Gauge::Offset>("Offset"),
        Field::Of<&Gauge::Name>("AVeryLongKeyThatIsLongerThanSixtyFourBytesSoItHasNoBitInTheMaskOfLengths")
            .Then<&GaugeEditor::ReadName>(),
        Field::Of<&Gauge::GetSteps, &Gauge::SetSteps>("Steps").WrittenFrom<&GaugeEditor::WrittenSteps>(),
    },
    {"On", "Count", "Level"}};

// Members are built in declaration order, so pGauge exists before editor is given it. The
// constructor attaches the gauge to the object and only then reads the JSON, so each Read is one
// fresh object, gauge and editor with no state shared between cases.
struct Read
{
    GameObject object;
    Gauge* pGauge = new Gauge();
    GaugeEditor editor{"Gauge", pGauge};

    explicit Read(const std::string& json)
    {
        object.AddComponent(pGauge);
        editor.DeserializeFields(ParseTestJson(json));
    }
};
}

TEST(FieldTable, EveryRowKeepsTheReadRulesWhateverTheObjectHolds)
{
    const std::string longKey = "AVeryLongKeyThatIsLongerThanSixtyFourBytesSoItHasNoBitInTheMaskOfLengths";
    struct Case
    {
        const char* what;
        std::string json;
        std::string written;
    };
    // Each case pairs the JSON read with the exact text WrittenFields must produce. Limit 5 comes
    // back as 5.0 because the member is a float. Level "high", Count 2.5 and a two-element Offset
    // leave 1.0, 3 and [1.0,2.0,3.0]. With "Count" given twice, the first value (7) is the one
    // kept.
    const Case cases[] = {
        {"nothing: every value stays", "{}",
         R"({"Level":1.0,"Limit":2.0,"Count":3,"On":true,"Offset":[1.0,2.0,3.0],")" + longKey +
             R"(":"gauge","Steps":0})"},
        // Fewer members than rows: keys of a length no member has are skipped.
        {"few members, one of a shared length", R"({"Limit": 5, ")" + longKey + R"(": "g"})",
         R"({"Level":1.0,"Limit":5.0,"Count":3,"On":true,"Offset":[1.0,2.0,3.0],")" + longKey + R"(":"g","Steps":0})"},
        {"wrong types count as absent", R"({"Level": "high", "Count": 2.5, "Offset": [1, 2], "On": 1})",
         R"({"Level":1.0,"Limit":2.0,"Count":3,"On":false,"Offset":[1.0,2.0,3.0],")" + longKey +
             R"(":"gauge","Steps":0})"},
        {"the first of a repeated key", R"({"Count": 7, "Count": 8, "Steps": 2, "Level": 0.5})",
         R"({"Level":0.5,"Limit":2.0,"Count":7,"On":true,"Offset":[1.0,2.0,3.0],")" + longKey +
             R"(":"gauge","Steps":20})"},
    };
    // Each case gets its own LogCapture and Read, and SCOPED_TRACE names the case in any failure
    // message.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Read read(c.json);
        EXPECT_EQ(WrittenFields(read.editor), c.written);
        // Both hooks run, in row order, present or not.
        ASSERT_EQ(read.editor.Calls.size(), 2u);
        EXPECT_EQ(read.editor.Calls[0].rfind("level ", 0), 0u);
        // The long-keyed row's hook runs second even when its key is absent from the JSON.
        EXPECT_EQ(read.editor.Calls[1], "name");
    }
    // This read leaves out "On". The log must name each of the three wrong-typed keys in quotes.
    LogCapture log;
    Read wrong(R"({"Level": "high", "Count": 2.5, "Offset": [1, 2]})");
    EXPECT_TRUE(log.Contains(L"\"Level\""));
    EXPECT_TRUE(log.Contains(L"\"Count\""));
    EXPECT_TRUE(log.Contains(L"\"Offset\""));
}

TEST(FieldTable, ThePanelDrawsItsOwnOrderAndCallsTheEditHook)
{
    Read read("{}");
    HeadlessImGui gui;
    // Each gui call runs its frames with this lambda as the frame's content, so every lookup sees
    // the panel freshly drawn.
    const auto draw = [&] { read.editor.DrawContents(); };
    const ImGuiID on = gui.IdInWindow("Switched On");
    const ImGuiID count = gui.IdInWindow("Count");
    const ImGuiID level = gui.IdInWindow("Level");
    // A row that is not drawn gives y = -1, so an order check involving a missing row fails
    // instead of reading an empty optional.
    const auto y = [&](ImGuiID id) { return gui.Locate(id, draw).value_or(ImVec2(-1, -1)).y; };
    EXPECT_LT(y(on), y(count));
    EXPECT_LT(y(count), y(level));
    EXPECT_FALSE(gui.Locate(gui.IdInWindow("Limit"), draw).has_value()) << "a row the panel does not list";

    // The click toggles On from its initial true to false, and the Changed hook must be the last
    // call recorded.
    ASSERT_TRUE(gui.Click(on, draw));
    EXPECT_FALSE(read.pGauge->On);
    ASSERT_EQ(read.editor.Calls.back(), "on edited");

    // The visibility hook is read on each draw, so the next frame leaves Count out.
    read.editor.ShowCount = false;
    EXPECT_FALSE(gui.Locate(count, draw).has_value());
}
