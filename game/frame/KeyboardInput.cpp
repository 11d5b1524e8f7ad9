/*
 * Turns key presses into kana text for a name entry, in a romaji mode or a kana keyboard mode.
 * Begin must run first: it sets the mode, clears the shared key table and loads or empties the
 * text. Update then scans the flagged keys and hands them to HandleKey, which edits, finishes or
 * types. Romaji letters collect in pending as full-width characters until ConvertRomaji finds
 * their kana and moves it to text, while kana keys write to text directly. Both buffers are kept
 * zero-terminated at their lengths, and End only lowers the shared flag that Begin raised.
 */
#include "frame/KeyboardInput.h"

#include <cstring>
#include <string_view>

#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "platform/window.h"
#include "presentation/MenuWindow.h"

namespace {

// Full-width letters and digits run in the same order as the ASCII ones, so an offset from these
// bases converts either way: 'C' is two past 'A' and gives Ｃ.
constexpr char16_t kFullWidthA = u'Ａ';
constexpr char16_t kFullWidthN = u'Ｎ';
constexpr char16_t kFullWidthZero = u'０';

// Rows of the romaji table: the letters (ASCII) and the kana of A, I, U, E, O after them.
struct RomajiRow {
    const char* start;
    // The column order must match kVowels, because the vowel's index there picks the kana.
    const char16_t* kana[5];
};

constexpr RomajiRow kTwoLetterRows[] = {
    {"B", {u"ば", u"び", u"ぶ", u"べ", u"ぼ"}},       {"C", {u"か", u"し", u"く", u"せ", u"こ"}},
    {"D", {u"だ", u"ぢ", u"づ", u"で", u"ど"}},       {"F", {u"ふぁ", u"ふぃ", u"ふ", u"ふぇ", u"ふぉ"}},
    {"G", {u"が", u"ぎ", u"ぐ", u"げ", u"ご"}},       {"H", {u"は", u"ひ", u"ふ", u"へ", u"ほ"}},
    {"J", {u"じゃ", u"じ", u"じゅ", u"じぇ", u"じょ"}}, {"K", {u"か", u"き", u"く", u"け", u"こ"}},
    {"L", {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"}},       {"M", {u"ま", u"み", u"む", u"め", u"も"}},
    {"N", {u"な", u"に", u"ぬ", u"ね", u"の"}},       {"P", {u"ぱ", u"ぴ", u"ぷ", u"ぺ", u"ぽ"}},
    {"Q", {u"くぁ", u"くぃ", u"く", u"くぇ", u"くぉ"}}, {"R", {u"ら", u"り", u"る", u"れ", u"ろ"}},
    {"S", {u"さ", u"し", u"す", u"せ", u"そ"}},       {"T", {u"た", u"ち", u"つ", u"て", u"と"}},
    {"V", {u"ヴぁ", u"ヴぃ", u"ヴ", u"ヴぇ", u"ヴぉ"}}, {"W", {u"わ", u"うぃ", u"う", u"うぇ", u"を"}},
    {"X", {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"}},       {"Y", {u"や", u"い", u"ゆ", u"いぇ", u"よ"}},
    {"Z", {u"ざ", u"じ", u"ず", u"ぜ", u"ぞ"}},
};

constexpr RomajiRow kThreeLetterRows[] = {
    {"BY", {u"びゃ", u"びぃ", u"びゅ", u"びぇ", u"びょ"}}, {"CH", {u"ちゃ", u"ち", u"ちゅ", u"ちぇ", u"ちょ"}},
    {"CY", {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}}, {"DH", {u"でゃ", u"でぃ", u"でゅ", u"でぇ", u"でょ"}},
    {"DW", {u"どぁ", u"どぃ", u"どぅ", u"どぇ", u"どぉ"}}, {"DY", {u"ぢゃ", u"ぢぃ", u"ぢゅ", u"ぢぇ", u"ぢょ"}},
    {"FW", {u"ふぁ", u"ふぃ", u"ふぅ", u"ふぇ", u"ふぉ"}}, {"FY", {u"ふゃ", u"ふぃ", u"ふゅ", u"ふぇ", u"ふょ"}},
    {"GW", {u"ぐぁ", u"ぐぃ", u"ぐぅ", u"ぐぇ", u"ぐぉ"}}, {"GY", {u"ぎゃ", u"ぎぃ", u"ぎゅ", u"ぎぇ", u"ぎょ"}},
    {"HY", {u"ひゃ", u"ひぃ", u"ひゅ", u"ひぇ", u"ひょ"}}, {"JY", {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}},
    {"KY", {u"きゃ", u"きぃ", u"きゅ", u"きぇ", u"きょ"}}, {"LY", {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"}},
    {"MY", {u"みゃ", u"みぃ", u"みゅ", u"みぇ", u"みょ"}}, {"NY", {u"にゃ", u"にぃ", u"にゅ", u"にぇ", u"にょ"}},
    {"PY", {u"ぴゃ", u"ぴぃ", u"ぴゅ", u"ぴぇ", u"ぴょ"}}, {"QW", {u"くぁ", u"くぃ", u"くぅ", u"くぇ", u"くぉ"}},
    {"QY", {u"くゃ", u"くぃ", u"くゅ", u"くぇ", u"くょ"}}, {"RY", {u"りゃ", u"りぃ", u"りゅ", u"りぇ", u"りょ"}},
    {"SH", {u"しゃ", u"し", u"しゅ", u"しぇ", u"しょ"}}, {"SW", {u"すぁ", u"すぃ", u"すぅ", u"すぇ", u"すぉ"}},
    {"SY", {u"しゃ", u"しぃ", u"しゅ", u"しぇ", u"しょ"}}, {"TH", {u"てゃ", u"てぃ", u"てゅ", u"てぇ", u"てょ"}},
    {"TS", {u"つぁ", u"つぃ", u"つ", u"つぇ", u"つぉ"}}, {"TW", {u"とぁ", u"とぃ", u"とぅ", u"とぇ", u"とぉ"}},
    {"TY", {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}}, {"VY", {u"ヴゃ", u"ヴぃ", u"ヴゅ", u"ヴぇ", u"ヴょ"}},
    {"WH", {u"うぁ", u"うぃ", u"う", u"うぇ", u"うぉ"}}, {"XY", {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"}},
    {"ZY", {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}},
};

struct RomajiWord {
    const char* letters;
    const char16_t* kana;
};

// Whole sequences that no row of the other tables yields, compared in full before the rows are
// tried.
constexpr RomajiWord kSingleWords[] = {
    {"A", u"あ"},    {"I", u"い"},    {"U", u"う"},    {"E", u"え"},    {"O", u"お"},    {"NN", u"ん"},
    {"KWA", u"くぁ"}, {"LTU", u"っ"}, {"LWA", u"ゎ"}, {"LKA", u"ヵ"}, {"LKE", u"ヶ"}, {"XTU", u"っ"},
    {"XWA", u"ゎ"},  {"XKA", u"ヵ"}, {"XKE", u"ヶ"},
};

constexpr char kVowels[] = "AIUEO";

// Keys of the kana keyboard by virtual-key code: the kana, and with Shift the second one when given.
struct KanaKey {
    int key;
    char16_t kana;
    // Zero means Shift makes no difference and the plain kana is used.
    char16_t shifted;
};

constexpr KanaKey kKanaKeys[] = {
    {'1', u'ぬ', 0},         {'2', u'ふ', 0},         {'3', u'あ', u'ぁ'},      {'4', u'う', u'ぅ'},
    {'5', u'え', u'ぇ'},     {'6', u'お', u'ぉ'},     {'7', u'や', u'ゃ'},      {'8', u'ゆ', u'ゅ'},
    {'9', u'よ', u'ょ'},     {'0', u'わ', u'を'},     {'Q', u'た', 0},          {'W', u'て', 0},
    {'E', u'い', u'ぃ'},     {'R', u'す', 0},         {'T', u'か', 0},          {'Y', u'ん', 0},
    {'U', u'な', 0},         {'I', u'に', 0},         {'O', u'ら', 0},          {'P', u'せ', 0},
    {'A', u'ち', 0},         {'S', u'と', 0},         {'D', u'し', 0},          {'F', u'は', 0},
    {'G', u'き', 0},         {'H', u'く', 0},         {'J', u'ま', 0},          {'K', u'の', 0},
    {'L', u'り', 0},         {'Z', u'つ', u'っ'},     {'X', u'さ', 0},          {'C', u'そ', 0},
    {'V', u'ひ', 0},         {'B', u'こ', 0},         {'N', u'み', 0},          {'M', u'も', 0},
    {VK_OEM_1, u'け', 0},    {VK_OEM_PLUS, u'れ', 0}, {VK_OEM_COMMA, u'ね', 0}, {VK_OEM_MINUS, u'ほ', 0},
    {VK_OEM_PERIOD, u'る', 0}, {VK_OEM_2, u'め', 0},  {VK_OEM_5, u'ー', 0},     {VK_OEM_6, u'む', 0},
    {VK_OEM_7, u'へ', 0},    {VK_OEM_102, u'ろ', 0},
};

// Paired by index with kVoicedTo: both strings must keep the same length and order. The last pair
// turns う into ヴ.
constexpr std::u16string_view kVoicedFrom = u"かきくけこさしすせそたちつてとはひふへほう";
constexpr std::u16string_view kVoicedTo = u"がぎぐげござじずぜぞだぢづでどばびぶべぼヴ";
constexpr std::u16string_view kSemiVoicedFrom = u"はひふへほ";
constexpr std::u16string_view kSemiVoicedTo = u"ぱぴぷぺぽ";

void PlayKeySound()
{
    g_pPlaySE->Play(SoundNameKey, true);
}

// Gives '\0' for anything but a full-width capital letter, digits and marks included; callers
// passing the result to strchr must allow for that.
char AsciiOf(char16_t fullWidth)
{
    return fullWidth >= kFullWidthA && fullWidth <= u'Ｚ' ? static_cast<char>('A' + (fullWidth - kFullWidthA)) : '\0';
}

bool SameLetters(const char* ascii, const WCHAR* letters, int count)
{
    // With the lengths equal, no compared ASCII character is '\0', so a digit or mark among the
    // letters can never match.
    if (static_cast<int>(std::strlen(ascii)) != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (AsciiOf(letters[i]) != ascii[i]) {
            return false;
        }
    }
    return true;
}

// Characters that a one-letter lookup takes as they are.
bool IsTakenAsIs(char16_t c)
{
    return (c >= kFullWidthZero && c <= u'９') || c == u'！' || c == u'？' || c == u'＋' || c == u'－' || c == u'ー';
}

// The kana of the letters, or null when the table has none.
const char16_t* LookUpRomaji(const WCHAR* letters, int count)
{
    // Shared by all calls: the returned text holds only until the next character taken as is, so
    // it has to be copied before then.
    static char16_t asIs[2] = {0, 0};
    if (count == 1 && IsTakenAsIs(letters[0])) {
        asIs[0] = letters[0];
        return asIs;
    }
    for (const RomajiWord& word : kSingleWords) {
        if (SameLetters(word.letters, letters, count)) {
            return word.kana;
        }
    }
    // strchr also finds the terminator when the last character is no letter, which is why the next
    // test looks at *vowel as well as at null.
    const char* vowel = count >= 2 ? std::strchr(kVowels, AsciiOf(letters[count - 1])) : nullptr;
    if (vowel == nullptr || *vowel == '\0') {
        return nullptr;
    }
    const int column = static_cast<int>(vowel - kVowels);
    // Matches everything before the vowel against the row start. For ＳＨＵ the start is "SH" and the
    // column 2, which gives しゅ.
    auto findRow = [&](const auto& rows) -> const char16_t* {
        for (const RomajiRow& row : rows) {
            if (SameLetters(row.start, letters, count - 1)) {
                return row.kana[column];
            }
        }
        return nullptr;
    };
    // Four or more letters have no table; ConvertRomaji reaches their kana by retrying with a
    // shorter tail.
    return count == 2 ? findRow(kTwoLetterRows) : count == 3 ? findRow(kThreeLetterRows) : nullptr;
}

// The full-width character a key gives in romaji mode, or 0.
char16_t RomajiCharacter(int key, bool shift)
{
    // Virtual-key codes of the digit and letter keys equal their ASCII codes. Shift matters only
    // for 1 here; the other digits stay digits.
    if (key >= '0' && key <= '9') {
        return shift && key == '1' ? u'！' : static_cast<char16_t>(kFullWidthZero + (key - '0'));
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<char16_t>(kFullWidthZero + (key - VK_NUMPAD0));
    }
    if (key >= 'A' && key <= 'Z') {
        return static_cast<char16_t>(kFullWidthA + (key - 'A'));
    }
    if (key == VK_OEM_MINUS) {
        return u'ー';
    }
    if (shift && key == VK_OEM_PLUS) {
        return u'＋';
    }
    if (shift && key == VK_OEM_2) {
        return u'？';
    }
    return 0;
}

// The kana a key gives in kana mode, or 0 when it has none; the number pad gives full-width
// digits.
char16_t KanaOfKey(int key, bool shift)
{
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<char16_t>(kFullWidthZero + (key - VK_NUMPAD0));
    }
    for (const KanaKey& entry : kKanaKeys) {
        if (entry.key == key) {
            return shift && entry.shifted != 0 ? entry.shifted : entry.kana;
        }
    }
    return 0;
}

// A character without a counterpart in from comes back unchanged, so a second mark on が leaves it
// as it is.
char16_t ApplyMark(char16_t c, std::u16string_view from, std::u16string_view to)
{
    const std::size_t at = from.find(c);
    return at == std::u16string_view::npos ? c : to[at];
}

// True when the letter after Ｎ may still complete a longer sequence: a vowel (な), Ｙ (にゃ) or a
// second Ｎ (ん). The '\0' test keeps digits and marks from matching the terminator in strchr.
bool IsKeptAfterN(char16_t letter)
{
    const char ascii = AsciiOf(letter);
    return ascii != '\0' && std::strchr("AEINOUY", ascii) != nullptr;
}

}  // namespace

CKeyboardInput::CKeyboardInput() : committedLength(0), pendingLength(0), text{}, pending{}, mode(kModeRomaji) {}

// Returns the text when the initial one was taken, or null when the entry starts empty: a null
// pointer, or a length of zero, below zero or above kMaxLength.
const WCHAR* CKeyboardInput::Begin(const WCHAR* initial, int length, int entryMode)
{
    g_kanaEntryActive = true;
    g_keyArrived = false;
    // Keys flagged before the entry began would otherwise be typed into it by the first Update.
    if (g_keyDownTable != nullptr) {
        std::memset(g_keyDownTable, 0, 256);
    }
    mode = entryMode;
    ClearPending();
    if (length != 0 && initial != nullptr && length > 0 && length <= kMaxLength) {
        std::memcpy(text, initial, sizeof(WCHAR) * static_cast<std::size_t>(length));
        text[length] = 0;
        committedLength = length;
        return text;
    }
    committedLength = 0;
    text[0] = 0;
    return nullptr;
}

void CKeyboardInput::End()
{
    g_kanaEntryActive = false;
}

// Returns true once Enter is met. Keys flagged together are handled in virtual-key order and share
// one Shift state.
bool CKeyboardInput::Update()
{
    if (!g_keyArrived || g_keyDownTable == nullptr) {
        return false;
    }
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    for (int key = 0; key < 256; ++key) {
        if (g_keyDownTable[key] == 0) {
            continue;
        }
        // Enter ends the scan at once, leaving its own flag and g_keyArrived set; the next Begin
        // resets them.
        if (HandleKey(key, shift)) {
            if (mode == kModeRomaji) {
                CommitPendingNAtEnter();
            }
            return true;
        }
        g_keyDownTable[key] = 0;
    }
    g_keyArrived = false;
    return false;
}

// Only Enter returns before the typing step. The other editing keys go on to it, but neither mode
// has a character for them, so nothing is typed.
bool CKeyboardInput::HandleKey(int key, bool shift)
{
    switch (key) {
    case VK_BACK:
    case VK_DELETE:
        PlayKeySound();
        RemoveLast();
        break;
    case VK_RETURN:
        return true;
    case VK_ESCAPE:
        PlayKeySound();
        // The first Escape drops unfinished letters; with none pending it empties the whole text.
        if (pendingLength > 0) {
            ClearPending();
        } else {
            committedLength = 0;
            text[0] = 0;
        }
        break;
    case VK_SPACE:
        ClearPending();
        g_pMenuWindow->CompleteName(text, committedLength, false);
        break;
    default:
        break;
    }
    if (mode == kModeRomaji) {
        TypeRomaji(key, shift);
    } else {
        TypeKana(key, shift);
    }
    return false;
}

void CKeyboardInput::TypeRomaji(int key, bool shift)
{
    const char16_t letter = RomajiCharacter(key, shift);
    if (letter == 0) {
        return;
    }
    PlayKeySound();
    // Dropping the oldest letter keeps the new one and its terminator within the buffer.
    if (pendingLength == kMaxPending) {
        RemovePendingFront(1);
    }
    pending[pendingLength++] = letter;
    pending[pendingLength] = 0;
    ConvertRomaji();
}

// Tries the whole of pending first, then ever shorter tails, so ＫＹＡ becomes きゃ. Letters before a
// matching tail are dropped with the rest; without a match they wait for the next key.
void CKeyboardInput::ConvertRomaji()
{
    for (int i = 0; i < pendingLength; ++i) {
        // An Ｎ that can no longer start a syllable becomes ん at once: ＮＫ leaves ん in the text and
        // Ｋ pending.
        if (pending[i] == kFullWidthN && i + 1 < pendingLength && !IsKeptAfterN(pending[i + 1])) {
            AppendText(u"ん");
            RemovePendingFront(i + 1);
            // The loop's increment brings this to 0, so the shortened buffer is searched from its
            // start.
            i = -1;
            continue;
        }
        // A doubled consonant adds っ: for ＫＫＡ the whole finds nothing, then the tail ＫＡ matches
        // after an equal letter and gives っか.
        const bool doubling = i > 0 && pending[i] == pending[i - 1];
        const char16_t* kana = LookUpRomaji(pending + i, pendingLength - i);
        if (kana == nullptr) {
            continue;
        }
        if (doubling) {
            AppendText(u"っ");
            // In a full text the kana would overwrite the っ just written, so the conversion stops
            // here with the letters still pending.
            if (committedLength == kMaxLength) {
                return;
            }
        }
        AppendText(kana);
        ClearPending();
        return;
    }
}

// VK_OEM_3 and VK_OEM_4 type no character of their own; they change the last committed one in
// place, so は becomes ば or ぱ and the length stays the same.
void CKeyboardInput::TypeKana(int key, bool shift)
{
    if (key == VK_OEM_3 || key == VK_OEM_4) {
        PlayKeySound();
        const bool voiced = key == VK_OEM_3;
        if (committedLength > 0 && (voiced || !shift)) {
            WCHAR& last = text[committedLength - 1];
            last = voiced ? ApplyMark(last, kVoicedFrom, kVoicedTo) : ApplyMark(last, kSemiVoicedFrom, kSemiVoicedTo);
        }
        return;
    }
    const char16_t kana = KanaOfKey(key, shift);
    if (kana != 0) {
        PlayKeySound();
        const char16_t units[2] = {kana, 0};
        AppendText(units);
    }
}

// A full text takes the new character in place of its last one.
void CKeyboardInput::AppendText(const char16_t* units)
{
    // Only the first unit fits in the last place: きゃ leaves just き there.
    if (committedLength == kMaxLength) {
        text[kMaxLength - 1] = units[0];
        return;
    }
    for (const char16_t* unit = units; *unit != 0 && committedLength < kMaxLength; ++unit) {
        text[committedLength++] = *unit;
    }
    text[committedLength] = 0;
}

// The count must not exceed pendingLength. The ranges overlap, hence memmove, and the terminator
// is written anew afterwards.
void CKeyboardInput::RemovePendingFront(int count)
{
    std::memmove(pending, pending + count, sizeof(WCHAR) * static_cast<std::size_t>(pendingLength - count));
    pendingLength -= count;
    pending[pendingLength] = 0;
}

void CKeyboardInput::ClearPending()
{
    pendingLength = 0;
    pending[0] = 0;
}

// Unfinished letters go first, one per key press, before any committed kana is touched.
void CKeyboardInput::RemoveLast()
{
    if (pendingLength > 0) {
        pending[--pendingLength] = 0;
    } else if (committedLength > 0) {
        text[--committedLength] = 0;
    }
}

// A lone Ｎ stays pending because a vowel could follow; Enter settles it, so ＫＡＮ ends as かん. Any
// other unfinished letters are discarded.
void CKeyboardInput::CommitPendingNAtEnter()
{
    if (pendingLength > 0 && pending[pendingLength - 1] == kFullWidthN) {
        AppendText(u"ん");
    }
    ClearPending();
}
