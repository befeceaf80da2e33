// The looks played on the demo as a player meets them: a look that is there again in the next
// run, on the doll's card and on the doll; saved looks with undo and redo; the dice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "app/GameHost.h"
#include "dressup/GameDressUp.h"
#include "locks/Locking.h"
#include "looks/LookBook.h"
#include "looks/Looks.h"
#include "platform/settings/SettingsStore.h"

namespace {

using namespace scenario;
using nlohmann::json;

// The text begins and ends with a line break, so a test can append its own commands and the first
// of them still starts on a line of its own.
constexpr const char* kPickDoll = R"script(
wait-seconds 6.2
press DollCard1
wait-seconds 1
)script";

// Malformed JSON makes the parse throw, which gtest reports as a failure of the running test. The
// tests call this only after asserting that the run exited with 0.
json Dump(const fs::path& file) {
    return json::parse(ReadText(file));
}

TEST(LooksScenario, TheLookIsKeptForTheNextRunOnTheDollsCardAndOnTheDoll) {
    TempFolder out;
    // The selection is photographed before any doll is picked, so this picture is the baseline for
    // both cards. The dump comes after the dress is put on and is what the second run must bring
    // back.
    const std::string first = R"script(
wait-seconds 6.2
wait-frames 3
screenshot $OUT/first-selection.png
press DollCard1
wait-seconds 1
press BtnItemGroup4
wait-seconds 1
press BtnItem2
wait-frames 2
dump $OUT/dressed.json
quit
)script";
    ASSERT_EQ(RunDemo(first, out.Path()), 0) << ReadText(out.Path() / "run.log");
    // It runs on the same temporary folder as the first, which is how the look carries over.
    // Nothing is pressed after the doll is picked, so whatever she wears in the dump was restored.
    const std::string second = R"script(
wait-seconds 6.2
wait-frames 3
screenshot $OUT/second-selection.png
dump $OUT/selection.json
press DollCard1
wait-frames 2
dump $OUT/picked.json
quit
)script";
    ASSERT_EQ(RunDemo(second, out.Path()), 0) << ReadText(out.Path() / "run.log");

    const json dressed = Dump(out.Path() / "dressed.json");
    const json selection = Dump(out.Path() / "selection.json");
    const json picked = Dump(out.Path() / "picked.json");
    EXPECT_EQ(picked["looks"]["worn"], dressed["looks"]["worn"]);
    // Two empty looks would also be equal, so this makes sure that a dress was really worn and
    // kept.
    EXPECT_THAT(dressed["looks"]["worn"].dump(), ::testing::HasSubstr("Items/Dresses/"));
    EXPECT_EQ(picked["looks"]["history"]["length"], 0) << "a new doll starts a new history";
    const json* card1 =
        FindObject(selection["objects"], "Canvas/PanelDollSelection/DollCard1/LastLook");
    const json* card2 =
        FindObject(selection["objects"], "Canvas/PanelDollSelection/DollCard2/LastLook");
    ASSERT_NE(card1, nullptr);
    ASSERT_NE(card2, nullptr);
    EXPECT_TRUE((*card1)["activeSelf"]) << "the first doll has a last look";
    EXPECT_FALSE((*card2)["activeSelf"]) << "the second was never dressed";

    // The first card shows the picture now, the second looks as it did.
    const platform::DecodedImage before = ReadPng(out.Path() / "first-selection.png");
    const platform::DecodedImage after = ReadPng(out.Path() / "second-selection.png");
    // The same patch of the same card is compared between the runs. The second card is the
    // control: it must stay within 2, so the change of more than 20 on the first can't come from
    // the whole screen looking different.
    EXPECT_GT(Distance(MeanColour(before, 310, 1040, 120), MeanColour(after, 310, 1040, 120)), 20);
    EXPECT_LT(Distance(MeanColour(before, 770, 1040, 120), MeanColour(after, 770, 1040, 120)), 2);
    EXPECT_EQ(ReadText(out.Path() / "run.log").find("[error]"), std::string::npos)
        << ReadText(out.Path() / "run.log");
}

