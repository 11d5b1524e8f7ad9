/*
 * Reads an X display over one Xlib connection, opened in the constructor and closed in the
 * destructor. A window is first looked up by walking the window tree for a process id, and the id
 * found there is what the picture, outline and close calls take. The windows belong to other
 * programs and can vanish between two requests, so a failed request comes back as an empty result
 * or false, where Xlib's default error handler would end the process.
 */
#include "ScreenCapture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

namespace {

// A window's 32-bit property (CARDINAL or WINDOW), when it has one.
bool ReadWordProperty(Display* display, Window window, const char* name, Atom type, unsigned long& value)
{
    // With True the atom is only looked up: a name nobody has interned cannot be a property of any
    // window.
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return false;
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Success is also returned for a missing property or one of another type, so the format and
    // count decide whether a value came.
    const bool read = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count,
                                         &remaining, &data) == Success &&
                      data != nullptr && format == 32 && count == 1;
    if (read) {
        // Xlib hands out 32-bit items as unsigned long, which is 8 bytes on 64-bit Linux, so
        // reading a 32-bit type here would not match its layout.
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return read;
}

// Depth first, the largest viewable window with the process's id.
void SearchWindows(Display* display, Window window, unsigned long process, ScreenArea& found)
{
    XWindowAttributes attributes{};
    // A window is viewable only if all its ancestors are mapped, so the whole subtree can be
    // skipped here.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return;
    }
    unsigned long owner = 0;
    // Strictly larger, so among equals the first one found stays: 200x100 (20000) gives way to
    // 640x480 (307200), but a second 640x480 changes nothing.
    if (ReadWordProperty(display, window, "_NET_WM_PID", XA_CARDINAL, owner) && owner == process &&
        attributes.width * attributes.height > found.width * found.height) {
        int x = 0;
        int y = 0;
        Window child = None;
        // The attributes give a position relative to the parent, which may be a window manager's
        // frame; translating the window's origin to the root gives screen coordinates.
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        found = ScreenArea{window, x, y, attributes.width, attributes.height};
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        SearchWindows(display, children[i], process, found);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

ScreenPicture ScreenPicture::Cut(int left, int top, int w, int h) const
{
    // The part has its own row length w: in a picture 10 wide, Cut(2, 1, 3, 2) fills index 3 (x 0,
    // y 1) from At(2, 2), index 22.
    ScreenPicture part{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            part.pixels[static_cast<std::size_t>(y) * w + x] = At(left + x, top + y);
        }
    }
    return part;
}

bool ScreenPicture::SavePng(const std::filesystem::path& path) const
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // On a little-endian machine a 0xAARRGGBB word lies in memory as the bytes B, G, R, A.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> opaque(pixels);
    // Stored pixels have a zero top byte, which PNG would take as fully transparent; 0x336699 is
    // written as 0xFF336699, in a copy so that the picture itself stays comparable.
    for (std::uint32_t& pixel : opaque) {
        pixel |= 0xFF000000u;
    }
    return png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

ScreenCapture::ScreenCapture(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
{
    // Xlib keeps one error handler for the whole process, so this covers its other connections too
    // and outlives this object.
    XSetErrorHandler(IgnoreError);
}

ScreenCapture::~ScreenCapture()
{
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

ScreenPicture ScreenCapture::Take() const { return TakeWindow(DefaultRootWindow(m_display)); }

ScreenPicture ScreenCapture::TakeWindow(unsigned long window) const
{
    ScreenPicture picture;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, window, &attributes) == 0) {
        return picture;
    }
    // If the window vanished or shrank since its size was read, this request fails and the picture
    // stays empty.
    XImage* image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return picture;
}

bool ScreenCapture::FindWindowOf(pid_t process, ScreenArea& area) const
{
    ScreenArea found;
    SearchWindows(m_display, DefaultRootWindow(m_display), static_cast<unsigned long>(process), found);
    // The area is overwritten even when nothing was found; its window is then 0 and its width 0,
    // which no real X window has.
    area = found;
    return found.width > 0;
}

ScreenArea ScreenCapture::OuterAreaOf(unsigned long window) const
{
    // The outer window is the ancestor just below the root.
    Window outer = window;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, outer, &root, &parent, &children, &count) == 0) {
            return ScreenArea{};
        }
        if (children != nullptr) {
            XFree(children);
        }
        // A parent of None means the window passed in was the root itself.
        if (parent == root || parent == None) {
            break;
        }
        outer = parent;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, outer, &attributes) == 0) {
        return ScreenArea{};
    }
    // X places a window by the outer corner of its border but gives its size without it: 640 wide
    // with a border of 2 covers 644.
    return ScreenArea{outer, attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                      attributes.height + 2 * attributes.border_width};
}

bool ScreenCapture::AskToClose(unsigned long window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. True means it
    // was sent, not that the program closed.
    const bool sent = XSendEvent(m_display, window, False, NoEventMask, &event) != 0;
    // Requests wait in Xlib's buffer; this pushes them out and returns once the server has handled
    // them.
    XSync(m_display, False);
    return sent;
}

bool ScreenCapture::HasWindowManager() const
{
    unsigned long check = 0;
    return ReadWordProperty(m_display, DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, check) &&
           check != 0;
}
