#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "effects/ClorChange.h"
#include "framework/CheckedComponent.h"
#include "framework/Event.h"
#include "looks/Look.h"
#include "looks/LookHistory.h"
#include "looks/WornState.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItemGroup.h"

namespace game {

class LookBook;

// What the dress-up screen remembers of the doll's looks: the last look of each doll (kept in
// the looks file and worn again when the doll is picked, if keepLastLook is on), the saved
// looks and their panel, the randomise button and the undo history. The screen tells it when a
// doll starts and when the worn set changed; it raises OnLookWorn after it changed the worn set
// itself, so that the screen repaints its items panel.
//
// Every change of the worn set is one undo step (an item on, with all it pushed off and a hair
// that came back; an item off; a randomise; a saved look put on; a colour set). Undo wears the
// state before, keeping the copies of the items worn in both. A new doll or a reset starts a
// new history.
//
// Scene contract (all optional): the looks panel, a look card template inside it whose first
// child is a text (the card's number) and whose second child is its delete button, and the
// delete question popup. Cards are copies of the template named "LookCard<i>", their delete
// buttons "BtnDeleteLook<i>".
class Looks : public CheckedComponent {
public:
    // The screen's looks component created last.
    static inline platform::Ref<Looks> instance;

    // Whether a picked doll wears its last look; off, a doll starts in its default items.
    bool keepLastLook = false;
    platform::Ref<platform::GameObject> panelLooks;
    platform::Ref<platform::GameObject> lookCard0;
    // Where the next card of a row goes, and the next row.
    glm::vec2 lookCardsStep{160.0f, -200.0f};
    int32_t lookCardsPerRow = 4;
    platform::Ref<platform::GameObject> popupDeleteLookQ;
    // The undo and redo buttons: they take presses only while there is a step to undo or redo.
    platform::Ref<platform::Button> undoButton;
    platform::Ref<platform::Button> redoButton;
    // The colour picker, whose chosen colours are steps too and which follows an undo.
    platform::Ref<ClorChange> colourPicker;

    // Raised after the looks changed the worn set (undo, redo, randomise, a saved look).
    Event<> OnLookWorn;

    // Where the pictures of looks are taken: a camera that draws into a render texture, looking
    // at picturePlace, where a doll copy stands for the moment of the picture (far from what the
    // screen's camera sees).
    platform::Ref<platform::Camera> pictureCamera;
    glm::vec3 picturePlace{0.0f};
    // The doll-selection cards: for each doll template, the image over its card that shows the
    // doll in its last look (hidden while the doll has none).
    std::vector<platform::Ref<platform::GameObject>> dollCardTemplates;
    std::vector<platform::Ref<platform::Image>> dollCardPictures;

    // ---- what the dress-up screen calls ---------------------------------------------------------
    // The screen's wardrobe, told once when the screen is created: its tabs, the items every doll
    // starts in and the slots that must stay filled. The doll cards are painted from then on.
    void SetWardrobe(const std::vector<platform::Ref<EquippableItemGroup>>& tabs,
                     const std::vector<platform::Ref<EquippableItem>>& defaultItems,
                     const std::vector<Slot>& slotsThatCantBeEmpty);
    // A doll was made from `dollTemplate` and wears its default items. With keepLastLook and a
    // last look of that doll, it wears that look instead (items that are gone or locked left out,
    // one info line); either way what it wears is its last look and starts the history.
    void DollStarted(Doll& doll, const platform::GameObject& dollTemplate);
    // The worn set (or a tint) may have changed: one undo step and the new last look.
    void WornSetChanged();
    // The player reset the doll: its default items are its last look.
    void DollReset();

    // ---- buttons --------------------------------------------------------------------------------
    void Undo();
    void Redo();
    // One unlocked item (or nothing) of each tab marked random, put on without breaking a slot
    // rule; one undo step.
    void Randomise();
    void OpenLooks();
    void CloseLooks();
    // Saves what the doll wears as a new look (at most 24 per doll).
    void SaveLook();
    // A card's button: closes the panel and puts that look on; one undo step.
    void OnLookCardPressed(platform::Ref<platform::GameObject> card);
    // A card's delete button: asks first.
    void OnDeleteLookPressed(platform::Ref<platform::GameObject> card);
    // The question's answer buttons: true deletes the look asked about.
    void OnDeleteLookA(bool wantsToDelete);

    void Update() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- state, for tools and tests -------------------------------------------------------------
    const LookHistory& History() const { return history; }
    size_t SavedLookCount() const;
    const std::vector<platform::Ref<platform::GameObject>>& GetLookCards() const { return cards; }
    // The look of a worn state, with items by content key.
    Look ToLook(const WornState& state) const;
    // Whether the player may wear `item` now: not locked, or unlocked in a tab that holds it.
    bool IsUnlocked(const EquippableItem& item) const;
    // How many pictures wait to be taken (one is taken a frame).
    size_t PicturesWaiting() const { return pictureJobs.size(); }
    // Takes the next waiting picture now; false when none waits.
    bool TakeNextPicture();
    // Takes every card's picture again (in the frames to come), as after the pictures' content
    // changed.
    void RepaintPictures();

