// The floor's shop: the greeting on entering, the theft on leaving with unpaid goods, the talk with a
// shopkeeper (paying, selling), the shop debt and the shop's music.
#include "heroine/Character.h"

#include <algorithm>

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayBGM.h"
#include "heroine/Item.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

// Drives two linked states of the heroine: the shop entry, which CheckShop starts on a turn that
// brings her into the shop or finds her outside it with a debt, and the talk, which
// TalkToShopkeeper starts. Both are step machines moved on once per call: show a line, count
// frames, then take the next step or end the action. They share debt, hasPaid, thief and inShop,
// so a payment or a theft changes what the next check and the next talk do. AddShopDebt keeps the
// debt that both of them read.
enum TalkStep : int {
    TalkClosing = 0,
    TalkAskPayment = 1,
    TalkPaymentPrompt = 2,
    TalkOfferSale = 3,
    TalkSalePrompt = 4,
    TalkAfterSale = 5,
};

constexpr int kMaxDebt = 99999999;
constexpr int kPauseFrames = 18;
constexpr int kPlaybackMessageWait = 40;
constexpr unsigned kShopMusicFadeMs = 200;
constexpr int kPlaceMusicDelay = 10;

// The answer bits of a recorded talk command.
constexpr BYTE kPaymentAnswerBit = 1;
// Tested against the recorded argument in OpenTalkPrompt: an argument of 3 opens both prompts on
// yes, 2 the sale's alone.
constexpr BYTE kSaleAnswerBit = 2;

// The music of the shop or of the theft replaces the floor's once the greeting or the accusation
// comes; until then the old track fades.
void OpenShopTrack(int track)
{
    // The Switch calls in GreetInShop and CatchThief complete the change, so a caller must also
    // start the shop step that leads there.
    g_pPlayBGM->FadeOut(kShopMusicFadeMs);
    g_pPlayBGM->Play(track, true, true);
}

constexpr int kQuickShopWait = 10;  // after a turn whose hunger step said nothing
constexpr int kShopWait = 18;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shop check and the greeting or theft (StateShop)

bool CCharacter::CheckShop(bool quick)
{
    const int waitFrames = quick ? kQuickShopWait : kShopWait;
    // The shopkeeper she talked to keeps facing her until the turn ends.
    talking = 0;
    // inShop still holds the result of the previous check here; comparing it with the new position
    // is what detects the entry.
    const bool inside = g_pMap->IsInShop(cellX, cellY);
    // A thief is neither greeted nor accused again, but inShop keeps following her position.
    if (thief) {
        inShop = inside;
        return false;
    }
    // inShop stays unset on this path until GreetInShop sets it when the wait is over.
    if (!inShop && inside) {
        actionState = StateShop;
        shopStep = ShopStep::Greeting;
        shopFrame = 0;
        shopWait = waitFrames;
        // Each entry starts unpaid, so a talk with nothing to settle says welcome until she pays
        // or sells, and thanks after that.
        hasPaid = 0;
        OpenShopTrack(BGM_SHOP);
        return true;
    }
    inShop = inside;
    // Outside with a debt is enough for the accusation. CatchThief then clears the debt and sets
    // thief, so it cannot start twice.
    if (inside || debt <= 0) {
        return false;
    }
    actionState = StateShop;
    shopStep = ShopStep::Accusing;
    shopFrame = 0;
    shopWait = waitFrames;
    OpenShopTrack(BGM_THIEF);
    return true;
}

void CCharacter::UpdateShopEntry()
{
    // Counted before the test, so a wait of 10 ends on the tenth call.
    ++shopFrame;
    switch (shopStep) {
    case ShopStep::Greeting:
        if (shopFrame >= shopWait) {
            GreetInShop();
        }
        break;
    case ShopStep::Accusing:
        if (shopFrame >= shopWait) {
            CatchThief();
        }
        break;
    default:
        if (shopFrame >= kPauseFrames) {
            g_pReplay->WaitAfterMessage(kPlaybackMessageWait);
            actionState = StateCommand;
            FinishAction(false);
        }
        break;
    }
}

void CCharacter::GreetInShop()
{
    // Moving to Pause first makes the greeting run once; the default branch of UpdateShopEntry
    // then ends the turn after its own 18 frames.
    shopStep = ShopStep::Pause;
    shopFrame = 0;
    inShop = 1;
    ShowGoldPanel();
    NotePricedKinds();
    if (ItemData* item = g_pItem->GetFloorItem(cellX, cellY)) {
        g_pItem->ApplyIdentify(item);
    }
    g_pEnemy->FaceShopkeepers();
    g_pMessageWindow->ShowFixedText(FixedText::ShopWelcome);
    g_pPlayBGM->Switch();
}

void CCharacter::CatchThief()
{
    shopStep = ShopStep::Pause;
    shopFrame = 0;
    // From here CheckShop returns early and RefreshPlaceMusic no longer brings the shop track
    // back.
    thief = 1;
    MergeStacks();
    g_pItem->ClearShopMarks();
    debt = 0;
    g_pEnemy->ProvokeAll();
    g_pMessageWindow->ShowFixedText(FixedText::ShopThief);
    g_pPlayBGM->Switch();
}

