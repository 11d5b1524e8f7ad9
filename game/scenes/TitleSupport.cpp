/*
 * Supplies the drawing, input, paging and file helpers that the title screens share. A list screen
 * passes its entry count to PreparePages, then calls MoveInList to follow the keys and
 * DrawPageNumber to draw the page box from the same TitlePagedList. PreparePages has to come
 * first, because the other two rely on the counts and positions it stores. Text is the common way
 * to the font drawing, and a failure there is reported with the caller's line and ends in an
 * exception. The file helpers report failure through their return value instead.
 */
#include "scenes/TitleSupport.h"

#include <algorithm>
#include <fstream>
#include <new>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"
#include "scenes/Title.h"

namespace title {

namespace {

// The page box is this wide plus 28 per digit of the page count, since each digit needs room on
// both sides of the slash. One digit and a right edge of 432 put the left edge at 302.
constexpr float kPageBoxWidth = 102.0f;
constexpr float kDigitBoxWidth = 28.0f;
constexpr const WCHAR* kBuiltInNames[kBuiltInDungeonCount] = {u"星の迷宮", u"月の迷宮", u"太陽の迷宮",
                                                                      u"古代の迷宮"};

}  // namespace

// Counts units up to the ending zero, or limit if none is found. The limit is tested first, so
// text[limit] is never read.
int Units(const WCHAR* text, int limit)
{
    int count = 0;
    while (count < limit && text[count] != 0) {
        ++count;
    }
    return count;
}

bool JoinPath(WCHAR* buffer, int units, const WCHAR* folder, const WCHAR* name)
{
    const int folderUnits = Units(folder, units);
    const int nameUnits = Units(name, units);
    // Equality is refused too, because the ending zero needs a unit: with 10 units, 6 + 3 fits and
    // 6 + 4 does not. A path that is too long is rejected rather than cut, and the buffer keeps
    // its old contents.
    if (folderUnits + nameUnits >= units) {
        return false;
    }
    std::copy(folder, folder + folderUnits, buffer);
    std::copy(name, name + nameUnits, buffer + folderUnits);
    buffer[folderUnits + nameUnits] = 0;
    return true;
}

float Text(float x, float y, float depth, DWORD colour, const WCHAR* text, int count, float lineHeight,
           int callerLine)
{
    // A negative count means up to the ending zero, at most 1024 units. Zero draws nothing and
    // returns x unchanged.
    if (count < 0) {
        count = Units(text, 1024);
    }
    float end = x;
    if (count > 0 && !g_pTextShadow->DrawText(x, y, depth, colour, text, &end, count, lineHeight, 65536.0f, -1024.0f,
                                              65536.0f, 0)) {
        ReportAndThrow("Title", callerLine, Vemo::ErrorMemory);
    }
    return end;
}

void RightAligned(float right, float y, float depth, DWORD colour, const WCHAR* text, int count,
                  int callerLine)
{
    // Counts every character as one digit wide, so this suits numbers and not general text.
    Text(right - kDigitAdvance * static_cast<float>(count), y, depth, colour, text, count, 0.0f, callerLine);
}

void Frame(float left, float top, float right, float bottom, float depth, DWORD colour)
{
    g_pMenuWindow->DrawFrame(left, top, right, bottom, depth, colour);
}

void Cursor(float x, float y, float depth, bool active, DWORD colour)
{
    g_pMenuWindow->DrawCursor(x, y, depth, active ? 0 : 1, colour);
}

void Sound(SoundEffect effect)
{
    g_pPlaySE->Play(effect, false);
}

bool Pressed(int key)
{
    return g_pKeyInput->IsTriggered(key);
}

// Works out the page count, the box and its text position for a list of count entries. Row and
// page are not touched, so the caller decides where the selection stands.
void PreparePages(TitlePagedList& list, int count, float right)
{
    list.entryCount = count;
    // Rounds up, and an empty list still gets one page because (0 - 1) divided by the rows per
    // page is 0.
    list.pageCount = (count - 1) / CTitle::kRowsPerPage + 1;
    list.digits = CTitle::CountDigits(list.pageCount);
    list.frame[0] = right - kPageBoxWidth - kDigitBoxWidth * static_cast<float>(list.digits);
    list.frame[1] = 28.0f;
    list.frame[2] = right;
    list.frame[3] = 96.0f;
    std::fill(std::begin(list.pageCountText), std::end(list.pageCountText), WCHAR{0});
    CCharacter::IntToText(list.pageCountText, list.pageCount, 4);
    list.textX = list.frame[0] + 30.0f;
    list.textY = list.frame[1] + 20.0f;
    list.textDepth = kTextDepth;
    list.displayedPage = 0;
}

void DrawPageNumber(TitlePagedList& list, DWORD colour)
{
    Frame(list.frame[0], list.frame[1], list.frame[2], list.frame[3], kFrameDepth, colour);
    g_pTitle->UpdatePageText(list.pageText, list.displayedPage, list.page, list.digits);
    // The slash stands digits + 1 digit widths after the start, which leaves one width free behind
    // the page number; with two digits that is three widths.
    const float slashX = list.textX + kDigitAdvance * static_cast<float>(list.digits + 1);
    Text(list.textX, list.textY, list.textDepth, colour, list.pageText, list.digits);
    Text(slashX, list.textY, list.textDepth, colour, u"/");
    Text(slashX + 28.0f, list.textY, list.textDepth, colour, list.pageCountText);
}

// Every page but the last is full, so the smaller of the remaining entries and the page size is
// the row count.
int RowsOnPage(const TitlePagedList& list)
{
    return std::min(list.entryCount - list.page * CTitle::kRowsPerPage, CTitle::kRowsPerPage);
}

// Returns true only when the page turned, which tells the caller not to advance the arrow blink it
// has just reset.
bool MoveInList(TitlePagedList& list)
{
    const int rows = RowsOnPage(list);
    // With a single row the cursor has nowhere to go, so the vertical keys are not read. Rows come
    // before pages, so a page turn can still correct the new row.
    if (rows >= 2) {
        list.row = CMenuWindow::WrapCursor(list.row, g_pMenuWindow->ReadVerticalRepeat(), rows, true);
    }
    if (list.pageCount >= 2) {
        const int step = g_pMenuWindow->ReadHorizontalRepeat();
        if (CReplay::TurnPage(&list.row, &list.page, list.entryCount, CTitle::kRowsPerPage, step, true)) {
            g_pMenuWindow->ResetBlink();
            return true;
        }
    }
    return false;
}

// Lists at most limit names in the order the system returns them, without sorting. The caller
// provides found, which is left holding the last match.
std::vector<std::u16string> ListFiles(const WCHAR* pattern, int limit, WIN32_FIND_DATAW& found)
{
    std::vector<std::u16string> names;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.emplace_back(found.cFileName);
    } while (static_cast<int>(names.size()) < limit && FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

bool ReadFileBytes(const WCHAR* path, long offset, BYTE* out, int count)
{
    std::ifstream file(SaveFilePath(path), std::ios::binary);
    // A file that ends before count bytes makes read fail, so true means the whole block arrived.
    // After false, out may be partly filled.
    return file && file.seekg(offset) && file.read(reinterpret_cast<char*>(out), count);
}

void LoadName(const BYTE* bytes, WCHAR (&name)[9])
{
    for (int i = 0; i < 9; ++i) {
        // Each unit is stored low byte first: 41 00 becomes 0x0041. All nine units are taken from
        // the bytes, so an ending zero is not guaranteed.
        name[i] = static_cast<WCHAR>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
}

// Returns an array made with new[], which the caller has to release with delete[]. The built-in
// dungeons come first, so file i is found at kBuiltInDungeonCount + i.
TitleListEntry* MakeTitleList(const std::vector<std::u16string>& files, int callerLine)
{
    const int count = kBuiltInDungeonCount + static_cast<int>(files.size());
    // The nothrow form returns null when memory runs out, so the error can be reported with the
    // caller's line.
    auto* entries = new (std::nothrow) TitleListEntry[static_cast<std::size_t>(count)]();
    if (entries == nullptr) {
        ReportAndThrow("Title", callerLine, Vemo::ErrorMemory);
    }
    for (int i = 0; i < kBuiltInDungeonCount; ++i) {
        std::copy_n(kBuiltInNames[i], Units(kBuiltInNames[i], kTitleNameUnits - 1), entries[i].name);
        // Built-in dungeons have a name here but no file, so their header is marked as read
        // already.
        entries[i].headerRead = true;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::copy(files[i].begin(), files[i].end(), entries[kBuiltInDungeonCount + i].fileName);
    }
    return entries;
}

void RestartMusic()
{
    g_pPlayBGM->Play(BGM_TITLE, false, true);
    g_pPlayBGM->Switch();
}

}  // namespace title
