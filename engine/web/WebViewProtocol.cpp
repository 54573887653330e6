// Encoding of the WebView messages; shared by the engine and the helper program.
#include "web/WebViewProtocol.h"

#include <cstring>

namespace engine::webproto {

// The first four bytes are held for the body length, which finish fills in once it is known.
Writer::Writer(Kind kind) {
    m_buffer.resize(4);
    m_buffer.push_back(static_cast<uint8_t>(kind));
}

// Shifting gives the same bytes whatever the machine's own order: 258 is written as 2, 1, 0, 0.
Writer& Writer::u32(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_buffer.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
}

Writer& Writer::text(const std::string& value) {
    u32(static_cast<uint32_t>(value.size()));
    return bytes(value.data(), value.size());
}

Writer& Writer::bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), p, p + size);
    return *this;
}

// The length leaves out its own four bytes: a Ping with its id is 9 bytes long and carries the
// length 5.
std::vector<uint8_t> Writer::finish() {
    const auto body = static_cast<uint32_t>(m_buffer.size() - 4);
    for (int i = 0; i < 4; ++i) m_buffer[i] = static_cast<uint8_t>(body >> (8 * i));
    return std::move(m_buffer);
}

// Fields start at offset 1, after the kind byte. An empty body has no kind, so m_ok starts false
// and every read fails.
Reader::Reader(const uint8_t* body, size_t size)
    : m_data(body), m_size(size), m_kind(size ? static_cast<Kind>(body[0]) : Kind::Quit), m_ok(size > 0) {}

const uint8_t* Reader::bytes(size_t size) {
    // Compares with what remains instead of adding to m_at, so a huge length from the message
    // cannot overflow. m_ok is tested first because an empty body would make the subtraction wrap.
    if (!m_ok || m_size - m_at < size) {
        m_ok = false;
        return nullptr;
    }
    // Points into the caller's buffer, so it is valid only as long as that buffer.
    const uint8_t* p = m_data + m_at;
    m_at += size;
    return p;
}

std::optional<uint32_t> Reader::u32() {
    const uint8_t* p = bytes(4);
    if (!p) return std::nullopt;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::optional<int32_t> Reader::i32() {
    auto v = u32();
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<std::string> Reader::text() {
    auto n = u32();
    if (!n) return std::nullopt;
    const uint8_t* p = bytes(*n);
    if (!p) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p), *n);
}

void Framer::append(const uint8_t* data, size_t size) {
    // Drop what was consumed before growing, so the buffer holds at most one message and a part.
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > (1u << 20)) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
}

std::optional<std::vector<uint8_t>> Framer::next() {
    if (m_broken || m_buffer.size() - m_start < 4) return std::nullopt;
    const uint8_t* p = m_buffer.data() + m_start;
    const uint32_t length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    if (length == 0 || length > kMaxMessage) {
        // With a bad length the start of the next message is unknown, so the framer stays broken
        // for good.
        m_broken = true;
        return std::nullopt;
    }
    // Nothing is consumed yet: the same prefix is read again after the next append.
    if (m_buffer.size() - m_start - 4 < length) return std::nullopt;
    std::vector<uint8_t> body(p + 4, p + 4 + length);
    m_start += 4 + length;
    return body;
}

}  // namespace engine::webproto