    static void Reflect(platform::ClassBuilder<Looks>& c) {
        c.Name("Looks").Base<CheckedComponent>();
        c.StaticField<&Looks::instance>("instance");
        c.Field<&Looks::keepLastLook>("keepLastLook");
        c.Field<&Looks::panelLooks>("panelLooks").Mark<CanBeNull>();
        c.Field<&Looks::lookCard0>("lookCard0").Mark<CanBeNull>();
        c.Field<&Looks::lookCardsStep>("lookCardsStep");
        c.Field<&Looks::lookCardsPerRow>("lookCardsPerRow");
        c.Field<&Looks::popupDeleteLookQ>("popupDeleteLookQ").Mark<CanBeNull>();
        c.Field<&Looks::undoButton>("undoButton").Mark<CanBeNull>();
        c.Field<&Looks::redoButton>("redoButton").Mark<CanBeNull>();
        c.Field<&Looks::colourPicker>("colourPicker").Mark<CanBeNull>();
        c.Field<&Looks::pictureCamera>("pictureCamera").Mark<CanBeNull>();
        c.Field<&Looks::picturePlace>("picturePlace");
        c.Field<&Looks::dollCardTemplates>("dollCardTemplates").Mark<CanBeEmpty>();
        c.Field<&Looks::dollCardPictures>("dollCardPictures").Mark<CanBeEmpty>();
        c.Method<&Looks::Undo>("Undo");
        c.Method<&Looks::Redo>("Redo");
        c.Method<&Looks::Randomise>("Randomise");
        c.Method<&Looks::OpenLooks>("OpenLooks");
        c.Method<&Looks::CloseLooks>("CloseLooks");
        c.Method<&Looks::SaveLook>("SaveLook");
        c.Method<&Looks::OnLookCardPressed>("OnLookCardPressed");
        c.Method<&Looks::OnDeleteLookPressed>("OnDeleteLookPressed");
        c.Method<&Looks::OnDeleteLookA>("OnDeleteLookA");
    }

protected:
    void OnAwake() override;

private:
    struct PictureJob {
        platform::Ref<platform::GameObject> dollTemplate;
        WornState state;
        platform::Ref<platform::Image> image;
    };
    // What an image shows that a picture made: freed when the image gets another.
    struct Painted {
        platform::Ref<platform::Image> image;
        platform::Ref<platform::Texture> texture;
        platform::Ref<platform::Sprite> sprite;
        std::shared_ptr<const Look> look;
    };

    LookBook* Book();
    // The worn state of a look, leaving out what is gone or locked (with `what`, one info line
    // naming them; without, none).
    WornState ToWornState(const Look& look, const char* what) const;
    void KnowItem(const platform::Ref<EquippableItem>& listed);
    // Queues the doll cards' pictures of the dolls with a last look; hides the others.
    void PaintDollCards();
    void QueuePicture(const platform::Ref<platform::GameObject>& dollTemplate,
                      std::shared_ptr<const Look> look,
                      const platform::Ref<platform::Image>& image);
    Painted* PaintedFor(const platform::Image* image);
    // Wears `state` as one step: the history, the last look, OnLookWorn.
    void WearAsStep(const WornState& state, bool restoreHairMemory, bool newStep);
    void WriteLastLook(const WornState& state);
    // The content key of a scene or template object: its template and id, else its name.
    std::string ContentKeyOf(const platform::Object& object, const platform::GameObject& owner);
    void RefreshCards();
    // The undo and redo buttons take presses as the history allows.
    void RefreshHistoryButtons();
    // The index among the cards of `card` or of the card it belongs to; -1 when none.
    int CardIndex(const platform::Ref<platform::GameObject>& card) const;

    platform::Ref<Doll> doll;
    std::string dollKey;
    Look defaultLook;
    std::vector<platform::Ref<EquippableItemGroup>> tabs;
    std::vector<Slot> slotsThatCantBeEmpty;
    // The screen's default items, then the started doll's own.
    std::vector<platform::Ref<EquippableItem>> defaultItems;
    size_t screenDefaultCount = 0;
    std::unordered_map<std::string, platform::Ref<EquippableItem>> itemOfKey;
    std::unordered_map<platform::Ref<EquippableItem>, std::string> keyOfItem;
    LookHistory history;
    std::vector<platform::Ref<platform::GameObject>> cards;
    int pendingDelete = -1;
    platform::Ref<platform::GameObject> dollTemplate;
    std::deque<PictureJob> pictureJobs;
    std::vector<Painted> painted;
};

}  // namespace game
