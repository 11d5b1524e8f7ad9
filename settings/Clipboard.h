// The copy commands of the binding pages put their text on the clipboard.
#pragma once

#include <string>

// Puts a copy of the Shift-JIS text on the clipboard, as text this system's programs can paste.
void CopyTextToClipboard(const std::string& sjisText);
