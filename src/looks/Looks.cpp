/*
 * Keeps a doll's worn set in step with three stores: the undo history, the look book with last and
 * saved looks by doll key, and the cards that picture those looks. SetWardrobe has to run first,
 * because it fills the two item/key maps that translate between worn items and stored looks;
 * DollStarted then opens a history for one doll. Changes made on the screen arrive through
 * WornSetChanged, while undo, redo, randomise and saved looks go through WearAsStep, which dresses
 * the doll and raises OnLookWorn. Pictures are queued as jobs and taken one at a time from Update.
 */
#include "looks/Looks.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "framework/ProcessWide.h"
#include "locks/Locking.h"
#include "looks/LookBook.h"
#include "platform/base/Log.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/TextureTools.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "textures/CacheInTexture.h"

namespace game {

using platform::GameObject;
using platform::Ref;

// Starts with the panel, the delete question and the template card hidden. The template is never
// shown as a card itself: RefreshCards copies it and switches the copies on and off.
void Looks::OnAwake() {
    ClaimInstanceLastCreatedWins(instance, *this);
    if (GameObject* panel = panelLooks.Get()) {
        panel->SetActive(false);
    }
    if (GameObject* popup = popupDeleteLookQ.Get()) {
        popup->SetActive(false);
    }
    if (GameObject* card = lookCard0.Get()) {
        card->SetActive(false);
    }
}

// A colour chosen in the picker is recorded like any other change of the worn set. OnDisable takes
// the subscription back, so a disabled component records nothing from the picker.
void Looks::OnEnable() {
    if (ClorChange* picker = colourPicker.Get()) {
        picker->OnColourChosen.Subscribe(*this, &Looks::WornSetChanged);
    }
}

void Looks::OnDisable() {
    if (ClorChange* picker = colourPicker.Get()) {
        picker->OnColourChosen.Unsubscribe(*this, &Looks::WornSetChanged);
    }
}

LookBook* Looks::Book() {
    return GetWorld().ServiceFor<LookBook>(*this);
}

// The key is what a stored look holds instead of an object, so it has to come out the same each
// time for the same object. A template's root gives its source alone, any other loaded object
// "source#id", and an object without a known origin its owner's name. For an item, `object` is the
// component and `owner` the game object it sits on.
std::string Looks::ContentKeyOf(const platform::Object& object, const GameObject& owner) {
    const auto* loader = GetWorld().OptionalService<platform::ContentLoader>();
    if (loader != nullptr) {
        if (auto origin = loader->Index().Find(object); origin && origin->source != nullptr) {
            if (origin->inTemplate && owner.GetParent() == nullptr) {
                return *origin->source;  // the template's root: its key says it all
            }
            return fmt::format("{}#{}", *origin->source, origin->id);
        }
    }
    return owner.GetName();
}

// An item without a lock passes at once, then one of the current defaults. Otherwise one unlock
// entry in any tab that lists the item is enough. A locked item that is neither a default nor in a
// tab stays locked.
bool Looks::IsUnlocked(const EquippableItem& item) const {
    if (!item.locking) {
        return true;
    }
    for (const Ref<EquippableItem>& listed : defaultItems) {
        if (listed.Get() == &item) {
            return true;  // worn at every start, so never kept from the player
        }
    }
    const platform::SettingsStore& settings = GetWorld().Settings();
    std::string key;
    // The unlock key is built from positions: the item at index 3 of tab 1 is looked up as "Lock3"
    // with 1. A null tab is skipped but still counts in `g`, so the tabs after it keep their keys.
    // Reordering tabs or items therefore changes which unlock entry belongs to which item.
    for (size_t g = 0; g < tabs.size(); ++g) {
        const EquippableItemGroup* tab = tabs[g].Get();
        if (tab == nullptr) {
            continue;
        }
        for (size_t i = 0; i < tab->items.size(); ++i) {
            if (tab->items[i].Get() == &item) {
                // The lock overlay of the item's button is "Lock<i>" in tab g.
                Locking::WriteUnlockKey(key, fmt::format("Lock{}", i), static_cast<int32_t>(g));
                if (settings.GetInt(key, 0) != 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Items that KnowItem never registered have no key and are dropped without a message, so the
// wardrobe and the doll's own items must be known before a look is made. Tints are carried over
// unchanged.
Look Looks::ToLook(const WornState& state) const {
    Look look;
    look.items.reserve(state.items.size());
    for (const WornState::Entry& entry : state.items) {
        auto found = keyOfItem.find(entry.item);
        if (found != keyOfItem.end()) {
            look.items.push_back({found->second, entry.tint});
        }
    }
    return look;
}

// The reverse of ToLook, with a filter: a key that is unknown or whose item no longer exists
// counts as gone, a known item that fails IsUnlocked as locked. The rest keep their order and
// tint. The look itself is not altered, so an item left out now can come back once it is unlocked.
WornState Looks::ToWornState(const Look& look, const char* what) const {
    WornState state;
    std::vector<std::string> gone;
    std::vector<std::string> locked;
    for (const LookItem& item : look.items) {
        auto found = itemOfKey.find(item.key);
        const EquippableItem* known = found != itemOfKey.end() ? found->second.Get() : nullptr;
        if (known == nullptr) {
            gone.push_back(item.key);
        } else if (!IsUnlocked(*known)) {
            locked.push_back(item.key);
        } else {
            state.items.push_back({found->second, item.tint});
        }
    }
    if (what != nullptr && (!gone.empty() || !locked.empty())) {
        std::string left;
        if (!gone.empty()) {
            left = fmt::format("no longer in the game: {}", fmt::join(gone, ", "));
        }
        // The separator is added only when both lists have entries, as in "no longer in the game:
        // a; locked: b, c".
        if (!locked.empty()) {
            left += fmt::format("{}locked: {}", left.empty() ? "" : "; ", fmt::join(locked, ", "));
        }
        platform::Log::InfoF("{} of {} is worn without the items that are {}", what, dollKey, left);
    }
    return state;
}

// Fills both maps together and can be called repeatedly for the same item. If two items share a
// key, emplace keeps the first in itemOfKey, so a look with that key wears the first one listed.
void Looks::KnowItem(const Ref<EquippableItem>& listed) {
    if (EquippableItem* item = listed.Get(); item != nullptr && !keyOfItem.contains(listed)) {
        std::string key = ContentKeyOf(*item, item->GetGameObject());
        itemOfKey.emplace(key, listed);
        keyOfItem.emplace(listed, std::move(key));
    }
}

void Looks::SetWardrobe(const std::vector<Ref<EquippableItemGroup>>& screenTabs,
                        const std::vector<Ref<EquippableItem>>& screenDefaults,
                        const std::vector<Slot>& cantBeEmpty) {
    tabs = screenTabs;
    slotsThatCantBeEmpty = cantBeEmpty;
    defaultItems = screenDefaults;
    // Marks where the screen's defaults end in defaultItems, so that DollStarted can cut off the
    // previous doll's own items.
    screenDefaultCount = screenDefaults.size();
    for (const Ref<EquippableItem>& listed : defaultItems) {
        KnowItem(listed);
    }
    for (const Ref<EquippableItemGroup>& tab : tabs) {
        if (const EquippableItemGroup* group = tab.Get()) {
            for (const Ref<EquippableItem>& listed : group->items) {
                KnowItem(listed);
            }
        }
    }
    // The own items of every doll on a card are learned here, before any of those dolls is
    // started. Otherwise ToWornState would treat them as gone, and the card pictures would lack
    // them.
    for (const Ref<GameObject>& listed : dollCardTemplates) {
        if (const Doll* cardDoll = listed ? listed->GetComponent<Doll>() : nullptr) {
            for (const Ref<EquippableItem>& item : cardDoll->defaultDollSpecificItems) {
                KnowItem(item);
            }
        }
    }
    // Comes last because queuing a picture already turns its look into a worn state, which needs
    // the filled maps and defaultItems.
    PaintDollCards();
}

// Steps depend on each other here: the doll's items must be known before ToLook reads them, the
// default look must be read before the last look replaces it, and the history must start after
// that, so that undo can't go back past the look the doll starts in.
void Looks::DollStarted(Doll& startedDoll, const GameObject& startedTemplate) {
    doll = Ref<Doll>(&startedDoll);
    dollTemplate = Ref<GameObject>(const_cast<GameObject*>(&startedTemplate));
    dollKey = ContentKeyOf(startedTemplate, startedTemplate);
    // The doll's own defaults count as items every start gives, for this doll.
    defaultItems.erase(defaultItems.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                  defaultItems.size(), screenDefaultCount)),
                       defaultItems.end());
    for (const Ref<EquippableItem>& listed : startedDoll.defaultDollSpecificItems) {
        defaultItems.push_back(listed);
        KnowItem(listed);
    }

    // What the screen put on: the look a reset gives the doll.
    defaultLook = ToLook(ReadWornState(startedDoll));
    LookBook* book = Book();
    const DollLooks* kept = book != nullptr ? book->Find(dollKey) : nullptr;
    if (keepLastLook && kept != nullptr && kept->last) {
        WearState(startedDoll, ToWornState(*kept->last, "The last look"), slotsThatCantBeEmpty,
                  false);
        // Raised only when a last look replaced what the screen had put on; in the default items,
        // the screen already knows what is worn.
        OnLookWorn.Raise();
    }
    // Read back from the doll, since ToWornState may have left out items of the stored look.
    history.Start(ReadWornState(startedDoll));
    RefreshHistoryButtons();
    WriteLastLook(*history.Current());
    // The index counted within the previous doll's saved looks and means nothing for this one.
    pendingDelete = -1;
    RefreshCards();
}

// An empty dollKey stands for no started doll, as before the first DollStarted or after a reset,
// and nothing is written then.
void Looks::WriteLastLook(const WornState& state) {
    if (LookBook* book = Book(); book != nullptr && !dollKey.empty()) {
        book->SetLast(dollKey, ToLook(state));
    }
}

// Takes in a change that has already happened on the doll, so it neither dresses it nor raises
// OnLookWorn. Without a started doll it does nothing.
void Looks::WornSetChanged() {
    if (const Doll* current = doll.Get()) {
        history.Record(ReadWornState(*current));
        RefreshHistoryButtons();
        WriteLastLook(*history.Current());
    }
}

// The default look is written while dollKey still names the doll; clearing the key first would
// lose it. With the doll reference empty, later calls to WornSetChanged and WearAsStep do nothing
// until the next DollStarted.
void Looks::DollReset() {
    if (LookBook* book = Book(); book != nullptr && !dollKey.empty()) {
        book->SetLast(dollKey, defaultLook);
    }
    doll = nullptr;
    dollKey.clear();
    history = LookHistory();
    RefreshHistoryButtons();
    CloseLooks();
    // Runs after SetLast, so that the doll's card is painted from the default look just written.
    PaintDollCards();
}

// The shared path for every change made here. Undo and Redo pass newStep as false, because the
// history has already moved; recording again would add a step of its own. Their `state` also
// points at the history's own entry, which is another reason to leave the history alone while it
// is in use.
void Looks::WearAsStep(const WornState& state, bool restoreHairMemory, bool newStep) {
    Doll* current = doll.Get();
    if (current == nullptr) {
        return;
    }
    WearState(*current, state, slotsThatCantBeEmpty, restoreHairMemory);
    if (newStep) {
        // The doll is read again instead of recording `state`, so the step holds what it really
        // wears after WearState.
        history.Record(ReadWornState(*current));
    }
    RefreshHistoryButtons();
    WriteLastLook(ReadWornState(*current));
    if (ClorChange* picker = colourPicker.Get()) {
        picker->FollowTarget();
    }
    // Raised last, when the history, the buttons, the last look and the picker already agree with
    // the doll.
    OnLookWorn.Raise();
}

void Looks::Undo() {
    if (const WornState* state = history.Undo()) {
        WearAsStep(*state, true, false);
    }
}

void Looks::Redo() {
    if (const WornState* state = history.Redo()) {
        WearAsStep(*state, true, false);
    }
}

// Draws one item or nothing for each random tab, then builds the complete target set and wears it
// in one go, which makes it a single undo step. Nothing on the doll changes until the set is
// complete.
void Looks::Randomise() {
    const Doll* current = doll.Get();
    LookBook* book = Book();
    if (current == nullptr || book == nullptr) {
        return;
    }
    // The picks, tab by tab; a pick never shares a slot with an earlier one, so that putting
    // them on pushes none of them off again.
    std::vector<EquippableItem*> picks;
    std::vector<const EquippableItemGroup*> randomTabs;
    auto sharesSlot = [](const EquippableItem& a, const EquippableItem& b) {
        return std::any_of(a.neededSlots.begin(), a.neededSlots.end(), [&b](Slot s) {
            return std::find(b.neededSlots.begin(), b.neededSlots.end(), s) != b.neededSlots.end();
        });
    };
    // Earlier tabs have precedence: once a tab's pick takes a slot, later tabs lose each candidate
    // that needs it. A tab may so be left with no candidates at all.
    for (const Ref<EquippableItemGroup>& tab : tabs) {
        const EquippableItemGroup* group = tab.Get();
        if (group == nullptr || !group->random) {
            continue;
        }
        randomTabs.push_back(group);
        std::vector<EquippableItem*> candidates;
        for (const Ref<EquippableItem>& listed : group->items) {
            EquippableItem* item = listed.Get();
            // An item listed twice in a tab counts once, so that repetition doesn't raise its
            // chance.
            if (item == nullptr || !IsUnlocked(*item) ||
                std::find(candidates.begin(), candidates.end(), item) != candidates.end()) {
                continue;
            }
            if (std::none_of(picks.begin(), picks.end(),
                             [&](const EquippableItem* p) { return sharesSlot(*p, *item); })) {
                candidates.push_back(item);
            }
        }
        // Weights in thousandths: each item 1000, "nothing" its weight times 1000.
        const auto nothing =
            static_cast<std::uint64_t>(std::max(0.0f, group->randomNothingWeight) * 1000.0f);
        // With 3 candidates and a nothing weight of 0.5 the total is 3500: a draw of 2999 gives
        // index 2, and 3000 to 3499 gives nothing. No candidates and no weight make a total of 0,
        // and the tab is skipped before a number is drawn.
        const std::uint64_t total = candidates.size() * 1000 + nothing;
        if (total == 0) {
            continue;
        }
        const std::uint64_t drawn = book->NextBelow(total);
        if (drawn < candidates.size() * 1000) {
            picks.push_back(candidates[drawn / 1000]);
        }
    }

    // Kept: what is worn now from no random tab and in no slot of a pick.
    WornState target;
    for (const WornState::Entry& entry : ReadWornState(*current).items) {
        const EquippableItem* item = entry.item.Get();
        if (item == nullptr) {
            continue;
        }
        // Items of a random tab come off even when that tab drew nothing; that is how "nothing"
        // can empty it.
        const bool inRandomTab =
            std::any_of(randomTabs.begin(), randomTabs.end(), [item](const EquippableItemGroup* g) {
                return std::any_of(
                    g->items.begin(), g->items.end(),
                    [item](const Ref<EquippableItem>& i) { return i.Get() == item; });
            });
        const bool pushedOff =
            std::any_of(picks.begin(), picks.end(),
                        [&](const EquippableItem* p) { return sharesSlot(*p, *item); });
        if (!inRandomTab && !pushedOff) {
            target.items.push_back(entry);
        }
    }
    for (EquippableItem* pick : picks) {
        // A pick goes on without a stored tint, while the kept entries above bring theirs along.
        target.items.push_back({Ref<EquippableItem>(pick), std::nullopt});
    }
    WearAsStep(target, false, true);
}

size_t Looks::SavedLookCount() const {
    const LookBook* book = GetWorld().OptionalService<LookBook>();
    const DollLooks* kept = book != nullptr ? book->Find(dollKey) : nullptr;
    return kept != nullptr ? kept->saved.size() : 0;
}

void Looks::OpenLooks() {
    if (GameObject* panel = panelLooks.Get()) {
        panel->SetActive(true);
    }
    RefreshCards();
}

// Forgetting the pending card with the popup means that a late answer to the question deletes
// nothing.
void Looks::CloseLooks() {
    if (GameObject* panel = panelLooks.Get()) {
        panel->SetActive(false);
    }
    if (GameObject* popup = popupDeleteLookQ.Get()) {
        popup->SetActive(false);
    }
    pendingDelete = -1;
}

void Looks::SaveLook() {
    const Doll* current = doll.Get();
    LookBook* book = Book();
    if (current == nullptr || book == nullptr) {
        return;
    }
    if (!book->AddSaved(dollKey, ToLook(ReadWornState(*current)))) {
        platform::Log::InfoF("{} already has {} saved looks; delete one to save another", dollKey,
                             SavedLookCount());
    }
    RefreshCards();
}

// Walks from the pressed object up through its parents, so a card and its delete button both lead
// to the same index: the button of "LookCard2" gives 2. A null reference, or an object outside the
// cards, gives -1.
int Looks::CardIndex(const Ref<GameObject>& card) const {
    for (const GameObject* o = card.Get(); o != nullptr; o = o->GetParent()) {
        for (size_t i = 0; i < cards.size(); ++i) {
            if (cards[i].Get() == o) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void Looks::OnLookCardPressed(Ref<GameObject> card) {
    const int index = CardIndex(card);
    const LookBook* book = Book();
    const DollLooks* kept = book != nullptr ? book->Find(dollKey) : nullptr;
    // `cards` can be longer than the saved list, since surplus cards are only hidden, so the index
    // is checked against the looks as well.
    if (index < 0 || kept == nullptr || static_cast<size_t>(index) >= kept->saved.size()) {
        return;
    }
    // A shared_ptr of its own keeps the look alive here, whatever becomes of the book's list in
    // the meantime.
    const std::shared_ptr<const Look> look = kept->saved[static_cast<size_t>(index)];
    // The panel closes, so that the player sees the doll in the look.
    CloseLooks();
    WearAsStep(ToWornState(*look, "A saved look"), false, true);
}

// Only remembers the card's index and opens the question; the deletion waits for OnDeleteLookA. An
// object that belongs to no card leaves -1 and opens nothing.
void Looks::OnDeleteLookPressed(Ref<GameObject> card) {
    pendingDelete = CardIndex(card);
    if (pendingDelete >= 0) {
        if (GameObject* popup = popupDeleteLookQ.Get()) {
            popup->SetActive(true);
        }
    }
}

// Either answer closes the popup and clears the pending index, so one question can delete at most
// one look.
void Looks::OnDeleteLookA(bool wantsToDelete) {
    if (GameObject* popup = popupDeleteLookQ.Get()) {
        popup->SetActive(false);
    }
    if (wantsToDelete && pendingDelete >= 0) {
        if (LookBook* book = Book()) {
            book->RemoveSaved(dollKey, static_cast<size_t>(pendingDelete));
        }
    }
    pendingDelete = -1;
    RefreshCards();
}

// Brings the cards in line with the saved looks of the current doll. Cards are created when there
// are too few and never removed: going from 5 looks to 4 hides the fifth card, and the next save
// shows it again.
void Looks::RefreshCards() {
    GameObject* templateCard = lookCard0.Get();
    if (templateCard == nullptr) {
        return;
    }
    GameObject* parent = templateCard->GetParent();
    const LookBook* book = GetWorld().OptionalService<LookBook>();
    const DollLooks* kept = book != nullptr ? book->Find(dollKey) : nullptr;
    const size_t count = kept != nullptr ? kept->saved.size() : 0;
    while (cards.size() < count) {
        GameObject& copy = GetWorld().Instantiate(*templateCard);
        if (parent != nullptr) {
            copy.GetTransform().SetParentKeepingLocal(&parent->GetTransform());
        }
        const size_t i = cards.size();
        copy.SetName(fmt::format("LookCard{}", i));
        if (GameObject* remove = copy.GetChild(1)) {
            remove->SetName(fmt::format("BtnDeleteLook{}", i));
        }
        // At least one card per row, so the remainder and division below can't be by zero. With 4
        // per row and a step of (160, -200), card 5 is in column 1 of row 1 and is offset by (160,
        // -200); card 0 lies exactly on the hidden template.
        const int perRow = std::max(1, lookCardsPerRow);
        const glm::vec2 offset(lookCardsStep.x * static_cast<float>(i % perRow),
                               lookCardsStep.y * static_cast<float>(i / perRow));
        // An interface card is placed by its anchored position, anything else by its local one.
        if (auto* rect = copy.GetComponent<platform::RectTransform>()) {
            auto* from = templateCard->GetComponent<platform::RectTransform>();
            rect->SetAnchoredPosition(from->GetAnchoredPosition() + offset);
        } else {
            copy.GetTransform().SetLocalPosition(templateCard->GetTransform().GetLocalPosition() +
                                                 glm::vec3(offset, 0.0f));
        }
        cards.emplace_back(&copy);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        GameObject* card = cards[i].Get();
        if (card == nullptr) {
            continue;
        }
        card->SetActive(i < count);
        if (GameObject* label = card->GetChild(0)) {
            if (auto* text = label->GetComponent<platform::Text>()) {
                text->text = std::to_string(i + 1);
            }
        }
        // The card's third child shows the look's picture.
        const GameObject* pictureObject = card->GetChild(2);
        auto* picture =
            pictureObject != nullptr ? pictureObject->GetComponent<platform::Image>() : nullptr;
        // Asked for on every refresh, which is cheap: QueuePicture returns early while the card
        // already has this look. When a deletion gives the card another look, a new picture is
        // queued.
        if (i < count && picture != nullptr) {
            QueuePicture(dollTemplate, kept->saved[i], Ref<platform::Image>(picture));
        }
    }
}

// The pointer leads into the `painted` vector, so it must not be kept across a push_back there.
Looks::Painted* Looks::PaintedFor(const platform::Image* image) {
    for (Painted& entry : painted) {
        if (entry.image.Get() == image) {
            return &entry;
        }
    }
    return nullptr;
}

// Each image has one Painted entry and at most one waiting job. Looks are compared by pointer, not
// by content, so an equal look in another object is pictured again.
void Looks::QueuePicture(const Ref<GameObject>& pictureDoll, std::shared_ptr<const Look> look,
                         const Ref<platform::Image>& image) {
    if (!pictureCamera || !pictureDoll || !image) {
        return;
    }
    Painted* entry = PaintedFor(image.Get());
    if (entry == nullptr) {
        painted.push_back({image, nullptr, nullptr, nullptr});
        entry = &painted.back();
    } else if (entry->look == look) {
        return;  // it shows that look already, or will
    }
    // Set when the job is queued, not when the picture is taken, so that refreshes in between
    // don't queue the same look again.
    entry->look = look;
    // A picture still waiting for this image is replaced by the newer one.
    std::erase_if(pictureJobs, [&image](const PictureJob& job) { return job.image == image; });
    // Locks are judged now, not when the picture is taken. The null `what` keeps pictures from
    // logging the items they leave out.
    pictureJobs.push_back({pictureDoll, ToWornState(*look, nullptr), image});
}

// Clearing the remembered looks is what makes QueuePicture accept the same look again. The old
// sprites stay on the images until their new pictures replace them.
void Looks::RepaintPictures() {
    for (Painted& entry : painted) {
        entry.look = nullptr;
    }
    RefreshCards();
    PaintDollCards();
}

// Templates and pictures are paired by index, and entries without a partner in the other list are
// ignored. With keepLastLook off, `kept` is null for every doll, so all the card images are
// hidden.
void Looks::PaintDollCards() {
    const LookBook* book = GetWorld().OptionalService<LookBook>();
    for (size_t i = 0; i < dollCardTemplates.size() && i < dollCardPictures.size(); ++i) {
        platform::Image* image = dollCardPictures[i].Get();
        const GameObject* cardDoll = dollCardTemplates[i].Get();
        if (image == nullptr || cardDoll == nullptr) {
            continue;
        }
        const DollLooks* kept = book != nullptr && keepLastLook
                                    ? book->Find(ContentKeyOf(*cardDoll, *cardDoll))
                                    : nullptr;
        if (kept != nullptr && kept->last) {
            QueuePicture(dollCardTemplates[i], kept->last, dollCardPictures[i]);
        } else {
            image->GetGameObject().SetActive(false);
            // Forgetting the look matters if the same one returns: QueuePicture would otherwise
            // take it as already shown, and the image would stay hidden, because only a finished
            // picture switches it on.
            if (Painted* entry = PaintedFor(image)) {
                entry->look = nullptr;
            }
        }
    }
}

bool Looks::TakeNextPicture() {
    if (pictureJobs.empty()) {
        return false;
    }
    // The job leaves the queue before its references are checked, so one whose image or doll is
    // gone is dropped and not tried again. The result is still true then, because a job was used
    // up.
    PictureJob job = std::move(pictureJobs.front());
    pictureJobs.pop_front();
    platform::Camera* camera = pictureCamera.Get();
    const GameObject* pictureDoll = job.dollTemplate.Get();
    platform::Image* image = job.image.Get();
    Painted* entry = PaintedFor(image);
    if (camera == nullptr || !camera->targetTexture || pictureDoll == nullptr || image == nullptr ||
        entry == nullptr) {
        return true;
    }
    // A copy of the doll stands at the picture place for the moment of the picture only: it is
    // dressed, drawn and destroyed within this call.
    platform::World& world = GetWorld();
    GameObject& copy = world.Instantiate(*pictureDoll);
    // Dressed where the doll stands on the screen (items are put on where their templates
    // stand), then moved with everything it wears.
    if (Doll* posed = copy.GetComponent<Doll>()) {
        WearState(*posed, job.state, slotsThatCantBeEmpty, false);
    }
    copy.GetTransform().SetPosition(picturePlace);
    platform::Texture& texture = CapturePicture(world, *camera, "Look picture");
    world.Destroy(copy);
    platform::Sprite& sprite = platform::CreateSprite(
        world, "Look picture", texture,
        glm::vec4(0.0f, 0.0f, float(texture.GetWidth()), float(texture.GetHeight())), {0.5f, 0.5f},
        100.0f);
    // The new sprite exists before the old one goes, and the old sprite is destroyed ahead of the
    // texture it was made from. Without this, each retaken picture would leave a pair behind.
    if (platform::Sprite* old = entry->sprite.Get()) {
        world.Destroy(*old);
    }
    if (platform::Texture* old = entry->texture.Get()) {
        world.Destroy(*old);
    }
    entry->texture = Ref<platform::Texture>(&texture);
    entry->sprite = Ref<platform::Sprite>(&sprite);
    image->sprite = entry->sprite;
    // Doll card images are hidden while they have no look, and this is where they come back.
    image->GetGameObject().SetActive(true);
    return true;
}

// Frees the sprites and textures that TakeNextPicture made; the images themselves are left alone.
void Looks::OnDestroy() {
    for (const Painted& entry : painted) {
        if (platform::Sprite* sprite = entry.sprite.Get()) {
            GetWorld().Destroy(*sprite);
        }
        if (platform::Texture* texture = entry.texture.Get()) {
            GetWorld().Destroy(*texture);
        }
    }
}

// To be called after each change of the history, as the buttons don't watch it themselves. A
// missing button is skipped, and one that is already right isn't written to.
void Looks::RefreshHistoryButtons() {
    const std::pair<platform::Button*, bool> buttons[] = {{undoButton.Get(), history.CanUndo()},
                                                          {redoButton.Get(), history.CanRedo()}};
    for (const auto& [button, can] : buttons) {
        if (button != nullptr && button->interactable != can) {
            button->interactable = can;
        }
    }
}

void Looks::Update() {
    // One picture a frame, so that no frame pays for more than one.
    TakeNextPicture();
    // Comes after the picture, so that pictures go on being taken when there is no input service.
    const auto* input = GetWorld().ServiceFor<platform::Input>(*this);
    if (input == nullptr) {
        return;
    }
    const bool control =
        input->GetKey(platform::Key::LeftControl) || input->GetKey(platform::Key::RightControl);
    // Either control key will do, and GetKeyDown gives one step per press, however long the key is
    // held. If Z and Y go down in the same frame, only the undo runs.
    if (control && input->GetKeyDown(platform::Key::Z)) {
        Undo();
    } else if (control && input->GetKeyDown(platform::Key::Y)) {
        Redo();
    }
}

}  // namespace game
