// The answer under the cursor of a yes/no window: "はい" on its first line, "いいえ" on its second.
#pragma once

enum class YesNo : int { Yes, No };

// The line of the window the answer stands on.
constexpr int LineOf(YesNo answer) { return static_cast<int>(answer); }

constexpr YesNo OtherAnswer(YesNo answer) { return answer == YesNo::Yes ? YesNo::No : YesNo::Yes; }