// Seeing prices in the shop tells her which kinds cost what: every kind she carries or the shop
// offers is noted as priced, which may leave one candidate for an unknown kind.
void CCharacter::NotePricedKinds()
{
    // One flag per category that gained a newly noted kind, gathered from her items here and then
    // handed on for the shop's goods.
    BYTE noted[CItem::kCategories] = {};
    for (int i = 0; i < itemCount && i < kMaxItems; ++i) {
        const ItemData& item = items[i];
        // A cursed bracelet on her arm is left out; the same bracelet unworn would count.
        const bool cursedBraceletWorn = item.category == ItemBracelet && item.equipped && item.cursed;
        if (!cursedBraceletWorn && g_pItem->NoteKindSeen(item.category, item.kind)) {
            noted[item.category] = 1;
        }
    }
    g_pItem->NoteShopKinds(noted);
    bool any = false;
    for (BYTE flag : noted) {
        any = any || flag != 0;
    }
    // Names and candidates are gone through again only when some kind was new, and the
    // last-candidate check is limited to the categories flagged. A negative row means the category
    // has no identification row.
    if (any) {
        for (int i = 0; i < itemCount && i < kMaxItems; ++i) {
            g_pItem->RefreshSeenFlag(&items[i]);
        }
        g_pItem->RefreshSeenFlags();
        for (int category = 0; category < CItem::kCategories; ++category) {
            const int row = CItem::IdentRow(category);
            if (noted[category] && row >= 0) {
                g_pItem->CheckLastUnknownKind(row);
            }
        }
    }
    if (!shopGoodsNoted) {
        shopGoodsNoted = 1;
        g_pItem->NoteShopGoods();
    }
}

// ---------------------------------------------------------------------------------------------
// The shop's music and goods

void CCharacter::RefreshPlaceMusic()
{
    const bool inside = g_pMap->IsInShop(cellX, cellY);
    const bool shopTrackPlays = g_pPlayBGM->CurrentTrack() == BGM_SHOP;
    // Two cases need a change: the shop track plays while she is outside, or another track plays
    // while she is inside and no thief. In the other cases the current track goes on undisturbed.
    if (shopTrackPlays ? !inside : (!thief && inside)) {
        g_pPlayBGM->PlayAfterFade(ChooseTrack(), kPlaceMusicDelay, kShopMusicFadeMs);
    }
}

bool CCharacter::IsUnpaidShopItemAt(int x, int y)
{
    const ItemData* item = g_pItem->GetFloorItem(x, y);
    // The null test must come first. An unpaid item lying on water does not count, even within the
    // shop.
    return item != nullptr && item->unpaid && !g_pMap->IsWater(x, y) && g_pMap->IsInShop(x, y);
}

void CCharacter::AddShopDebt(const ItemData* item, bool add)
{
    if (!item->unpaid || item->charged || !g_pMap->IsInShop(item->cellX, item->cellY)) {
        return;
    }
    // The 64-bit price widens the sums below. A debt of 99999990 plus a price of 500 is cut to
    // 99999999 without overflowing an int.
    const long long price = CItem::GetKindValue(item, 0);
    if (add) {
        debt = static_cast<int>(std::min<long long>(debt + price, kMaxDebt));
    } else if (debt < kMaxDebt) {
        debt = static_cast<int>(std::max<long long>(debt - price, 0));
    }
}

// ---------------------------------------------------------------------------------------------
// The talk with a shopkeeper (StateShopkeeper)

EnemyData* CCharacter::FindShopkeeperAhead()
{
    int x = cellX;
    int y = cellY;
    StepToward(x, y, facing);
    EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    // Any enemy with the peaceful trait on the cell ahead counts as a shopkeeper, whether or not
    // it stands in a shop.
    return enemy != nullptr && g_pEnemy->HasTrait(enemy, TraitPeaceful) ? enemy : nullptr;
}

bool CCharacter::IsShopkeeperAhead()
{
    return FindShopkeeperAhead() != nullptr;
}

bool CCharacter::TalkToShopkeeper()
{
    EnemyData* keeper = FindShopkeeperAhead();
    // Nothing has been recorded or counted yet, so a false result leaves the turn unspent.
    if (keeper == nullptr) {
        return false;
    }
    g_pReplay->RecordCommand(CommandTalk, static_cast<BYTE>(facing), 0, noteByte);
    BeginAction(true);
    CountTurn();
    prevCellX = cellX;
    prevCellY = cellY;
    actionState = StateShopkeeper;
    // Closing is the default step: the branches below that merely show a line need nothing more,
    // and the talk ends after 18 frames.
    SetTalkStep(TalkClosing);
    // Half a turn among eight directions: facing 6 gives 10 % 8 = 2, so the keeper looks back at
    // her.
    keeper->facing = (facing + 4) % 8;
    talking = 1;
    talkPost = keeper->guardPost;
    saleValue = 0;
    if (!g_pMap->IsInShop(keeper->x, keeper->y)) {
        g_pMessageWindow->ShowFixedText(FixedText::ShopSilence);
        return true;
    }
    saleValue = g_pItem->SumUnmarkedShopPrices();
    if (!g_pMap->IsInShop(cellX, cellY)) {
        g_pMessageWindow->ShowFixedText(hasPaid ? FixedText::ShopThanks : FixedText::ShopWelcome);
    } else if (saleValue > 0) {
        SetTalkStep(TalkOfferSale);
        g_pMessageWindow->ShowHeroineEvent(HeroineOfferSale, saleValue, 0);
    } else if (debt > 0) {
        AskForPayment();
    } else {
        g_pMessageWindow->ShowFixedText(hasPaid ? FixedText::ShopThanks : FixedText::ShopWelcome);
    }
    return true;
}

