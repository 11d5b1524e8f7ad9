// A US and a Japanese keyboard layout as SDL reads them from an X server: what each prints on the
// symbol keys, where the two differ from each other or from a key's place. The keys that print no
// character there (the Japanese half-width key, the US layout's missing Japanese keys) give SDL's
// code for an unknown key, and so does every key not listed, which the tests do not ask about.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <iterator>

namespace keyboard_layouts {

struct PrintedKey {
    SDL_Scancode place;
    int printed;
};

constexpr int kPrintsNothing = SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_UNKNOWN);

constexpr PrintedKey kUs[] = {
    {SDL_SCANCODE_MINUS, '-'},     {SDL_SCANCODE_EQUALS, '='},     {SDL_SCANCODE_LEFTBRACKET, '['},
    {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_BACKSLASH, '\\'}, {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},      {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'},    {SDL_SCANCODE_SLASH, '/'},
};

constexpr PrintedKey kJapanese[] = {
    {SDL_SCANCODE_MINUS, '-'},     {SDL_SCANCODE_EQUALS, '^'},     {SDL_SCANCODE_LEFTBRACKET, '@'},
    {SDL_SCANCODE_RIGHTBRACKET, '['}, {SDL_SCANCODE_BACKSLASH, ']'}, {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, ':'}, {SDL_SCANCODE_COMMA, ','},       {SDL_SCANCODE_PERIOD, '.'},
    {SDL_SCANCODE_SLASH, '/'},     {SDL_SCANCODE_INTERNATIONAL1, '\\'}, {SDL_SCANCODE_INTERNATIONAL3, '\\'},
};

template <std::size_t N>
int PrintedOn(const PrintedKey (&layout)[N], int sdlScancode)
{
    for (const PrintedKey& key : layout) {
        if (key.place == sdlScancode) {
            return key.printed;
        }
    }
    return kPrintsNothing;
}

inline int Us(int sdlScancode)
{
    return PrintedOn(kUs, sdlScancode);
}

inline int Japanese(int sdlScancode)
{
    return PrintedOn(kJapanese, sdlScancode);
}

}  // namespace keyboard_layouts
