// The messages between the game's WebView node and its helper process (pelto-webview).
// Every message is [u32 body length][body]; the body is [u8 kind][fields]. Numbers are
// little-endian u32 or i32, texts are [u32 length][bytes]. Both sides refuse a body larger than
// kMaxMessage, so a confused peer can never make the other allocate without bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::webproto {

constexpr uint32_t kMaxMessage = 64u * 1024u * 1024u;
/// Largest page picture in either direction (a frame is width × height × 4 bytes).
constexpr int kMaxPageSide = 4096;

enum class Kind : uint8_t {
    // game → helper
    Load = 1,       // url
    Evaluate,       // id, script
    SetScheme,      // scheme whose links are reported instead of followed
    SetSize,        // width, height (page pixels)
    SetVisible,     // 0 / 1
    Pointer,        // phase (PointerPhase), x, y (page pixels, y down)
    Wheel,          // dx, dy (pixels)
    FrameDone,      // the last frame was taken; the helper may send the next
    Ping,           // id
    Quit,
    Stop,           // stop the load under way
    // helper → game
    Ready = 64,
    Finished,       // url
    Failed,         // url, reason
    EvaluateResult, // id, ok (0/1), text (the result as JSON, or the error)
    SchemeLink,     // url
    Frame,          // width, height, width*height*4 bytes (BGRA, premultiplied, rows top down)
    Pong,           // id
    PageGone,       // reason: the page's own web process ended (crashed, out of memory, killed)
    Responsive,     // 0 / 1: the page's web process stopped or started answering again
};

enum class PointerPhase : uint8_t { Down = 0, Move = 1, Up = 2, Cancel = 3 };

/// Builds one message (length prefix included).
class Writer {
public:
    explicit Writer(Kind kind);
    Writer& u32(uint32_t value);
    Writer& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
    Writer& text(const std::string& value);
    Writer& bytes(const void* data, size_t size);
    /// The finished message; the writer is spent after it.
    std::vector<uint8_t> finish();

private:
    std::vector<uint8_t> m_buffer;
};

/// Reads the fields of one message body; every read fails (and stays failed) past the end.
class Reader {
public:
    Reader(const uint8_t* body, size_t size);
    Kind kind() const { return m_kind; }
    std::optional<uint32_t> u32();
    std::optional<int32_t> i32();
    std::optional<std::string> text();
    /// A view of the next `size` bytes, or null when fewer remain.
    const uint8_t* bytes(size_t size);
    bool ok() const { return m_ok; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 1;
    Kind m_kind;
    bool m_ok;
};

/// Collects bytes from a stream and cuts whole messages out of them.
class Framer {
public:
    void append(const uint8_t* data, size_t size);
    /// The next whole message body, if one has arrived. Sets broken() on an oversized length.
    std::optional<std::vector<uint8_t>> next();
    bool broken() const { return m_broken; }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_start = 0;
    bool m_broken = false;
};

}  // namespace engine::webproto
