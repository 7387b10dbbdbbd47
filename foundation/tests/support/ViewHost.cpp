/*
 * Hosts views in a popup window for tests and captures their pixels. Paint and Screen both go
 * through Grab, which lets a callback draw into a memory DIB of the view's client size and copies
 * the bits out. ViewPixels can save the result as a PNG built by hand from stored zlib blocks,
 * CRC-32 chunks and an Adler-32 checksum, with no image library.
 */
#include "ViewHost.h"

#include "Image.h"

#include <cstdio>
#include <algorithm>

namespace {

const wchar_t* const hostClass = L"KorvidViewHost";

void RegisterHostClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = hostClass;
    ::RegisterClassExW(&wc); // a second registration fails harmlessly
}

// Copies a client-sized picture out of whatever fill draws into the DC.
template <class Fill>
ViewPixels Grab(HWND view, Fill fill)
{
    RECT client = {};
    ::GetClientRect(view, &client);
    ViewPixels pixels;
    pixels.width = client.right;
    pixels.height = client.bottom;
    zel::CImage image;
    // The negative height makes a top-down DIB, so rows come out from the top as ViewPixels
    // expects; an empty client area or a failed Create returns an empty picture.
    if (pixels.width <= 0 || pixels.height <= 0 || !image.Create(pixels.width, -pixels.height, 32)) return pixels;
    {
        zel::CImageDC dc(image);
        fill(static_cast<HDC>(dc));
        ::GdiFlush();
    }
    // GdiFlush above makes batched drawing reach the bits before they are read; the top byte is
    // then cleared so that each pixel is 0x00RRGGBB.
    const uint32_t* bits = static_cast<const uint32_t*>(image.GetBits());
    pixels.rgb.assign(bits, bits + pixels.width * pixels.height);
    for (uint32_t& pixel : pixels.rgb) pixel &= 0x00FFFFFF;
    return pixels;
}

uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the reflected
        // polynomial is XORed in only in that case.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the type and the data but not the length, as PNG requires.
    PutBigEndian(out, Crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
std::vector<unsigned char> Stored(const std::vector<unsigned char>& raw)
{
    std::vector<unsigned char> out = {0x78, 0x01};
    size_t offset = 0;
    do {
        // A stored block holds at most 65535 bytes, so 70000 raw bytes give blocks of 65535 and
        // 4465, and only the second is flagged last; empty input still yields one empty final
        // block through the do-while.
        const size_t size = std::min<size_t>(raw.size() - offset, 65535);
        const bool last = offset + size == raw.size();
        out.push_back(last ? 1 : 0);
        // LEN is little-endian and is followed by NLEN, its ones' complement.
        out.push_back(static_cast<unsigned char>(size));
        out.push_back(static_cast<unsigned char>(size >> 8));
        out.push_back(static_cast<unsigned char>(~size));
        out.push_back(static_cast<unsigned char>(~size >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + size);
        offset += size;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // The Adler-32 of the uncompressed data, big-endian, ends the zlib stream.
    PutBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

COLORREF ViewPixels::At(int x, int y) const
{
    // rgb.at throws std::out_of_range for an index past the end of the picture.
    const uint32_t pixel = rgb.at(static_cast<size_t>(y) * width + x);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool ViewPixels::SavePng(const CString& path) const
{
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace

    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = rgb[static_cast<size_t>(y) * width + x];
            raw.insert(raw.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                   static_cast<unsigned char>(pixel)});
        }
    }
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", Stored(raw));
    PutChunk(file, "IEND", {});

    FILE* out = _wfopen(path, L"wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Returns false when either the write or the close fails; the file is closed in both cases.
    return std::fclose(out) == 0 && written;
}

ViewHost::ViewHost(int width, int height)
{
    RegisterHostClass();
    RECT frame = {0, 0, width, height};
    ::AdjustWindowRectEx(&frame, WS_POPUP, FALSE, WS_EX_TOOLWINDOW);
    window_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, hostClass, L"ViewHost", WS_POPUP | WS_CLIPCHILDREN, 40, 40,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    // Shown without activation: the view under test, not its host, keeps the
    // activation and focus that the tests give it.
    ::ShowWindow(window_, SW_SHOWNOACTIVATE);
}

ViewHost::~ViewHost()
{
    ::DestroyWindow(window_);
}

void ViewHost::Pump(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        // With 0 milliseconds one pass empties the queue; otherwise each wait of up to 10 ms ends
        // early on new input, and the unsigned subtraction keeps the elapsed time right when the
        // tick count wraps around.
        if (milliseconds) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (::GetTickCount() - start < milliseconds);
}

void ViewHost::Click(HWND view, int x, int y, bool right)
{
    // SendMessageW delivers synchronously, so the view has handled both messages when this
    // returns; only the press carries a button flag, since no button is held after the release.
    const LPARAM point = MAKELPARAM(x, y);
    ::SendMessageW(view, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, point);
    ::SendMessageW(view, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, point);
}

ViewPixels ViewHost::Paint(HWND view)
{
    return Grab(view, [view](HDC dc) { ::SendMessageW(view, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0); });
}

ViewPixels ViewHost::Screen(HWND view)
{
    ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    RECT client = {};
    ::GetClientRect(view, &client);
    // RedrawWindow above has already painted the view and its children synchronously, so the
    // window DC copied here holds the current content.
    return Grab(view, [view, client](HDC dc) {
        HDC screen = ::GetDC(view);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(view, screen);
    });
}
