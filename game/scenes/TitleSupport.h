// What every title screen works with: depths, colours, keys and sounds, texts that report a failed
// draw as the title's, frames and cursors, the paged lists, paths and the start of files.
#pragma once

#include <string>
#include <vector>

#include "common/SoundEffect.h"
#include "frame/ActionKey.h"
#include "platform/files.h"
#include "platform/types.h"

struct TitleListEntry;
struct TitlePagedList;

namespace title {

// A title screen fades in over kFadeInFrames; a run or a playback starts when the fade-out before it
// reaches kFadeOutFrames.
constexpr int kFadeInFrames = 32;
constexpr int kFadeOutFrames = 60;

constexpr const WCHAR* kReplayPattern = u"SaveData\\Replay\\*.rilorpl";
constexpr const WCHAR* kReplayFolder = u"SaveData\\Replay\\";

constexpr float kFrameDepth = 0.078125f;
constexpr float kTextDepth = 0.0781097412109375f;
constexpr float kFrontFrameDepth = 0.078094482421875f;  // a window in front of the screen
constexpr float kFrontTextDepth = 0.0780792236328125f;
constexpr float kFadeDepth = 0.04998779296875f;
constexpr float kArrowDepths[3] = {0.076171875f, 0.0761566162109375f, 0.076141357421875f};
constexpr float kDigitAdvance = 14.0f;
constexpr float kLineHeight = 32.0f;

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kRefused = 0xFF808080;
constexpr DWORD kDimmed = 0xFF686868;

// Draws up to count units (all of a terminated text when count is negative); a failed draw
// reports error 1 with the caller's line and throws. Returns the pen's end x.
float Text(float x, float y, float depth, DWORD colour, const WCHAR* text, int count = -1, float lineHeight = 0.0f,
           int callerLine = __builtin_LINE());
// A text whose last unit ends at x = right (digits advance 14 pixels).
void RightAligned(float right, float y, float depth, DWORD colour, const WCHAR* text, int count,
                  int callerLine = __builtin_LINE());
void Frame(float left, float top, float right, float bottom, float depth, DWORD colour);
void Cursor(float x, float y, float depth, bool active, DWORD colour);
void Sound(SoundEffect effect);
bool Pressed(int key);
// The units of a text before its terminator, at most limit.
int Units(const WCHAR* text, int limit);
// Writes folder and name one after the other into the buffer; false when they do not fit with the
// terminator.
bool JoinPath(WCHAR* buffer, int units, const WCHAR* folder, const WCHAR* name);

// Sets up the page-number box of a paged list for count entries, its right part fixed at
// (right - 102, 28) to (right, 96) and widened left by 28 pixels a digit of the page count.
void PreparePages(TitlePagedList& list, int count, float right);
// The box, the displayed page, "/" and the page count.
void DrawPageNumber(TitlePagedList& list, DWORD colour = kWhite);
// The rows of the list's current page.
int RowsOnPage(const TitlePagedList& list);
// Vertical moves over the page's rows and page turns; true when the page turned.
bool MoveInList(TitlePagedList& list);

// The names of the files that match the pattern, in the order the folder listing gives them, at
// most limit of them.
std::vector<std::u16string> ListFiles(const WCHAR* pattern, int limit, WIN32_FIND_DATAW& found);
// Reads count bytes from the offset of a file; false when the file cannot be opened or is shorter.
bool ReadFileBytes(const WCHAR* path, long offset, BYTE* out, int count);
// Nine UTF-16 units stored little-endian.
void LoadName(const BYTE* bytes, WCHAR (&name)[9]);

// A list of the four built-in dungeons, then one entry a file (its header not read yet). A failed
// allocation reports error 1 with the caller's line and throws.
TitleListEntry* MakeTitleList(const std::vector<std::u16string>& files,
                              int callerLine = __builtin_LINE());
void RestartMusic();

}  // namespace title