void CCharacter::SetTalkStep(int step)
{
    talkStep = step;
    talkFrame = 0;
}

void CCharacter::AskForPayment()
{
    SetTalkStep(TalkAskPayment);
    g_pMessageWindow->ShowHeroineEvent(HeroineAskPayment, debt, 0);
}

// The prompt opens on yes; in playback on the answer the talk command recorded.
void CCharacter::OpenTalkPrompt(BYTE answerBit)
{
    // An answer given live is not known yet, so the prompt opens on yes; in playback the cursor
    // must already stand on the recorded choice.
    const bool yes = !g_pReplay->IsPlayingBack() || (g_pReplay->currentCommand.argument & answerBit) != 0;
    g_pMessageWindow->OpenPrompt(yes ? YesNo::Yes : YesNo::No);
}

// True when the prompt decided, with the answer recorded for playback.
bool CCharacter::ReadTalkPrompt(bool firstQuestion, bool* yes)
{
    YesNo choice = YesNo::Yes;
    // Until the prompt decides, *yes is left untouched and the caller stays in its step.
    if (!g_pMessageWindow->UpdatePrompt(&choice)) {
        return false;
    }
    g_pMessageWindow->ClosePrompt();
    *yes = choice == YesNo::Yes;
    g_pReplay->RecordPromptAnswer(*yes, firstQuestion);
    return true;
}

void CCharacter::UpdateShopTalk()
{
    bool yes = false;
    switch (talkStep) {
    case TalkClosing:
        if (++talkFrame >= kPauseFrames) {
            EndTalk();
        }
        break;
    case TalkAskPayment:
        if (++talkFrame >= kPauseFrames) {
            SetTalkStep(TalkPaymentPrompt);
            OpenTalkPrompt(kPaymentAnswerBit);
        }
        break;
    case TalkPaymentPrompt:
        if (ReadTalkPrompt(true, &yes)) {
            AnswerPayment(yes);
        }
        break;
    case TalkOfferSale:
        if (++talkFrame >= kPauseFrames) {
            SetTalkStep(TalkSalePrompt);
            OpenTalkPrompt(kSaleAnswerBit);
        }
        break;
    case TalkSalePrompt:
        if (ReadTalkPrompt(false, &yes)) {
            AnswerSale(yes);
        }
        break;
    // This is the pause after a sale: the thanks stay up for 18 frames before an open debt is
    // raised.
    default:
        if (++talkFrame < kPauseFrames) {
            break;
        }
        if (debt > 0) {
            AskForPayment();
        } else {
            EndTalk();
        }
        break;
    }
}

void CCharacter::EndTalk()
{
    g_pReplay->WaitAfterMessage(kPlaybackMessageWait);
    EndAction(false);
}

void CCharacter::AnswerPayment(bool yes)
{
    // Refusal, lack of gold and payment all end the talk after one line, so the closing step is
    // set up front.
    SetTalkStep(TalkClosing);
    if (!yes) {
        g_pMessageWindow->ShowFixedText(FixedText::ShopTakeYourTime);
        return;
    }
    // Gold equal to the debt is enough. A refusal here leaves debt and marks as they were.
    if (gold < debt) {
        g_pMessageWindow->ShowFixedText(FixedText::ShopNotEnoughGold);
        return;
    }
    hasPaid = 1;
    // The amount is read from debt, so this must run before debt is set to 0.
    AddGold(-debt, false, true);
    MergeStacks();
    g_pItem->ClearMarksOutsideShop();
    debt = 0;
    g_pMessageWindow->ShowFixedText(FixedText::ShopThanks);
}

void CCharacter::AnswerSale(bool yes)
{
    if (!yes) {
        if (debt > 0) {
            AskForPayment();
        } else {
            SetTalkStep(TalkClosing);
            g_pMessageWindow->ShowFixedText(FixedText::ShopTakeYourTime);
        }
        return;
    }
    SetTalkStep(TalkAfterSale);
    hasPaid = 1;
    AddGold(saleValue, false, true);
    // SumUnmarkedShopPrices counts what is not yet marked, so marking the goods keeps them out of
    // the next offer. The gold must be added before saleValue is cleared.
    g_pItem->MarkShopItems();
    saleValue = 0;
    g_pMessageWindow->ShowFixedText(FixedText::ShopThanks);
}
