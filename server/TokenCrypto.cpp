/*
 * Makes random hex strings and digests, both written by hex with two lower-case digits a byte.
 * Failures throw, so a caller gets no partly filled result.
 */
#include "TokenCrypto.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace server {
namespace {
std::string hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
}  // namespace

std::string TokenCrypto::randomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from `filled`.
    while (filled < bytes) {
        ssize_t n = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("no random bytes from the kernel");
        filled += static_cast<size_t>(n);
    }
    return hex(buffer.data(), bytes);
}

namespace {
std::string digestHex(const std::string& text, const EVP_MD* kind) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // OpenSSL sets `size` to the real length: 32 bytes for SHA-256 make 64 digits, 20 for SHA-1
    // make 40.
    if (!EVP_Digest(text.data(), text.size(), digest, &size, kind, nullptr)) throw std::runtime_error("digest failed");
    return hex(digest, size);
}
}  // namespace

std::string TokenCrypto::sha256Hex(const std::string& text) { return digestHex(text, EVP_sha256()); }

std::string TokenCrypto::sha1Hex(const std::string& text) { return digestHex(text, EVP_sha1()); }

}  // namespace server
