// Owns one libcurl easy handle (and makes sure libcurl is initialised once per process).
#pragma once

#include <curl/curl.h>

namespace engine {

class CurlEasy {
public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    CURL* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    CURL* m_handle = nullptr;
};

}  // namespace engine
