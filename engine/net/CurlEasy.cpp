#include "net/CurlEasy.h"

namespace engine {
namespace {
// curl_global_init is not thread-safe on every build; run it once, before the first handle.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

CurlEasy::CurlEasy() {
    static CurlGlobal global;
    m_handle = curl_easy_init();
}

CurlEasy::~CurlEasy() {
    if (m_handle) curl_easy_cleanup(m_handle);
}

}  // namespace engine