TEST(LooksScenario, ThreeSavedLooksOneDeletedOnePutOnThenUndoAndRedo) {
    TempFolder out;
    // Three looks are saved: the doll as she starts, then b, then c. Deleting card 0 moves the
    // others down, so b is on LookCard0, c on LookCard1 and LookCard2 goes away. Pressing
    // LookCard0 therefore puts on b while c is worn.
    const std::string script = std::string(kPickDoll) + R"script(
press BtnLooks
press BtnSaveLook
press BtnCloseLooks
press BtnItemGroup4
wait-seconds 1
press BtnItem2
dump $OUT/look-b.json
press BtnLooks
press BtnSaveLook
press BtnCloseLooks
press BtnItem3
dump $OUT/look-c.json
press BtnLooks
press BtnSaveLook
wait-frames 4
press BtnDeleteLook0
expect-object PopupDeleteLookQ active
press BtnDeleteLookYes
expect-object PopupDeleteLookQ inactive
expect-object LookCard2 inactive
press LookCard0
expect-object PanelLooks inactive
dump $OUT/put-on.json
press BtnUndo
dump $OUT/undone.json
press BtnRedo
press BtnLooks
wait-frames 4
dump $OUT/redone.json
quit
)script";
    ASSERT_EQ(RunDemo(script, out.Path()), 0) << ReadText(out.Path() / "run.log");
    const json b = Dump(out.Path() / "look-b.json")["looks"];
    const json c = Dump(out.Path() / "look-c.json")["looks"];
    const json putOn = Dump(out.Path() / "put-on.json")["looks"];
    const json undone = Dump(out.Path() / "undone.json")["looks"];
    // Kept whole, unlike the four above, because the card's picture is looked up in the object
    // tree and not under "looks".
    const json redone = Dump(out.Path() / "redone.json");
    // If b and c were the same, the checks of undo and redo below would pass without anything
    // changing.
    ASSERT_NE(b["worn"], c["worn"]);
    EXPECT_EQ(putOn["savedLooks"], 2);
    EXPECT_EQ(putOn["worn"], b["worn"]) << "the first card holds the second look now";
    EXPECT_EQ(putOn["history"]["length"], c["history"]["length"].get<int>() + 1) << "one step";
    EXPECT_EQ(undone["worn"], c["worn"]);
    // With n steps in the history at c, putting on b makes the length n + 1, undo brings the
    // position back to n, and redo returns it to n + 1.
    EXPECT_EQ(undone["history"]["position"], c["history"]["length"]);
    EXPECT_EQ(redone["looks"]["worn"], b["worn"]);
    EXPECT_EQ(redone["looks"]["history"]["position"], putOn["history"]["length"]);
    // The cards show the looks' pictures.
    EXPECT_FALSE(
        FieldOf(redone, "Canvas/PanelLooks/LookCard0/Picture", "Image", "sprite").is_null());
    // The file holds the two saved looks.
    const std::string file = ReadText(out.Path() / "data" / "looks.json");
    std::string reason;
    // The text only shows that the list isn't empty; the count of two was checked through
    // savedLooks above. The search expects the file to be written without spaces.
    EXPECT_NE(file.find("\"saved\":[{"), std::string::npos) << file;
}

// A thousand throws of the dice on the demo's wardrobe, twice with one seed: every look keeps
// the slot rules and the slots that must stay filled, wears no locked item, and the two runs
// throw the same looks.
class LooksDiceOnTheDemo : public ::testing::Test {
protected:
    // Drives the game in this process instead of through a script. Each call has its own data
    // folder and host, so nothing saved or unlocked passes from one call to the next, and the
    // folder is declared first so that it outlives the host.
    std::vector<std::vector<std::string>> Throw(int times, std::uint64_t seed) {
        TempFolder data;
        app::HostOptions options;
        options.contentDir = DEMO_CONTENT;
        options.dataDir = data.Path();
        auto host = app::GameHost::Create(options);
        EXPECT_TRUE(host->Content().LoadScene("GameDressUp"));
        host->World().Step();
        game::GameDressUp& screen = *game::GameDressUp::instance.Get();
        screen.StartGameWithDoll(host->Content().LoadTemplate("Dolls/doll_01"));
        host->World().Step();
        game::Looks& looks = *game::Looks::instance.Get();
        // Seeded after the doll is in place and right before the first throw, so that the sequence
        // starts from the same point in both calls.
        host->Looks().SetRandomSeed(seed);
        std::vector<std::vector<std::string>> thrown;
        // Stops at the first look that breaks a rule, which keeps the report short. A failure in
        // the first call also makes the second return an empty list.
        for (int i = 0; i < times && !HasFailure(); ++i) {
            looks.Randomise();
            const game::Doll& doll = *screen.doll.Get();
            std::vector<std::string> keys;
            std::vector<game::Slot> held;
            for (const game::EquippableItem* item : doll.GetWornItems()) {
                keys.push_back(item->GetGameObject().GetName());
                EXPECT_TRUE(looks.IsUnlocked(*item)) << item->GetGameObject().GetName();
                for (game::Slot slot : item->neededSlots) {
                    // An item may need several slots, so each is checked against those already
                    // held before it is added. A second item needing a held slot finds a count of
                    // 1 and fails.
                    EXPECT_EQ(std::count(held.begin(), held.end(), slot), 0)
                        << "two items in slot " << static_cast<int>(slot);
                    held.push_back(slot);
                }
            }
            for (game::Slot slot : screen.slotsThatCantBeEmpty) {
                // Exactly one: 0 would mean the slot was left empty, 2 that two items share it.
                EXPECT_EQ(std::count(held.begin(), held.end(), slot), 1)
                    << "slot " << static_cast<int>(slot) << " must stay filled";
            }
            thrown.push_back(std::move(keys));
        }
        return thrown;
    }
};

TEST_F(LooksDiceOnTheDemo, AThousandThrowsKeepTheRulesWearNoLockAndRepeatWithTheSeed) {
    // The looks are compared throw by throw, and within a look the names must come in the same
    // order too.
    const auto first = Throw(1000, 2027);
    const auto second = Throw(1000, 2027);
    EXPECT_EQ(first, second);
    // Dice that kept throwing the same few looks would pass every other check, so over half of the
    // thousand must differ.
    EXPECT_GT(std::set<std::vector<std::string>>(first.begin(), first.end()).size(), 500u);
}

}  // namespace
